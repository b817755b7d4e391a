#pragma once

#include "platform/shell.h"

namespace zmk {

// Programs are started with CreateProcess and a quoted argument vector, never
// through cmd.exe.
class WindowsShell : public Shell {
  public:
    bool startProgram(const std::string& program, const std::vector<std::string>& arguments) override;
    bool startProgramIn(const std::string& program, const std::vector<std::string>& arguments,
                        const std::string& workingFolder) override;
    // ShellExecute's show command: SW_SHOWNORMAL or SW_SHOWMAXIMIZED.
    bool openDocumentShown(const std::string& target, WindowShow show) override;
    // Notepad, as the users know it.
    bool openInTextEditor(const std::string& file) override;
};

class WindowsSound : public Sound {
  public:
    void playWaveAsync(const std::string& file) override;
};

class WindowsPower : public Power {
  public:
    bool powerOff() override;
};

}  // namespace zmk
