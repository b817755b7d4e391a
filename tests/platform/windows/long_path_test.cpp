#include "platform/windows/long_path.h"

#include <gtest/gtest.h>

#include "common/wide_text.h"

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
        {"relative\\x", L"relative\\x"},
        {"C:drive-relative", L"C:drive-relative"},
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
        EXPECT_EQ(win::extendedPath(c.path), c.extended) << c.path;
    }
}

}  // namespace
}  // namespace zmk
