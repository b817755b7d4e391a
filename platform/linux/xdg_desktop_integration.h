#pragma once

#include <string>

#include "platform/desktop_integration.h"

namespace zmk {

// The freedesktop form: an autostart entry for the monitor, and an application
// entry for folders (MimeType=inode/directory) that file managers offer in
// their "open with" menu under the name "Zamiataj tutaj !".
class XdgDesktopIntegration : public DesktopIntegration {
  public:
    // Folders default to $XDG_CONFIG_HOME and $XDG_DATA_HOME.
    XdgDesktopIntegration();
    XdgDesktopIntegration(std::string configHome, std::string dataHome);

    bool isAutostartOn() override;
    bool enableAutostart(const std::string& monitorProgram) override;
    void disableAutostart() override;
    bool installFolderVerb(const std::string& mainProgram) override;
    void removeFolderVerb() override;

    std::string autostartFile() const { return m_configHome + "autostart/zmk_mon.desktop"; }
    std::string folderVerbFile() const { return m_dataHome + "applications/zamiatek-zamiataj-tutaj.desktop"; }

  private:
    std::string m_configHome;
    std::string m_dataHome;
};

// One argument of an Exec line, quoted by the desktop-entry rules when needed.
std::string desktopExecArgument(const std::string& argument);

}  // namespace zmk
