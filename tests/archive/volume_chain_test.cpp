// Volumes: a backup never writes one name twice nor makes volumes without
// room for a block, and a reader never follows a chain back onto itself.
#include <gtest/gtest.h>

#include <random>

#include "archive/archive_fixture.h"
#include "main/archive/archive_format.h"

namespace zmk::test {
namespace {

class VolumeChain : public ArchiveFixture {
  protected:
    std::string marker(const std::string& digits) { return le32(12) + "NEXT:DISK" + digits; }
    std::string someBlock() { return entryStream({{-4, "dane"}}); }
};

TEST_F(VolumeChain, AVolumeThatLeadsBackToOneAlreadyReadIsDamageNotALoop)
{
    struct Case {
        const char* what;
        std::string second, third;
        bool thirdIsHardLinkOfSecond;
    };
    const Case cases[] = {
        {"the second volume names itself", someBlock() + marker("002"), "", false},
        {"the third volume names the second", someBlock() + marker("003"), someBlock() + marker("002"),
         false},
        {"the third volume is the second under another name", someBlock() + marker("003"), "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(filesystemPathOf(path("kopia.003")));
        temp.write("kopia.zmb", archiveHeader(1) + archiveRecord("plik.txt", someBlock()) + marker("002"));
        temp.write("kopia.002", c.second);
        if (c.thirdIsHardLinkOfSecond) {
            std::error_code error;
            std::filesystem::create_hard_link(filesystemPathOf(path("kopia.002")),
                                              filesystemPathOf(path("kopia.003")), error);
            if (error)
                GTEST_SKIP() << "no hard links here";
        } else if (!c.third.empty()) {
            temp.write("kopia.003", c.third);
        }
        int asked = 0;
        engine.OnNeedDisk = [&](TBackupFile&, std::uint16_t, bool& goOn) { goOn = ++asked < 10; };
        EXPECT_FALSE(engine.Verify(archive));
        EXPECT_EQ(engine.ErrorCode(), 6);
        EXPECT_FALSE(engine.Restore(archive, path("cel")));
        EXPECT_EQ(engine.ErrorCode(), 6);
        EXPECT_FALSE(exists(path("cel/plik.txt")));  // never complete, so never put in place
        EXPECT_LT(asked, 10);
    }
}

TEST_F(VolumeChain, LimitsWithoutRoomForABlockInEveryVolumeAreRefused)
{
    const std::string source = write("duzy.txt", std::string(3 * 16384, 'z'));
    engine.OnNeedDisk = [](TBackupFile&, std::uint16_t, bool&) {};
    for (const std::int32_t limit : {1, 16484, 16485, 16488, -5}) {
        SCOPED_TRACE(limit);
        engine.MaxSize = limit;
        EXPECT_FALSE(engine.Backup({source}, archive));
        EXPECT_EQ(engine.ErrorCode(), 4);
        EXPECT_FALSE(exists(archive));
    }
    engine.MaxSize = archive::kMinVolumeSize;
    errors.clear();
    backUp({source});
    EXPECT_TRUE(exists(path("kopia.003")));
    EXPECT_TRUE(engine.Restore(archive, path("cel")));
    EXPECT_EQ(read(path("cel/duzy.txt")), std::string(3 * 16384, 'z'));
}

TEST_F(VolumeChain, AVolumeNameIsNeverWrittenTwice)
{
    std::vector<int> asked;
    engine.OnNeedDisk = [&](TBackupFile&, std::uint16_t disk, bool&) { asked.push_back(disk); };
    engine.MaxSize = archive::kMinVolumeSize;  // one block a volume
    engine.BackupTitle = "pierwszy tom";

    // An archive whose own name is that of its second volume.
    const std::string source = write("duzy.txt", std::string(3 * 16384, 'z'));
    EXPECT_FALSE(engine.Backup({source}, path("kopia.002")));
    EXPECT_EQ(engine.ErrorCode(), 4);
    EXPECT_EQ(engine.ReadInfo(path("kopia.002")), "pierwszy tom");  // its header was not overwritten

    // More volumes than three digits can name: .002 to .999, .000 and .001, then no more.
    std::mt19937 random(3);
    std::string noise(16384 * 1003, '\0');
    for (char& c : noise)
        c = static_cast<char>(random());
    const std::string big = write("szum.bin", noise);
    asked.clear();
    EXPECT_FALSE(engine.Backup({big}, archive));
    EXPECT_EQ(engine.ErrorCode(), 4);
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back(), 1001);
    EXPECT_EQ(engine.ReadInfo(archive), "pierwszy tom");
    // The second volume still holds the first block, not the thousand-and-first.
    const std::string second = read(path("kopia.002"));
    EXPECT_EQ(second.substr(8, 16384), noise.substr(0, 16384));  // the first volume has no room for a block
}

}  // namespace
}  // namespace zmk::test
