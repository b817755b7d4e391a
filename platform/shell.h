#pragma once

#include <string>
#include <vector>

namespace zmk {

// How the window of an opened document first shows.
enum class WindowShow { Normal, Maximised };

// Starting other programs and opening documents. Arguments are passed as a
// vector and never through a command interpreter.
class Shell {
  public:
    virtual ~Shell() = default;

    // Starts program with the arguments and does not wait; false when it could not be started.
    virtual bool startProgram(const std::string& program, const std::vector<std::string>& arguments) = 0;
    // The same, the program's working folder being workingFolder.
    virtual bool startProgramIn(const std::string& program, const std::vector<std::string>& arguments,
                                const std::string& workingFolder) = 0;
    // Opens a file, folder, web address or mailto address with its default
    // handler, asking for the handler's window to show so (a system whose
    // handlers take no such wish opens it as it will); false when nothing
    // could open it.
    virtual bool openDocumentShown(const std::string& target, WindowShow show) = 0;
    bool openDocument(const std::string& target) { return openDocumentShown(target, WindowShow::Normal); }
    // Opens a text file in the system's text editor (empty: the editor alone);
    // false when the editor could not be started.
    virtual bool openInTextEditor(const std::string& file) = 0;
};

class Sound {
  public:
    virtual ~Sound() = default;
    // Starts playing a wave file and returns at once; a missing file or player is silent.
    virtual void playWaveAsync(const std::string& file) = 0;
};

class Power {
  public:
    virtual ~Power() = default;
    // Powers the machine off; false when the system refused.
    virtual bool powerOff() = 0;
};

}  // namespace zmk
