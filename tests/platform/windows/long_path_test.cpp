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
    };
    for (const auto& c : cases) {
        EXPECT_EQ(win::extendedPath(c.path), c.extended) << c.path;
    }
}

}  // namespace
}  // namespace zmk
