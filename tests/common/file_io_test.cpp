#include "common/file_io.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "support/temp_folder.h"

namespace zmk {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> namesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(utf8Path(entry.path().filename()));
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(FileIo, WritesAndReadsBackEveryByte)
{
    test::TempFolder folder;
    std::string bytes;
    for (int i = 0; i < 256 * 300; ++i) {
        bytes += static_cast<char>(i % 256);
    }
    const std::string path = folder / "dane.bin";
    ASSERT_TRUE(writeFileAtomically(path, bytes));
    EXPECT_EQ(readWholeFile(path), bytes);
    ASSERT_TRUE(writeFileAtomically(path, ""));
    EXPECT_EQ(readWholeFile(path), "");
}

TEST(FileIo, ReplacesTheTargetAndLeavesNoTemporary)
{
    test::TempFolder folder;
    const std::string path = folder.write("Zamiatek.ini", "old content that is longer");
    ASSERT_TRUE(writeFileAtomically(path, "new"));
    EXPECT_EQ(readWholeFile(path), "new");
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"Zamiatek.ini"});
}

TEST(FileIo, FailureRemovesTheTemporary)
{
    test::TempFolder folder;
    // A folder in the way: the temporary is written, the rename over it fails.
    fs::create_directory(folder.path() / "cel");
    EXPECT_FALSE(writeFileAtomically(folder / "cel", "text"));
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"cel"});
    EXPECT_TRUE(fs::is_directory(folder.path() / "cel"));
    // No folder at all.
    EXPECT_FALSE(writeFileAtomically(folder / "brak/plik.txt", "text"));
    EXPECT_FALSE(readWholeFile(folder / "brak.txt").has_value());
#ifndef _WIN32
    // A write that fails part way (a full disk; here the file size limit, set
    // in a child so that it stays the child's) after the temporary was made:
    // nothing is committed, and the target keeps its old bytes.
    const std::string kept = folder.write("lista.zmk", "old");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        AtomicFileWriter writer(kept);
        const bool partWritten = ::setrlimit(RLIMIT_FSIZE, &limit) == 0 && writer.write(std::string(4096, 'x'));
        const bool failed = !writer.write(std::string(4096, 'y'));
        ::_exit(partWritten && failed && !writer.commit() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(readWholeFile(kept), "old");
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"cel", "lista.zmk"}));
#endif
}

// A long log is written in parts: the target changes only at the commit, and a
// writer given up on (a failed part, an exception) leaves the old content.
TEST(FileIo, AFileWrittenInPartsReplacesTheTargetOnlyWhenCommitted)
{
    test::TempFolder folder;
    const std::string path = folder.write("log.zmk", "old");
    {
        AtomicFileWriter writer(path);
        ASSERT_TRUE(writer.write("first "));
        ASSERT_TRUE(writer.write("second"));
        EXPECT_EQ(readWholeFile(path), "old");
    }
    EXPECT_EQ(readWholeFile(path), "old");
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"log.zmk"});

    AtomicFileWriter writer(path);
    ASSERT_TRUE(writer.write("first "));
    ASSERT_TRUE(writer.write("second"));
    ASSERT_TRUE(writer.commit());
    EXPECT_EQ(readWholeFile(path), "first second");
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"log.zmk"});

    AtomicFileWriter nowhere(folder / "brak/log.zmk");
    EXPECT_FALSE(nowhere.write("text"));
    EXPECT_FALSE(nowhere.commit());
}

TEST(FileIo, AScratchFileGivesBackItsBytesAndLeavesNothing)
{
    test::TempFolder folder;
    std::string bytes;
    for (int i = 0; i < 256 * 1000; ++i) {
        bytes += static_cast<char>(i % 251);
    }
    {
        ScratchFile scratch(folder / "log.zmk");
        ASSERT_TRUE(scratch.write(bytes));
        ASSERT_TRUE(scratch.rewind());
        std::string back;
        char buffer[4096];
        while (const auto read = scratch.read(buffer, sizeof buffer)) {
            if (*read == 0) {
                break;
            }
            back.append(buffer, *read);
        }
        EXPECT_EQ(back, bytes);
    }
    EXPECT_TRUE(namesIn(folder.path()).empty());
    ScratchFile nowhere(folder / "brak/log.zmk");
    EXPECT_FALSE(nowhere.write("text"));
}

TEST(FileIo, PolishNamesReachTheFileSystem)
{
    test::TempFolder folder;
    const std::string path = folder / "zażółć gęślą.txt";
    ASSERT_TRUE(writeFileAtomically(path, "x"));
    EXPECT_TRUE(fs::exists(filesystemPath(path)));
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"zażółć gęślą.txt"});
}

// A log is made private and empty first, then written over: the making never
// touches what is there, and on Linux the content stays its user's alone.
TEST(FileIo, APrivateFileIsMadeNewAndTheReplaceKeepsItPrivate)
{
    test::TempFolder folder;
    const std::string path = folder / "zamiatek-log ż.zmk";
    ASSERT_TRUE(createPrivateFile(path));
    EXPECT_EQ(readWholeFile(path), std::optional<std::string>(""));
    ASSERT_TRUE(writeFileAtomically(path, "dziennik"));
    EXPECT_FALSE(createPrivateFile(path));
    EXPECT_EQ(readWholeFile(path), std::optional<std::string>("dziennik"));
#ifndef _WIN32
    EXPECT_EQ(fs::status(filesystemPath(path)).permissions(), fs::perms::owner_read | fs::perms::owner_write);
#endif
    EXPECT_FALSE(createPrivateFile(folder / "brak/log.zmk"));
}

#ifndef _WIN32
TEST(FileIo, ReplacementKeepsThePermissions)
{
    test::TempFolder folder;
    const std::string path = folder.write("lista.dat", "a");
    fs::permissions(filesystemPath(path),
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(writeFileAtomically(path, "b"));
    EXPECT_EQ(fs::status(filesystemPath(path)).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}
#endif

}  // namespace
}  // namespace zmk
