#include "platform/linux/linux_shell.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace zmk {
namespace {

namespace fs = std::filesystem;

// PATH and XDG_DATA_DIRS pointed at a folder of stand-in openers for one test.
class OpenerFolder {
  public:
    OpenerFolder() : m_savedPath(get("PATH")), m_savedDataDirs(get("XDG_DATA_DIRS"))
    {
        fs::create_directories(m_folder.path() / "bin");
        setenv("PATH", (m_folder.path() / "bin").c_str(), 1);
        setenv("XDG_DATA_DIRS", (m_folder.path() / "share").c_str(), 1);
    }
    ~OpenerFolder()
    {
        restore("PATH", m_savedPath);
        restore("XDG_DATA_DIRS", m_savedDataDirs);
    }
    OpenerFolder(const OpenerFolder&) = delete;
    OpenerFolder& operator=(const OpenerFolder&) = delete;

    // A program that writes its arguments, one a line, into <name>.log and
    // then runs the shell text body.
    void program(const std::string& name, const std::string& body) const
    {
        const fs::path file = m_folder.path() / "bin" / name;
        std::ofstream(file) << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done >> '" << log(name) << "'\n"
                            << body << "\n";
        fs::permissions(file, fs::perms::owner_all);
    }
    void desktopFile(const std::string& name) const { m_folder.write("share/applications/" + name, "[Desktop Entry]\n"); }
    // What the program was called with, arguments one a line; empty when it was not.
    std::string calls(const std::string& name) const
    {
        std::ifstream in(log(name));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

  private:
    std::string log(const std::string& name) const { return (m_folder.path() / (name + ".log")).string(); }
    static std::optional<std::string> get(const char* name)
    {
        const char* value = std::getenv(name);
        return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    }
    static void restore(const char* name, const std::optional<std::string>& value)
    {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }

    test::TempFolder m_folder;
    std::optional<std::string> m_savedPath;
    std::optional<std::string> m_savedDataDirs;
};

// A target that nothing opens is a failure the caller can tell the user of,
// whichever opener the desktop has.
TEST(LinuxShell, OpeningSucceedsOnlyWhenTheOpenerTookTheTarget)
{
    struct Case {
        const char* gio;      // its body; null: not installed
        const char* xdgOpen;  // its body; null: not installed
        bool opened;
    };
    const Case cases[] = {
        {"exit 0", "exit 1", true},   // gio goes first
        {"exit 2", "exit 0", false},  // gio knows no handler: no second try
        {nullptr, "exit 0", true},
        {nullptr, "exit 3", false},   // xdg-open: no method available
        {nullptr, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.gio ? c.gio : "-") + " / " + (c.xdgOpen ? c.xdgOpen : "-"));
        OpenerFolder openers;
        if (c.gio)
            openers.program("gio", c.gio);
        if (c.xdgOpen)
            openers.program("xdg-open", c.xdgOpen);
        EXPECT_EQ(LinuxShell().openDocument("/tmp/raport z dnia.zmk"), c.opened);
        if (c.gio) {
            EXPECT_EQ(openers.calls("gio"), "open\n/tmp/raport z dnia.zmk\n");
        } else if (c.xdgOpen) {
            EXPECT_EQ(openers.calls("xdg-open"), "/tmp/raport z dnia.zmk\n");
        }
    }
    OpenerFolder openers;
    openers.program("gio", "exit 0");
    EXPECT_FALSE(LinuxShell().openDocument(""));
    EXPECT_EQ(openers.calls("gio"), "");
}

// The text editor is the desktop's text/plain handler; when it cannot be
// started the file goes to its own handler, and nothing opening it is a failure.
TEST(LinuxShell, TheTextEditorFallsBackToTheFilesHandlerAndReportsFailure)
{
    struct Case {
        const char* launch;  // gio's body for "launch"
        const char* open;    // gio's body for "open"
        bool opened;
    };
    const Case cases[] = {
        {"exit 0", "exit 1", true},
        {"exit 1", "exit 0", true},
        {"exit 1", "exit 2", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.launch) + " / " + c.open);
        OpenerFolder openers;
        openers.program("xdg-mime", "echo edytor.desktop");
        openers.desktopFile("edytor.desktop");
        openers.program("gio", std::string("if [ \"$1\" = launch ]; then ") + c.launch + "; else " + c.open + "; fi");
        EXPECT_EQ(LinuxShell().openInTextEditor("/tmp/a.zmk"), c.opened);
        EXPECT_TRUE(openers.calls("gio").starts_with("launch\n"));
        EXPECT_NE(openers.calls("gio").find("/share/applications/edytor.desktop\n/tmp/a.zmk\n"), std::string::npos);
    }
    // No file: the editor alone.
    OpenerFolder openers;
    openers.program("xdg-mime", "echo edytor.desktop");
    openers.desktopFile("edytor.desktop");
    openers.program("gio", "exit 0");
    EXPECT_TRUE(LinuxShell().openInTextEditor(""));
    EXPECT_TRUE(openers.calls("gio").ends_with("/share/applications/edytor.desktop\n"));
}

}  // namespace
}  // namespace zmk
