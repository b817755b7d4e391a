// Restore writes only where it should: never through a link, never over the
// archive it reads, never a half-written file; what it passes over is named.
#include <gtest/gtest.h>

#include <random>

#include "archive/archive_fixture.h"
#include "common/paths.h"
#include "main/archive/archive_format.h"
#include "main/archive/restored_file.h"
#include "main/archive/stored_names.h"

namespace zmk::test {
namespace {

const std::string sep(1, nativeSeparator());
#ifdef _WIN32
const std::string kStoredRoot = "c:\\";
#else
const std::string kStoredRoot = "/";
#endif

class RestoreSafety : public ArchiveFixture {
  protected:
    // An archive of one entry holding the bytes as they are.
    void craftArchive(const std::string& storedPath, const std::string& content)
    {
        temp.write("kopia.zmb",
                   archiveHeader(1) +
                       archiveRecord(storedPath,
                                     entryStream({{-static_cast<std::int32_t>(content.size()), content}})) +
                       le32(0));
    }
    std::vector<std::string> namesIn(const std::string& folder) const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(filesystemPathOf(folder)))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::vector<std::pair<std::string, SkipReason>> skipped() const
    {
        std::vector<std::pair<std::string, SkipReason>> list;
        for (const SkippedFile& file : engine.Skipped())
            list.emplace_back(file.path, file.reason);
        return list;
    }
};

TEST_F(RestoreSafety, LinksInTheWayAreNeverFollowedAndStayAsTheyAre)
{
    write("out" + sep + "victim", "keep");
    struct Case {
        const char* what;
        std::string link, linkTarget;
        bool folderLink;
        std::string storedPath, targetFolder;
        bool fullPath;
        std::string outside;  // what must not change
    };
    const Case cases[] = {
        {"a folder link below the target folder", "cel" + sep + "lnk", path("out"), true,
         kStoredRoot + "lnk" + sep + "new.txt", path("cel"), true, path("out" + sep + "new.txt")},
        {"a file link at the target name", "cel" + sep + "victim", path("out" + sep + "victim"), false,
         kStoredRoot + "z" + sep + "victim", path("cel"), false, path("out" + sep + "victim")},
        {"a file link at the file's own path", "own" + sep + "victim", path("out" + sep + "victim"), false,
         storedName(path("own" + sep + "victim")), "", false, path("out" + sep + "victim")},
    };
    int linksMade = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(temp.path() / "cel");
        std::filesystem::remove_all(temp.path() / "own");
        std::filesystem::create_directories(temp.path() / "cel");
        std::filesystem::create_directories(temp.path() / "own");
        if (!makeSymbolicLink(c.linkTarget, path(c.link), c.folderLink))
            continue;
        ++linksMade;
        craftArchive(c.storedPath, "nowe");
        engine.RestoreFullPath = c.fullPath;

        EXPECT_FALSE(engine.Restore(archive, c.targetFolder));
        EXPECT_EQ(engine.ErrorCode(), 1);
        EXPECT_EQ(engine.FilesDone(), 0);
        ASSERT_EQ(engine.Skipped().size(), 1u);
        EXPECT_EQ(engine.Skipped()[0].reason, SkipReason::LinkInTheWay);
        EXPECT_TRUE(isSymbolicLink(path(c.link)));
        EXPECT_EQ(read(path("out" + sep + "victim")), "keep");
        EXPECT_FALSE(exists(path("out" + sep + "new.txt")));
        EXPECT_EQ(namesIn(path("out")), std::vector<std::string>{"victim"});
    }
    if (linksMade == 0)
        GTEST_SKIP() << "no symbolic links here (Wine makes none)";
}

// Finds where the data of block number `block` (0-based) of the first entry begins.
std::size_t blockDataOffset(const std::string& bytes, int block)
{
    std::size_t at = 12;  // the header of an archive without title
    const auto int32At = [&](std::size_t offset) {
        return archive::getInt32(reinterpret_cast<const unsigned char*>(bytes.data() + offset));
    };
    at += 4 + static_cast<std::size_t>(int32At(at)) + 4 + 4;  // name, date, magic
    for (int i = 0; i < block; ++i) {
        const std::int32_t length = int32At(at);
        at += 4 + static_cast<std::size_t>(length < 0 ? -length : length);
    }
    return at + 4;
}

