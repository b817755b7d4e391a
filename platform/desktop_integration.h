#pragma once

#include <string>

namespace zmk {

// The monitor's start at log-on and the "Zamiataj tutaj !" entry of the
// folder context menu.
class DesktopIntegration {
  public:
    virtual ~DesktopIntegration() = default;

    virtual bool isAutostartOn() = 0;
    // False when the entry cannot be written (the caller reports it).
    virtual bool enableAutostart(const std::string& monitorProgram) = 0;
    // Never fails visibly.
    virtual void disableAutostart() = 0;

    // Installs the folder (and drive) menu entry that starts mainProgram with the
    // chosen folder as its argument. False when a write is refused.
    virtual bool installFolderVerb(const std::string& mainProgram) = 0;
    virtual void removeFolderVerb() = 0;
};

}  // namespace zmk
