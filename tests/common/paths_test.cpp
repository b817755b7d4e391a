/*
 * Tests the path helpers against platform-specific tables. parentFolder, fileNameOf and
 * extensionOf split a path. withTrailingSeparator and joinPath join paths with a single native
 * separator. pathsEqual compares paths with each system's rules for case and separators.
 */
#include "common/paths.h"

#include <gtest/gtest.h>

namespace zmk {
namespace {

// Holds one path with the parent folder, file name and extension expected from it. An empty string
// means that part is absent.
struct PathCase {
    const char* path;
    const char* parent;
    const char* name;
    const char* extension;
};

#ifdef _WIN32
// A trailing separator leaves the name empty, and a bare root is its own parent. A drive-relative
// path such as "C:plik.txt" splits after the colon. A UNC share counts as the parent, and either
// slash works as a separator. A name that ends in a dot has no extension, and a dot in a folder
// name is never the name's extension.
const PathCase kPathCases[] = {
    {"C:\\Windows\\Temp\\plik.TMP", "C:\\Windows\\Temp", "plik.TMP", "TMP"},
    {"C:/Windows/Temp/plik.tmp", "C:/Windows/Temp", "plik.tmp", "tmp"},
    {"C:\\plik.tar.gz", "C:\\", "plik.tar.gz", "gz"},
    {"C:\\Folder\\", "C:\\Folder", "", ""},
    {"C:\\", "C:\\", "", ""},
    {"C:plik.txt", "C:", "plik.txt", "txt"},
    {"\\\\serwer\\udział\\a.b", "\\\\serwer\\udział", "a.b", "b"},
    {"plik", "", "plik", ""},
    {"kropka.", "", "kropka.", ""},
    {"C:\\a.d\\bez", "C:\\a.d", "bez", ""},
};
#else
// Doubled slashes are not kept in the parent. A leading dot still starts an extension, so
// ".bashrc" gives "bashrc".
const PathCase kPathCases[] = {
    {"/home/user/plik.TMP", "/home/user", "plik.TMP", "TMP"},
    {"/plik.tar.gz", "/", "plik.tar.gz", "gz"},
    {"/home/user/", "/home/user", "", ""},
    {"/home//user", "/home", "user", ""},
    {"/", "/", "", ""},
    {"plik", "", "plik", ""},
    {"kropka.", "", "kropka.", ""},
    {".bashrc", "", ".bashrc", "bashrc"},
    {"/a.d/bez", "/a.d", "bez", ""},
    {"C:\\Temp\\x.log", "", "C:\\Temp\\x.log", "log"},  // a backslash is part of a Linux name
};
#endif

TEST(Paths, SplitsIntoFolderNameAndExtension)
{
    for (const auto& c : kPathCases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(parentFolder(c.path), c.parent);
        EXPECT_EQ(fileNameOf(c.path), c.name);
        EXPECT_EQ(extensionOf(c.path), c.extension);
    }
}

// withTrailingSeparator leaves an empty path empty and adds nothing when the path already ends in
// a separator, including '/'. joinPath removes a separator doubled at the joint and returns the
// other side unchanged when one side is empty.
TEST(Paths, JoinsWithOneNativeSeparator)
{
    const std::string s(1, nativeSeparator());
    EXPECT_EQ(withTrailingSeparator(""), "");
    EXPECT_EQ(withTrailingSeparator("dir"), "dir" + s);
    EXPECT_EQ(withTrailingSeparator("dir" + s), "dir" + s);
    EXPECT_EQ(withTrailingSeparator("dir/"), "dir/");
    EXPECT_EQ(joinPath("prog", "Filtry"), "prog" + s + "Filtry");
    EXPECT_EQ(joinPath("prog" + s, s + "Filtry"), "prog" + s + "Filtry");
    EXPECT_EQ(joinPath("", "Filtry"), "Filtry");
    EXPECT_EQ(joinPath("prog", ""), "prog");
}

// On Windows, comparison ignores case, Polish letters included, and treats '/' and '\' alike. On
// Linux the bytes must match exactly.
TEST(Paths, EqualityFollowsTheSystemsRules)
{
    EXPECT_TRUE(pathsEqual("/a/Łódź", "/a/Łódź"));
    EXPECT_FALSE(pathsEqual("/a/b", "/a/bc"));
#ifdef _WIN32
    EXPECT_TRUE(pathsEqual("C:\\Temp/ŁÓDŹ", "c:/temp\\łódź"));
    EXPECT_TRUE(isPathSeparator('/'));
#else
    EXPECT_FALSE(pathsEqual("/a/Łódź", "/a/łódź"));
    EXPECT_FALSE(pathsEqual("/a/b", "\\a\\b"));
    EXPECT_FALSE(isPathSeparator('\\'));
#endif
}

}  // namespace
}  // namespace zmk
