/*
 * Carries out shell, sound and power requests on Win32. Programs start through CreateProcessW with
 * a command line built from the argument vector. Documents open through ShellExecuteW, with COM
 * set up on the calling thread for that call only. Sounds play asynchronously from a file, and
 * power-off enables the shutdown privilege just around its request.
 */
#include "platform/windows/windows_shell.h"

#include <windows.h>

#include <mmsystem.h>
#include <objbase.h>
#include <shellapi.h>

#include "common/wide_text.h"
#include "platform/windows/command_line.h"
#include "platform/windows/unique_handles.h"

namespace zmk {

namespace {

// Without the privilege the system refuses to power off; ExitWindowsEx reports that.
// The process holds it enabled only around its request.
void setShutdownPrivilege(bool enabled)
{
    HANDLE rawToken = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &rawToken)) {
        return;
    }
    const win::UniqueKernelHandle token(rawToken);
    TOKEN_PRIVILEGES privileges{};
    privileges.PrivilegeCount = 1;
    // Attributes of 0 with the same LUID turn the privilege off again.
    privileges.Privileges[0].Attributes = enabled ? SE_PRIVILEGE_ENABLED : 0;
    if (LookupPrivilegeValueW(nullptr, SE_SHUTDOWN_NAME, &privileges.Privileges[0].Luid)) {
        // The adjustment's result is not examined; a refusal then surfaces through ExitWindowsEx.
        AdjustTokenPrivileges(token.get(), FALSE, &privileges, 0, nullptr, nullptr);
    }
}

// Shell extensions that ShellExecute may call need COM on the calling thread.
class ComForThisThread {
  public:
    ComForThisThread()
        : m_initialized(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)))
    {
    }
    ~ComForThisThread()
    {
        if (m_initialized) {
            CoUninitialize();
        }
    }
    ComForThisThread(const ComForThisThread&) = delete;
    ComForThisThread& operator=(const ComForThisThread&) = delete;

  private:
    bool m_initialized;
};

}  // namespace

bool WindowsShell::startProgram(const std::string& program, const std::vector<std::string>& arguments)
{
    return startProgramIn(program, arguments, {});
}

bool WindowsShell::startProgramIn(const std::string& program, const std::vector<std::string>& arguments,
                                  const std::string& workingFolder)
{
    // CreateProcessW may write into the command line, so it needs its own buffer.
    std::wstring commandLine = widen(win::buildCommandLine(program, arguments));
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    const std::wstring folder = widen(workingFolder);
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &startup, &process)) {
        return false;
    }
    // The child is not waited for, and both handles are closed at once so they do not stay open.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

bool WindowsShell::openDocumentShown(const std::string& target, WindowShow show)
{
    const ComForThisThread com;
    const HINSTANCE result = ShellExecuteW(nullptr, L"open", widen(target).c_str(), nullptr, nullptr,
                                           show == WindowShow::Maximised ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
    // Values above 32 mean success.
    return reinterpret_cast<INT_PTR>(result) > 32;
}

bool WindowsShell::openInTextEditor(const std::string& file)
{
    return startProgram("notepad.exe", {file});
}

void WindowsSound::playWaveAsync(const std::string& file)
{
    // SND_NODEFAULT keeps silence instead of the system's default sound when the file cannot be
    // played. Playback continues after the call returns.
    PlaySoundW(widen(file).c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT);
}

bool WindowsPower::powerOff()
{
    setShutdownPrivilege(true);
    const bool accepted = ExitWindowsEx(EWX_POWEROFF | EWX_FORCE,
                                        SHTDN_REASON_MAJOR_APPLICATION | SHTDN_REASON_FLAG_PLANNED) != FALSE;
    setShutdownPrivilege(false);
    return accepted;
}

}  // namespace zmk
