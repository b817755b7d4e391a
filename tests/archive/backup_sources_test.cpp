// What a backup stores: never the archive or its volumes under any name; what
// it cannot reach is named; a file that vanishes leaves a consistent archive.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/mount.h>
#include <sys/resource.h>

#include <cerrno>
#include <cstring>
#endif

#include "archive/archive_fixture.h"
#include "common/paths.h"
#include "main/archive/archive_format.h"
#include "main/archive/stored_names.h"
#include "support/current_folder.h"

namespace zmk::test {
namespace {

const std::string sep(1, nativeSeparator());

class BackupSources : public ArchiveFixture {
  protected:
    std::vector<std::string> storedNames()
    {
        IdList list;
        engine.ReadInfo(archive, &list);
        std::vector<std::string> names;
        for (const std::string& line : list)
            names.push_back(line.substr(0, line.find('\t')));
        return names;
    }
};

TEST_F(BackupSources, TheArchiveAndItsVolumesAreNeverStoredWhateverTheirName)
{
    struct Case {
        const char* what;
        std::function<bool()> prepare;  // false: not possible here
        std::string archiveName;        // the name the backup is given
        std::int32_t maxSize;
        std::string alias;  // the other name of one of its own files
    };
    const std::string dane = path("dane");
    const Case cases[] = {
        {"a hard link to the archive in the backed-up folder",
         [&] {
             write("dane" + sep + "kopia.zmb", "dawna");
             std::error_code error;
             std::filesystem::create_hard_link(filesystemPathOf(dane + sep + "kopia.zmb"),
                                               filesystemPathOf(dane + sep + "blizniak.zmb"), error);
             return !error;
         },
         dane + sep + "kopia.zmb", 0, dane + sep + "blizniak.zmb"},
        {"the archive reached through a link to its own folder",
         [&] {
             write("dane" + sep + "kopia.zmb", "dawna");
             return makeSymbolicLink(dane, path("skrot"), true);
         },
         path("skrot" + sep + "kopia.zmb"), 0, dane + sep + "kopia.zmb"},
        {"an earlier volume that this backup may overwrite",
         [&] {
             write("dane" + sep + "kopia.003", "dawny tom");
             return true;
         },
         dane + sep + "kopia.zmb", 20000, dane + sep + "kopia.003"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(temp.path() / "dane");
        std::filesystem::remove_all(temp.path() / "skrot");
        write("dane" + sep + "plik.txt", "plik");
        if (!c.prepare())
            continue;  // no such links here (Wine makes no symbolic links)
        engine.SaveFileID = true;
        engine.MaxSize = c.maxSize;
        engine.OnNeedDisk = [](TBackupFile&, std::uint16_t, bool&) {};
        ASSERT_TRUE(engine.Backup({dane + sep + "*.*"}, c.archiveName));
        EXPECT_EQ(engine.FileCount(), 1);
        ASSERT_EQ(engine.Skipped().size(), 1u);
        EXPECT_EQ(engine.Skipped()[0].reason, SkipReason::IsTheArchive);
        EXPECT_TRUE(pathsEqual(engine.Skipped()[0].path, c.alias));
        archive = c.archiveName;
        EXPECT_EQ(storedNames(), std::vector<std::string>{archive::listedName(dane + sep + "plik.txt")});
        EXPECT_TRUE(engine.Verify(c.archiveName));
    }
}

// Relative specs, archive and target folders are taken by their text below
// the current folder. The system's own expansion would cut the dot off
// "x.tmp." (and its folder "kropka.") and make "aux.tmp" and "nul.txt" the
// devices on Windows.
TEST_F(BackupSources, RelativePathsAreTakenByTheirTextBelowTheCurrentFolder)
{
    const std::string names[] = {"aux.tmp", "nul.txt", "x.tmp.", "kropka." + sep + "f.tmp", "x.tmp"};
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < std::size(names); ++i)
        expected.push_back(archive::listedName(write(names[i], "plik " + std::to_string(i))));
    const CurrentFolder inTemp(temp.path());
    archive = "wzgledne.zmb";
    engine.SaveFileID = true;
    backUp({std::begin(names), std::end(names)});
    EXPECT_EQ(engine.FilesDone(), 5);
    EXPECT_EQ(storedNames(), expected);

    for (const bool fullPath : {false, true}) {
        SCOPED_TRACE(fullPath ? "with the paths" : "the file names alone");
        engine.RestoreFullPath = fullPath;
        const std::string target = fullPath ? "pelny" : "odzysk";
        EXPECT_TRUE(engine.Restore(archive, target));
        EXPECT_EQ(engine.FilesDone(), 5);
        for (std::size_t i = 0; i < std::size(names); ++i) {
            const std::string below = fullPath ? withoutRoot(path(names[i])) : fileNameOf(names[i]);
            EXPECT_EQ(read(path(target + sep + below)), "plik " + std::to_string(i)) << below;
        }
    }
}

TEST_F(BackupSources, WhatCannotBeReachedIsNamedAndTheRestIsStored)
{
    write("dane" + sep + "plik.txt", "plik");
    write("dane" + sep + "zamkniety" + sep + "a.txt", "a");
    files.unlistable.insert(path("dane" + sep + "zamkniety"));
    const std::string missing = path("brak.txt");
    const std::string tooLong = path(std::string(40000, 'd') + sep + "x.txt");

    EXPECT_TRUE(engine.Backup({path("dane" + sep + "*.txt /s"), missing, path("dane"), tooLong}, archive));
    EXPECT_EQ(engine.FilesDone(), 1);
    std::vector<std::pair<std::string, SkipReason>> skipped;
    for (const SkippedFile& file : engine.Skipped())
        skipped.emplace_back(file.path, file.reason);
    // Each is named as it was given or found, in its own letter case.
    EXPECT_EQ(skipped, (std::vector<std::pair<std::string, SkipReason>>{
                           {path("dane" + sep + "zamkniety"), SkipReason::FolderUnreadable},
                           {missing, SkipReason::FileUnreachable},
                           {path("dane"), SkipReason::TargetNotAFile},
                           {tooLong, SkipReason::NameTooLong},
                       }));
}

#ifndef _WIN32
// Linux names may hold "*", "?" and end with " /s" (a file "s" in a folder
// whose name ends with a blank). A spec that is such a file's path stores that
// file, as a cleaning's backup needs; a spec that is no file stays a pattern.
TEST_F(BackupSources, ASpecThatIsAnExistingFileIsThatFile)
{
    write("kat /s", "s");
    write("kat /inny.txt", "inny");
    write("gwiazdka*.tmp", "1");
    write("gwiazdkaXY.tmp", "2");
    write("zwykle/a.txt", "a");
    write("zwykle/b.txt", "b");

    engine.SaveFileID = true;
    EXPECT_TRUE(engine.Backup({path("kat /s"), path("gwiazdka*.tmp"), path("zwykle/*.txt")}, archive));
    EXPECT_TRUE(engine.Skipped().empty());
    std::vector<std::string> stored = storedNames();
    std::sort(stored.begin(), stored.end());
    EXPECT_EQ(stored, (std::vector<std::string>{path("gwiazdka*.tmp"), path("kat /s"), path("zwykle/a.txt"),
                                                path("zwykle/b.txt")}));
}
#endif

#ifndef _WIN32
// Mounts for the length of a test; what it mounted is gone before the
// temporary folder is removed.
class Mounts {
  public:
    ~Mounts()
    {
        for (auto it = m_points.rbegin(); it != m_points.rend(); ++it)
            ::umount2(it->c_str(), MNT_DETACH);
    }
    bool mount(const std::string& source, const std::string& point, const char* type, unsigned long flags)
    {
        if (::mount(source.c_str(), point.c_str(), type, flags, nullptr) != 0)
            return false;
        m_points.push_back(point);
        return true;
    }