TEST_F(RestoreSafety, AFailedRestoreLeavesTheOldFileAndNoPartOfTheNewOne)
{
    std::mt19937 random(7);
    std::string content(16384 * 5, '\0');
    for (char& c : content)
        c = static_cast<char>('a' + random() % 4);
    const std::string source = write("src" + sep + "duzy.txt", content);
    backUp({source});
    const std::string good = read(archive);
    const std::size_t thirdBlock = blockDataOffset(good, 2);

    struct Case {
        const char* what;
        std::string bytes;
        std::int32_t errorCode;
    };
    std::string flipped = good;
    flipped[thirdBlock] = static_cast<char>(flipped[thirdBlock] ^ 0x5a);  // the zlib header of block 3
    const Case cases[] = {
        {"bad compressed data in the third block", flipped, 6},
        {"archive cut inside the third block", good.substr(0, thirdBlock + 10), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(temp.path() / "cel");
        write("cel" + sep + "duzy.txt", "stary");
        temp.write("kopia.zmb", c.bytes);
        EXPECT_FALSE(engine.Restore(archive, path("cel")));
        EXPECT_EQ(engine.ErrorCode(), c.errorCode);
        EXPECT_EQ(read(path("cel" + sep + "duzy.txt")), "stary");
        EXPECT_EQ(namesIn(path("cel")), std::vector<std::string>{"duzy.txt"});
        EXPECT_EQ(engine.FilesDone(), 0);
    }
}

TEST_F(RestoreSafety, AnEntryThatIsTheArchiveItselfNeverReplacesIt)
{
    // An archive that holds an earlier file of its own name, restored to the files' own paths.
    write("kopia.zmb", "dawna kopia");
    const std::string other = write("plik.txt", "plik");
    ASSERT_TRUE(engine.Backup({archive, other}, path("inna.zmb")));
    std::filesystem::rename(filesystemPathOf(path("inna.zmb")), filesystemPathOf(archive));
    const std::string before = read(archive);
    std::filesystem::remove(filesystemPathOf(other));

    std::vector<std::string> archiveNames = {archive};
    std::filesystem::create_directories(temp.path() / "dalej");
    if (makeSymbolicLink(temp.path().string(), path("dalej" + sep + "tu"), true))
        archiveNames.push_back(
            path("dalej" + sep + "tu" + sep + "kopia.zmb"));  // another path to the same file
    for (const std::string& name : archiveNames) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(engine.Restore(name, ""));
        EXPECT_TRUE(sameBytes(read(archive), before));
        EXPECT_EQ(read(other), "plik");
        EXPECT_EQ(engine.FilesDone(), 1);
        ASSERT_EQ(engine.Skipped().size(), 1u);
        EXPECT_EQ(engine.Skipped()[0].reason, SkipReason::IsTheArchive);
        EXPECT_TRUE(pathsEqual(engine.Skipped()[0].path, archive));
    }
}

TEST_F(RestoreSafety, EntriesThatCannotGoToTheirPlaceAreNamedAndTheRestAreRestored)
{
    const std::string first = write("src" + sep + "plik.txt", "pierwszy");
    const std::string second = write("inny" + sep + "drugi.txt", "drugi");
    backUp({first, second});
    engine.RestoreFullPath = true;

    // A file where the first one's folder would go.
    const std::string blocked = path("cel") + sep + withoutRoot(path("src"));
    temp.write(filesystemPathOf(blocked).lexically_relative(temp.path()).string(), "plik, nie folder");
    EXPECT_TRUE(engine.Restore(archive, path("cel")));
    EXPECT_EQ(engine.FilesDone(), 1);
    EXPECT_EQ(read(path("cel") + sep + withoutRoot(second)), "drugi");
    EXPECT_EQ(skipped(), (std::vector<std::pair<std::string, SkipReason>>{
                             {path("cel") + sep + withoutRoot(first), SkipReason::NotAFolder}}));

    // A target folder that is a file takes nothing.
    const std::string fileTarget = write("cel.txt", "plik");
    EXPECT_TRUE(engine.Restore(archive, fileTarget));
    EXPECT_EQ(engine.FilesDone(), 0);
    EXPECT_EQ(engine.Skipped().size(), 2u);
    EXPECT_EQ(read(fileTarget), "plik");

    // A name longer than any system allows.
    craftArchive(kStoredRoot + std::string(300, 'x') + sep + "a.txt", "dane");
    EXPECT_TRUE(engine.Restore(archive, path("cel2")));
    EXPECT_EQ(skipped(),
              (std::vector<std::pair<std::string, SkipReason>>{
                  {path("cel2") + sep + std::string(300, 'x') + sep + "a.txt", SkipReason::NameTooLong}}));
}

