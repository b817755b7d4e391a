/*
 * Writes and removes freedesktop .desktop files for the monitor's autostart and for the folder
 * menu entry. Each entry's text is built here, with desktopExecArgument() quoting the program, and
 * is written through writeDesktopEntry(), which creates the folders first. The file paths come
 * from autostartFile() and folderVerbFile(), and removal only unlinks the file.
 */
#include "platform/linux/xdg_desktop_integration.h"

#include <unistd.h>

#include <filesystem>

#include "common/file_io.h"
#include "platform/linux/xdg_paths.h"

namespace zmk {
namespace {

bool writeDesktopEntry(const std::string& path, const std::string& text)
{
    std::error_code error;
    // The error is ignored here: a folder that cannot be made shows up as a failed write below.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    return writeFileAtomically(path, text);
}

// An autostart entry switched off by the desktop's own settings stays on disk
// with Hidden=true; it does not count as on.
bool isHiddenEntry(const std::string& text)
{
    return text.find("\nHidden=true") != std::string::npos;
}

}  // namespace

std::string desktopExecArgument(const std::string& argument)
{
    static const std::string reserved = " \t\n\"'\\><~|&;$*?#()`=%";
    // Plain arguments pass unquoted. The empty argument is quoted, giving "\"\"", so it still
    // counts as an argument.
    if (!argument.empty() && argument.find_first_of(reserved) == std::string::npos)
        return argument;
    // Inside quotes '"', '`', '$' and '\' take a backslash; the key-file syntax
    // then doubles every backslash once more.
    std::string quoted = "\"";
    for (char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += "\\\\";
        // '%' starts a field code in Exec lines, so a literal one is doubled: "50%" becomes
        // "\"50%%\"".
        if (c == '%')
            quoted += '%';
        quoted += c;
    }
    return quoted + "\"";
}

// Both XDG folders end with "/", so the entry file names are appended directly.
XdgDesktopIntegration::XdgDesktopIntegration() : XdgDesktopIntegration(xdgConfigHome(), xdgDataHome()) {}

XdgDesktopIntegration::XdgDesktopIntegration(std::string configHome, std::string dataHome)
    : m_configHome(std::move(configHome)), m_dataHome(std::move(dataHome))
{
}

bool XdgDesktopIntegration::isAutostartOn()
{
    auto text = readWholeFile(autostartFile());
    return text && !isHiddenEntry(*text);
}

bool XdgDesktopIntegration::enableAutostart(const std::string& monitorProgram)
{
    return writeDesktopEntry(autostartFile(),
                             "[Desktop Entry]\n"
                             "Type=Application\n"
                             "Name=Zamiatek - monitor czystości dysku\n"
                             "Exec=" +
                                 desktopExecArgument(monitorProgram) +
                                 "\n"
                                 "Terminal=false\n"
                                 "X-GNOME-Autostart-enabled=true\n");
}

// A missing file is not an error; the result of unlink is not checked.
void XdgDesktopIntegration::disableAutostart()
{
    ::unlink(autostartFile().c_str());
}

bool XdgDesktopIntegration::installFolderVerb(const std::string& mainProgram)
{
    // " %f" asks the file manager to pass one local path, the chosen folder.
    return writeDesktopEntry(folderVerbFile(),
                             "[Desktop Entry]\n"
                             "Type=Application\n"
                             "Name=Zamiataj tutaj !\n"
                             "Exec=" +
                                 desktopExecArgument(mainProgram) +
                                 " %f\n"
                                 "MimeType=inode/directory;\n"
                                 "NoDisplay=true\n"
                                 "Terminal=false\n");
}

void XdgDesktopIntegration::removeFolderVerb()
{
    ::unlink(folderVerbFile().c_str());
}

}  // namespace zmk