  private:
    std::vector<std::string> m_points;
};

// A " /s" spec walks as a scan walks: a folder mounted inside itself is
// walked once and a pseudo file system not at all. Mounting needs root.
TEST_F(BackupSources, ASubfolderSpecNeverLoopsNorEntersPseudoFileSystems)
{
    engine.SaveFileID = true;
    const std::string file = write("drzewo/a/x.tmp", "x");
    std::filesystem::create_directories(temp.path() / "drzewo/a/petla");
    std::filesystem::create_directories(temp.path() / "drzewo/proc");
    Mounts mounts;
    if (!mounts.mount(path("drzewo"), path("drzewo/a/petla"), nullptr, MS_BIND) ||
        !mounts.mount("proc", path("drzewo/proc"), "proc", 0))
        GTEST_SKIP() << "cannot mount here (needs root): " << std::strerror(errno);
    std::vector<std::string> listed;
    engine.FolderListers = [&listed](const std::string& root) {
        class Recording : public FolderLister {
          public:
            Recording(std::vector<std::string>& listed, const std::string& root)
                : m_listed(listed), m_real(createFolderLister(root))
            {
            }
            std::unique_ptr<FolderListing> list(const std::string& folder) override
            {
                auto listing = m_real->list(folder);
                if (listing->status() == FolderListing::Status::Listed)
                    m_listed.push_back(folder);
                return listing;
            }
            void takeForWalk(FolderListing& listing) override { m_real->takeForWalk(listing); }

          private:
            std::vector<std::string>& m_listed;
            std::unique_ptr<FolderLister> m_real;
        };
        return std::make_unique<Recording>(listed, root);
    };

    backUp({path("drzewo/*.tmp /s")});
    EXPECT_EQ(storedNames(), std::vector<std::string>{file});
    EXPECT_TRUE(engine.Skipped().empty());
    for (const std::string& folder : listed)
        EXPECT_EQ(folder.find(path("drzewo/proc")), std::string::npos) << folder;
}
#endif

#ifndef _WIN32
// A deep tree never holds one open folder per level: 150 levels go through
// with room for only 64 open files.
TEST_F(BackupSources, ADeepTreeIsWalkedWithFewOpenFiles)
{
    std::string deep = "gleboki";
    for (int level = 0; level < 150; ++level)
        deep += "/d";
    const std::string file = write(deep + "/x.tmp", "x");
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &before), 0);
    rlimit few = before;
    few.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &few), 0);
    engine.SaveFileID = true;
    const bool stored = engine.Backup({path("gleboki/*.tmp /s")}, archive);
    ::setrlimit(RLIMIT_NOFILE, &before);
    EXPECT_TRUE(stored);
    EXPECT_TRUE(engine.Skipped().empty());
    EXPECT_EQ(storedNames(), std::vector<std::string>{file});
}
#endif

TEST_F(BackupSources, AFileThatVanishesIsPassedOverAndTheHeaderCountsWhatIsThere)
{
    const std::string first = write("a.txt", "pierwszy");
    const std::string gone = write("b.txt", "zniknie");
    const std::string third = write("c.txt", "trzeci");
    for (const std::int32_t maxSize : {0, archive::kMinVolumeSize}) {
        SCOPED_TRACE(maxSize);
        write("b.txt", "zniknie");
        files.vanishing = {gone};
        files.resetVanishing();
        engine.MaxSize = maxSize;
        engine.OnNeedDisk = [](TBackupFile&, std::uint16_t, bool&) {};
        backUp({first, gone, third});
        EXPECT_EQ(engine.FileCount(), 2);
        EXPECT_EQ(engine.FilesDone(), 2);
        ASSERT_EQ(engine.Skipped().size(), 1u);
        EXPECT_EQ(engine.Skipped()[0].reason, SkipReason::Vanished);
        engine.ReadInfo(archive);
        EXPECT_EQ(engine.FileCount(), 2);
        EXPECT_TRUE(engine.Verify(archive));
        EXPECT_EQ(engine.FilesDone(), engine.FileCount());
    }
}

}  // namespace
}  // namespace zmk::test
