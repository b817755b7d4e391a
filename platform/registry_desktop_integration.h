#pragma once

#include <string>

#include "platform/desktop_integration.h"
#include "platform/settings_store.h"

namespace zmk {

// The Windows form: the monitor starts through the machine's Run key and the
// menu entry is a shell verb of folders and drives in the classes root.
class RegistryDesktopIntegration : public DesktopIntegration {
  public:
    static constexpr const char* kRunKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
    static constexpr const char* kAutostartValue = "ZMK_Mon";
    static constexpr const char* kDirectoryVerb = "Directory\\shell\\Zamiataj tutaj !";
    static constexpr const char* kDriveVerb = "Drive\\shell\\Zamiataj tutaj !";

    explicit RegistryDesktopIntegration(SettingsStore& store) : m_store(store) {}

    bool isAutostartOn() override;
    bool enableAutostart(const std::string& monitorProgram) override;
    void disableAutostart() override;
    bool installFolderVerb(const std::string& mainProgram) override;
    void removeFolderVerb() override;

  private:
    SettingsStore& m_store;
};

// The command that the verb runs: the program in quotes, then the folder in quotes.
std::string folderVerbCommand(const std::string& mainProgram);

}  // namespace zmk
