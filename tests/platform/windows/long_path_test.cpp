#include "platform/windows/long_path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/wide_text.h"
#include "support/current_folder.h"
#include "support/temp_folder.h"

namespace zmk {
namespace {

TEST(LongPathTest, AbsolutePathsGetTheExtendedPrefix)
{
    const struct {
        const char* path;
        const wchar_t* extended;
    } cases[] = {
        {"C:\\Zamiatek\\a.txt", L"\\\\?\\C:\\Zamiatek\\a.txt"},
        {"c:/Zamiatek/a.txt", L"\\\\?\\c:\\Zamiatek\\a.txt"},
        {"C:\\a\\.\\b\\..\\c", L"\\\\?\\C:\\a\\c"},
        {"C:\\", L"\\\\?\\C:\\"},
        {"D:\\Folder\\", L"\\\\?\\D:\\Folder\\"},
        {"\\\\server\\share\\x.txt", L"\\\\?\\UNC\\server\\share\\x.txt"},
        {"\\\\?\\C:\\already", L"\\\\?\\C:\\already"},
        {"\\\\.\\PhysicalDrive0", L"\\\\.\\PhysicalDrive0"},
        {"", L""},
        {"C:\\Zażółć", L"\\\\?\\C:\\Za\u017c\u00f3\u0142\u0107"},
        // Names the system's own normalisation would change stay as they are.
        {"C:\\t\\aux.tmp", L"\\\\?\\C:\\t\\aux.tmp"},
        {"C:\\t\\nul\\in.tmp", L"\\\\?\\C:\\t\\nul\\in.tmp"},
        {"C:\\t\\x.tmp.", L"\\\\?\\C:\\t\\x.tmp."},
        {"C:\\t\\sp \\only.\\a", L"\\\\?\\C:\\t\\sp \\only.\\a"},
        {"C:\\..\\..\\a", L"\\\\?\\C:\\a"},
        {"C:\\a\\\\b", L"\\\\?\\C:\\a\\b"},
        {"\\\\srv\\dz\\a\\..\\..\\b", L"\\\\?\\UNC\\srv\\dz\\b"},
        {"//srv/dz/a", L"\\\\?\\UNC\\srv\\dz\\a"},
        {"\\\\srv\\", L"\\\\?\\UNC\\srv\\"},
        {"\\\\srv\\\\dz\\\\f", L"\\\\?\\UNC\\srv\\dz\\f"},
    };
    for (const auto& c : cases) {
        // The narrow input is streamed so that a failure names the case.
        EXPECT_EQ(win::extendedPath(c.path), c.extended) << c.path;
    }
}

TEST(LongPathTest, RelativePathsGoBelowTheCurrentFolderByTheirText)
{
    // The current folder is declared after the temporary folder, so it is destroyed first.
    test::TempFolder temp;
    const test::CurrentFolder current(temp.path());
    const std::wstring here = std::filesystem::current_path().wstring();
    // The expected paths below need a drive-letter folder deeper than a bare root, so that the
    // first two characters, such as "C:", name the drive.
    ASSERT_TRUE(here.size() > 3 && here[1] == L':');
    const std::wstring drive = here.substr(0, 2);
    const struct {
        std::string path;
        std::wstring absolute;
    } cases[] = {
        {"aux.tmp", here + L"\\aux.tmp"},
        {"nul.txt", here + L"\\nul.txt"},
        {"x.tmp.", here + L"\\x.tmp."},
        {"kropka.\\f.tmp", here + L"\\kropka.\\f.tmp"},
        {"sp \\g.tmp ", here + L"\\sp \\g.tmp "},
        {"..\\x", here + L"\\..\\x"},
        {"\\x.tmp.", drive + L"\\x.tmp."},
        {narrow(drive) + "x.tmp.", here + L"\\x.tmp."},
        {"", L""},
        {"C:\\a.", L"C:\\a."},
    };
    for (const auto& c : cases) {
        // absolutePath only joins the text and keeps "..": "..\\x" comes back as here + "\\..\\x",
        // and "\\x.tmp." takes only the current drive.
        EXPECT_EQ(win::absolutePath(widen(c.path)), c.absolute) << c.path;
    }
    // Then normalised by the text alone, as absolute paths are.
    EXPECT_EQ(win::extendedPath("kropka.\\..\\x.tmp."), L"\\\\?\\" + here + L"\\x.tmp.");
    EXPECT_EQ(win::extendedPath("aux.tmp"), L"\\\\?\\" + here + L"\\aux.tmp");
}

}  // namespace
}  // namespace zmk