// Both systems leave a read-only file as it is: the restore fails with error
// 1, names it, and goes on with the next file.
TEST_F(RestoreSafety, AReadOnlyFileIsNeverReplaced)
{
    const std::string first = write("src" + sep + "chroniony.txt", "nowy");
    const std::string second = write("src" + sep + "zwykly.txt", "nowy");
    backUp({first, second});
    const std::string guarded = write("cel" + sep + "chroniony.txt", "stary");
    ASSERT_TRUE(files.setAttributes(guarded, faReadOnly));

    EXPECT_FALSE(engine.Restore(archive, path("cel")));
    EXPECT_EQ(engine.ErrorCode(), 1);
    EXPECT_EQ(skipped(),
              (std::vector<std::pair<std::string, SkipReason>>{{guarded, SkipReason::ReadOnlyTarget}}));
    EXPECT_EQ(read(guarded), "stary");
    EXPECT_EQ(read(path("cel" + sep + "zwykly.txt")), "nowy");
    files.setAttributes(guarded, 0);

    // A link to a read-only file is a link in the way, as any link is.
    const std::string outside = write("poza.txt", "poza");
    ASSERT_TRUE(files.setAttributes(outside, faReadOnly));
    std::filesystem::remove(filesystemPathOf(guarded));
    if (makeSymbolicLink(outside, guarded, false)) {
        EXPECT_FALSE(engine.Restore(archive, path("cel")));
        EXPECT_EQ(skipped(),
                  (std::vector<std::pair<std::string, SkipReason>>{{guarded, SkipReason::LinkInTheWay}}));
        EXPECT_EQ(read(outside), "poza");
    }
    files.setAttributes(outside, 0);
}

// A blank or a dot at the end of a name makes another file, on Windows too
// (which holds such names through "\\?\" paths): each is stored under its
// own name and comes back as itself, to its own path or below a folder.
TEST_F(RestoreSafety, BlanksAndDotsAtTheEndOfANameStay)
{
    const std::pair<std::string, std::string> kFiles[] = {{"raport.tmp", "bez"},
                                                          {"raport.tmp ", "spacja"},
                                                          {"raport.tmp.", "kropka"},
                                                          {"trail .txt ", "w środku"}};
    std::vector<std::string> sources;
    for (const auto& [name, content] : kFiles)
        sources.push_back(write("src" + sep + name, content));
    backUp(sources);
    EXPECT_EQ(engine.FilesDone(), 4);

    EXPECT_TRUE(engine.Restore(archive, path("cel")));
    EXPECT_EQ(engine.FilesDone(), 4);
    for (const auto& [name, content] : kFiles)
        EXPECT_EQ(read(path("cel" + sep + name)), content) << name;
    EXPECT_FALSE(files.fileExists(path("cel" + sep + "trail .txt")));

    for (const std::string& source : sources)
        ASSERT_TRUE(files.deleteFile(source));
    EXPECT_TRUE(engine.Restore(archive, ""));
    EXPECT_EQ(engine.FilesDone(), 4);
    for (std::size_t i = 0; i < sources.size(); ++i)
        EXPECT_EQ(read(sources[i]), kFiles[i].second) << sources[i];
}

// A name's length is measured as the system measures it, 255 units either
// way: Windows counts UTF-16 units, Linux bytes. 100 Chinese characters are
// 300 bytes: too long for Linux, not for Windows.
TEST_F(RestoreSafety, ANameIsTooLongOnlyByTheSystemsOwnMeasure)
{
    const auto repeated = [](const std::string& piece, int times) {
        std::string text;
        for (int i = 0; i < times; ++i)
            text += piece;
        return text;
    };
    const struct {
        std::string name;
        bool fitsOnWindows;
        bool fitsOnLinux;
    } cases[] = {
        {std::string(255, 'a'), true, true},
        {std::string(256, 'a'), false, false},
        {repeated("中", 85), true, true},
        {repeated("中", 86), true, false},
        {repeated("中", 100) + ".tmp", true, false},
        {repeated("中", 255), true, false},
        {repeated("中", 256), false, false},
        {repeated("🙂", 63), true, true},
        {repeated("🙂", 127), true, false},
        {repeated("🙂", 128), false, false},
    };
    archive::RestoreFolders folders(files);
    for (const auto& c : cases) {
#ifdef _WIN32
        const bool fits = c.fitsOnWindows;
#else
        const bool fits = c.fitsOnLinux;
#endif
        SCOPED_TRACE(std::to_string(c.name.size()) + " bytes: " + c.name);
        SkipReason problem = SkipReason::None;
        const auto file = archive::RestoredFile::begin(folders, path("cel"), c.name, problem);
        EXPECT_EQ(file != nullptr, fits);
        EXPECT_EQ(problem, fits ? SkipReason::None : SkipReason::NameTooLong);
    }
}

}  // namespace
}  // namespace zmk::test
