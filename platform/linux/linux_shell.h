#pragma once

#include "platform/shell.h"

namespace zmk {

class LinuxShell : public Shell {
  public:
    bool startProgram(const std::string& program, const std::vector<std::string>& arguments) override;
    bool startProgramIn(const std::string& program, const std::vector<std::string>& arguments,
                        const std::string& workingFolder) override;
    // The desktop's default handler (through gio, else xdg-open); false when
    // none took the target. Neither passes a window state on: the handler
    // shows as it will.
    bool openDocumentShown(const std::string& target, WindowShow show) override;
    // The desktop's handler of plain text, whatever the file's own extension;
    // the file's own handler when none is configured. False when nothing opened it.
    bool openInTextEditor(const std::string& file) override;
};

// Plays through the first player found: PipeWire, PulseAudio, then ALSA.
class LinuxSound : public Sound {
  public:
    void playWaveAsync(const std::string& file) override;
};

// Asks logind through systemctl.
class LinuxPower : public Power {
  public:
    bool powerOff() override;
};

}  // namespace zmk
