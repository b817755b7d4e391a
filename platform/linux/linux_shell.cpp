#include "platform/linux/linux_shell.h"

#include <unistd.h>

#include "platform/linux/process.h"
#include "platform/linux/xdg_paths.h"

namespace zmk {
namespace {

// How long xdg-open may take to say that nothing opens the target.
constexpr int kOpenerWaitMs = 2000;

std::string trimLine(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return text;
}

// The desktop file of the default text/plain handler, or empty text.
std::string textEditorDesktopFile()
{
    if (findInPath("xdg-mime").empty())
        return {};
    std::string name;
    if (runAndWait("xdg-mime", {"query", "default", "text/plain"}, &name) != 0)
        return {};
    name = trimLine(name);
    if (name.empty() || name.find('/') != std::string::npos)
        return {};
    for (const std::string& folder : xdgDataFolders()) {
        std::string candidate = folder + "applications/" + name;
        if (access(candidate.c_str(), R_OK) == 0)
            return candidate;
    }
    return {};
}

}  // namespace

bool LinuxShell::startProgram(const std::string& program, const std::vector<std::string>& arguments)
{
    return spawnDetached(program, arguments);
}

bool LinuxShell::startProgramIn(const std::string& program, const std::vector<std::string>& arguments,
                                const std::string& workingFolder)
{
    return spawnDetached(program, arguments, workingFolder);
}

bool LinuxShell::openDocumentShown(const std::string& target, WindowShow)
{
    if (target.empty())
        return false;
    // gio hands the target to its handler, returns once the handler is started
    // and fails when there is none.
    if (!findInPath("gio").empty())
        return runAndWait("gio", {"open", target}) == 0;
    // xdg-open fails at once without a handler, but outside a desktop it knows
    // it may run the handler in the foreground: still running means opened.
    const std::optional<int> opened = runAndWaitAtMost("xdg-open", {target}, kOpenerWaitMs);
    return opened == 0 || opened == kStillRunning;
}

bool LinuxShell::openInTextEditor(const std::string& file)
{
    const std::string editor = textEditorDesktopFile();
    if (!editor.empty() && !findInPath("gio").empty()) {
        std::vector<std::string> arguments{"launch", editor};
        // No file: the editor alone.
        if (!file.empty())
            arguments.push_back(file);
        if (runAndWait("gio", arguments) == 0)
            return true;
    }
    return openDocument(file);
}

void LinuxSound::playWaveAsync(const std::string& file)
{
    if (access(file.c_str(), R_OK) != 0)
        return;
    for (const char* player : {"pw-play", "paplay", "aplay"}) {
        if (!findInPath(player).empty()) {
            spawnDetached(player, {file});
            return;
        }
    }
}

bool LinuxPower::powerOff()
{
    return runAndWait("systemctl", {"poweroff"}) == 0;
}

}  // namespace zmk
