// On Linux an archive and what a restore makes are their user's alone: the
// files cleaned into an archive may be other people's, and the format keeps no
// permissions to restore. Modes are read directly, so that running as root
// changes nothing, and with no umask, so that only the program narrows them.
#ifndef _WIN32

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <random>

#include "archive/archive_fixture.h"

namespace zmk::test {
namespace {

mode_t modeOf(const std::string& path)
{
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

class PrivateFiles : public ArchiveFixture {
  protected:
    PrivateFiles() : m_umask(::umask(0)) {}
    ~PrivateFiles() override { ::umask(m_umask); }

  private:
    mode_t m_umask;
};

TEST_F(PrivateFiles, ArchivesTheirVolumesAndTheIdListAreTheUsersAlone)
{
    std::mt19937 generator(7);
    std::string noise(50000, '\0');  // incompressible: a block fills a volume
    for (char& byte : noise)
        byte = static_cast<char>(generator());
    const std::string big = write("duzy.bin", noise);
    // An archive of the same name made earlier, readable by everyone.
    temp.write("kopia.zmb", "stara kopia");
    ASSERT_EQ(::chmod(archive.c_str(), 0644), 0);

    engine.SaveFileID = true;
    engine.MaxSize = 16484 + 4000;
    engine.OnNeedDisk = [](TBackupFile&, std::uint16_t, bool&) {};
    std::optional<mode_t> idListMode;  // the temporary file exists only during the backup
    engine.OnProgress = [&](TBackupFile&, const std::string& name, TPercentage, bool&) {
        if (!name.empty() && name != big && !idListMode)
            idListMode = modeOf(name);
    };
    backUp({big});

    ASSERT_TRUE(exists(path("kopia.003")));
    for (const char* volume : {"kopia.zmb", "kopia.002", "kopia.003"})
        EXPECT_EQ(modeOf(path(volume)), 0600u) << volume;
    ASSERT_TRUE(idListMode);
    EXPECT_EQ(*idListMode, 0600u);
    EXPECT_EQ(modeOf(big), 0666u);  // what was stored is left as it was
}

// A restored file and every folder the restore makes are private; a file it
// replaces and a folder that was there keep their modes.
TEST_F(PrivateFiles, WhatARestoreMakesIsTheUsersAlone)
{
    const std::string source = write("src/plik.txt", "archiwum");
    ASSERT_EQ(::chmod(source.c_str(), 0644), 0);
    backUp({source});

    engine.RestoreFullPath = true;
    ASSERT_TRUE(engine.Restore(archive, path("cel")));
    const std::string restored = path("cel") + source;
    EXPECT_EQ(read(restored), "archiwum");
    EXPECT_EQ(modeOf(restored), 0600u);
    EXPECT_EQ(modeOf(path("cel")), 0700u);
    EXPECT_EQ(modeOf(std::filesystem::path(restored).parent_path().string()), 0700u);

    engine.RestoreFullPath = false;
    const std::string replaced = write("stary/plik.txt", "stary");
    ASSERT_EQ(::chmod(replaced.c_str(), 0640), 0);
    ASSERT_EQ(::chmod(path("stary").c_str(), 0755), 0);
    ASSERT_TRUE(engine.Restore(archive, path("stary")));
    EXPECT_EQ(read(replaced), "archiwum");
    EXPECT_EQ(modeOf(replaced), 0640u);
    EXPECT_EQ(modeOf(path("stary")), 0755u);
}

}  // namespace
}  // namespace zmk::test

#endif
