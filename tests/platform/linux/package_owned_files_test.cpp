#include "platform/linux/package_owned_files.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace zmk {
namespace {

// A dpkg-style info folder: one list per package, other files beside them.
struct PackageRecords {
    test::TempFolder home, info, root;

    PackageOwnedFiles owned(bool askRpm = false) const
    {
        return PackageOwnedFiles(home.path().string(), {info.path().string(), askRpm, root.path().string()});
    }
};

TEST(PackageOwnedFiles, OwnsWhatTheListsNameAndNothingElse)
{
    PackageRecords records;
    records.info.write("libnss3:amd64.list", "/.\n/usr\n/usr/lib/x86_64-linux-gnu/libfreebl3.chk\n");
    records.info.write("vim-runtime.list", "/usr/share/vim/vim90/spell/en.utf-8.spl\n/usr/share/doc/vim-runtime\n");
    records.info.write("vim-runtime.md5sums", "0123 /usr/share/vim/not-a-list-entry.tmp\n");
    PackageOwnedFiles owned = records.owned();

    const std::pair<const char*, bool> cases[] = {
        {"/usr/lib/x86_64-linux-gnu/libfreebl3.chk", true},
        {"/usr/share/vim/vim90/spell/en.utf-8.spl", true},
        {"/usr/share/doc/vim-runtime", true},                  // a folder a package made
        {"/usr//share/vim/vim90/spell/./en.utf-8.spl", true},  // spelled otherwise by the walk
        {"/usr/share/vim/vim90/./spell/en.utf-8.spl", true},
        {"/usr/share/vim/vim90/x/../spell/en.utf-8.spl", true},
        {"/usr/share/vim/not-a-list-entry.tmp", false},        // only *.list files are lists
        {"/usr/lib/x86_64-linux-gnu/libfreebl3.chk.bak", false},
        {"/tmp/a.tmp", false},
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(owned.owns(path), expected) << path;

    // No home folder known (HOME unset): nothing is exempt from the records.
    PackageOwnedFiles homeless("", {records.info.path().string(), false, records.root.path().string()});
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(homeless.owns(path), expected) << "without a home: " << path;
}

TEST(PackageOwnedFiles, AScanOfTheHomeFolderNeverReadsTheRecords)
{
    PackageRecords records;
    records.info.write("pkg.list", records.home / "x.tmp");  // a record naming a home file is not believed
    PackageOwnedFiles owned = records.owned();
    EXPECT_FALSE(owned.owns(records.home / "x.tmp"));
    EXPECT_FALSE(owned.owns(records.home / "sub/y.tmp"));
    EXPECT_FALSE(owned.loaded());
    EXPECT_FALSE(owned.owns("/usr/z.tmp"));
    EXPECT_TRUE(owned.loaded());
}

// With /lib a link to usr/lib, a package's /lib/... file lies in /usr/lib/... as well.
TEST(PackageOwnedFiles, AMergedUsrListsFilesUnderBothNames)
{
    PackageRecords records;
    std::filesystem::create_directories(records.root.path() / "usr/lib");
    std::filesystem::create_directory_symlink("usr/lib", records.root.path() / "lib");
    records.info.write("libc6:amd64.list", "/lib/x86_64-linux-gnu/libc.so.6\n/usr/bin/ldd\n");
    PackageOwnedFiles owned = records.owned();
    EXPECT_TRUE(owned.owns("/lib/x86_64-linux-gnu/libc.so.6"));
    EXPECT_TRUE(owned.owns("/usr/lib/x86_64-linux-gnu/libc.so.6"));
    EXPECT_TRUE(owned.owns("/usr/bin/ldd"));
    EXPECT_FALSE(owned.owns("/bin/ldd"));  // /bin is no link in this root
}

TEST(PackageOwnedFiles, AMissingInfoFolderOwnsNothing)
{
    test::TempFolder home;
    PackageOwnedFiles owned(home.path().string(), {"/nonexistent/dpkg/info/", false, "/nonexistent/"});
    EXPECT_FALSE(owned.owns("/usr/lib/libc.so.6"));
    EXPECT_EQ(owned.size(), 0u);
}

// A scan outside the home folder that ends before the records are read (an
// empty folder, a cancel) destroys them while the reader still fills them.
TEST(PackageOwnedFiles, EndsSafelyWhileTheRecordsAreStillBeingRead)
{
    PackageRecords records;
    std::string list;
    for (int line = 0; line < 2000; ++line)
        list += "/usr/share/doc/package/file" + std::to_string(line) + "\n";
    for (int package = 0; package < 200; ++package)
        records.info.write("package" + std::to_string(package) + ".list", list);
    for (int scan = 0; scan < 20; ++scan) {
        PackageOwnedFiles owned = records.owned();
        owned.scanStarts("/opt");
    }
    PackageOwnedFiles owned = records.owned();
    owned.scanStarts("/opt");
    EXPECT_TRUE(owned.owns("/usr/share/doc/package/file1999"));
}

}  // namespace
}  // namespace zmk
