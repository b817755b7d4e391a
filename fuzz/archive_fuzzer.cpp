// libFuzzer target: Restore, Verify and ReadInfo of arbitrary bytes, from a
// caller's stream and from volume files. Whatever the input, the engine must
// end with an error code or a BackupAbandoned, never a crash, a hang or an
// unbounded allocation, and must write nowhere but where it was told.
//
// An input is the first volume, then for each further volume (up to four in
// all) the separator "=VOL=", one flags byte and the volume's bytes. Flags bit
// 0 makes the volume a hard link of the one before instead, so that a chain
// can come back to a volume it has read under another name. An input without
// the separator is a one-volume archive, as the plain seeds are.
//
// Each process works in a scratch folder of its own. The volumes are written
// there as kopia.zmb, kopia.002, ...; restored entries go either to one
// redirected file, "restored", or below the target folder "cel".
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "common/user_dialogs.h"
#include "main/archive/backup_file.h"
#include "main/archive/byte_stream.h"
#include "platform/platform.h"

namespace {

namespace fs = std::filesystem;

constexpr char kSeparator[] = "=VOL=";
constexpr std::size_t kSeparatorLength = sizeof kSeparator - 1;
constexpr std::size_t kMaxVolumes = 4;
// Far more than a chain of kMaxVolumes needs; past it the handler declines.
constexpr int kMaxDiskAsks = 8;

struct DecliningDialogs : zmk::UserDialogs {
    zmk::MessageResult messageBox(const std::string&, const std::string&, zmk::MessageIcon,
                                  zmk::MessageButtons) override
    {
        return zmk::MessageResult::Cancel;
    }
};

const std::string& scratchFolder()
{
    static const std::string folder = [] {
        std::string pattern = (fs::temp_directory_path() / "zmk-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        return pattern;
    }();
    static const bool cleanedAtExit = std::atexit([] {
        std::error_code error;
        fs::remove_all(folder, error);
    }) == 0;
    (void)cleanedAtExit;
    return folder;
}

[[noreturn]] void failCheck(const char* what)
{
    std::fprintf(stderr, "archive fuzzer: %s\n", what);
    std::abort();
}

template <typename Operation>
bool survive(Operation operation)
{
    try {
        operation();
        return true;
    } catch (const zmk::BackupAbandoned&) {
        return false;
    }
}

struct Volume {
    std::string bytes;
    bool linkToPrevious = false;
};

std::vector<Volume> splitVolumes(const std::uint8_t* data, std::size_t size)
{
    std::vector<Volume> volumes(1);
    const char* rest = reinterpret_cast<const char*>(data);
    std::size_t left = size;
    for (;;) {
        const void* found = volumes.size() < kMaxVolumes ? ::memmem(rest, left, kSeparator, kSeparatorLength)
                                                          : nullptr;
        const std::size_t length = found ? static_cast<std::size_t>(static_cast<const char*>(found) - rest) : left;
        volumes.back().bytes.assign(rest, length);
        if (!found)
            return volumes;
        rest += length + kSeparatorLength;
        left -= length + kSeparatorLength;
        Volume next;
        if (left > 0) {
            next.linkToPrevious = (*rest & 1) != 0;
            ++rest;
            --left;
        }
        volumes.push_back(std::move(next));
    }
}

std::string volumeName(std::size_t number)
{
    if (number == 1)
        return "kopia.zmb";
    char name[16];
    std::snprintf(name, sizeof name, "kopia.%03zu", number);
    return name;
}

void clearFolder(const std::string& folder)
{
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
        fs::remove_all(entry.path(), error);
}

// Writes the volumes into the scratch folder; returns, for each volume, the
// number of the first volume that is the same file (itself when not a link).
std::vector<std::size_t> writeVolumes(std::vector<Volume>& volumes)
{
    std::vector<std::size_t> sameFileAs;
    for (std::size_t i = 0; i < volumes.size(); ++i) {
        const std::size_t number = i + 1;
        const std::string path = scratchFolder() + "/" + volumeName(number);
        std::error_code error;
        if (number > 1 && volumes[i].linkToPrevious &&
            (fs::create_hard_link(scratchFolder() + "/" + volumeName(number - 1), path, error), !error)) {
            sameFileAs.push_back(sameFileAs.back());
            continue;
        }
        volumes[i].linkToPrevious = false;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(volumes[i].bytes.data(), static_cast<std::streamsize>(volumes[i].bytes.size()));
        if (!out)
            failCheck("cannot write a volume to the scratch folder");
        sameFileAs.push_back(number);
    }
    return sameFileAs;
}

// Answers the engine's asks for volumes during one operation: on only while
// the volume's file is there, and never twice for the same volume.
struct DiskAnswers {
    const std::vector<std::size_t>* sameFileAs = nullptr;
    std::set<std::size_t> filesOpened;
    std::set<std::uint16_t> asked;
    int asks = 0;
    bool repeatAllowed = false;  // a file already read was let through under another name

    void start(const std::vector<std::size_t>& files)
    {
        sameFileAs = &files;
        filesOpened = {1};
        asked.clear();
        asks = 0;
        repeatAllowed = false;
    }

    bool answer(std::uint16_t disk)
    {
        if (!asked.insert(disk).second)
            failCheck("the same volume was asked for twice");
        if (++asks > kMaxDiskAsks || disk < 2 || disk > sameFileAs->size())
            return false;
        char digits[8];
        std::snprintf(digits, sizeof digits, "%03u", static_cast<unsigned>(disk));
        const std::string path = scratchFolder() + "/kopia." + digits;
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0)
            return false;
        if (!filesOpened.insert((*sameFileAs)[disk - 1]).second)
            repeatAllowed = true;
        return true;
    }

    // A volume read again under another name must stop the operation as damage.
    void checkEnd(const zmk::TBackupFile& engine, bool finished) const
    {
        if (repeatAllowed && (!finished || engine.ErrorCode() != static_cast<std::int32_t>(zmk::BackupError::Compression)))
            failCheck("a volume read twice under two names was not reported as damage");
    }
};

// Nothing but the volumes, the redirected file and the target folder may be
// left in the scratch folder: no temporary file, nothing beside "cel".
void checkScratch(std::size_t volumeCount)
{
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(scratchFolder(), error)) {
        const std::string name = entry.path().filename().string();
        bool known = name == "restored" || name == "cel";
        for (std::size_t number = 1; number <= volumeCount && !known; ++number)
            known = name == volumeName(number);
        if (!known) {
            std::fprintf(stderr, "archive fuzzer: unexpected %s\n", name.c_str());
            failCheck("a restore left a file outside its target");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static auto platform = zmk::createNativePlatform();
    static DecliningDialogs dialogs;
    const std::string& scratch = scratchFolder();
    const std::string redirected = scratch + "/restored";
    const std::string archive = scratch + "/kopia.zmb";

    clearFolder(scratch);
    std::vector<Volume> volumes = splitVolumes(data, size);
    const std::vector<std::size_t> sameFileAs = writeVolumes(volumes);

    zmk::MemoryStream input(volumes.front().bytes);
    zmk::TBackupFile engine(platform->fileSystem(), dialogs);
    engine.WorkerThreads = size % 2;  // both the plain and the threaded pipeline
    engine.InputStream = &input;
    engine.OnError = [](zmk::TBackupFile&, std::int32_t, const std::string&) {};
    engine.OnNeedDisk = [](zmk::TBackupFile&, std::uint16_t, bool& goOn) { goOn = false; };
    engine.OnRestoreFile = [&](zmk::TBackupFile&, std::string& target, std::int32_t, bool&) {
        target = redirected;
    };
    engine.RestoreFullPath = size % 3 == 0;

    survive([&] { engine.Restore(":STREAM", scratch); });
    input.seek(0);
    survive([&] { engine.Verify(":STREAM"); });
    input.seek(0);
    zmk::IdList list;
    engine.ReadInfo(":STREAM", &list);
    if (engine.Busy())
        std::abort();

    // The same archive from its volume files.
    DiskAnswers disks;
    engine.OnNeedDisk = [&](zmk::TBackupFile&, std::uint16_t disk, bool& goOn) { goOn = disks.answer(disk); };
    engine.WorkerThreads = (size / 2) % 2;

    disks.start(sameFileAs);
    disks.checkEnd(engine, survive([&] { engine.Verify(archive); }));
    disks.start(sameFileAs);
    disks.checkEnd(engine, survive([&] { engine.Restore(archive, scratch); }));

    // Without the redirect, every entry must land below the target folder.
    engine.OnRestoreFile = nullptr;
    engine.RestoreFullPath = (size / 4) % 2 == 1;
    // Every mode, and most often rmAll, which restores the most.
    const auto mode = static_cast<int>((size / 8) % 8);
    engine.RestoreMode = mode <= zmk::rmExistingNewer ? static_cast<zmk::TRestoreMode>(mode) : zmk::rmAll;
    disks.start(sameFileAs);
    disks.checkEnd(engine, survive([&] { engine.Restore(archive, scratch + "/cel"); }));

    engine.ReadInfo(archive, &list);
    if (engine.Busy())
        std::abort();
    checkScratch(volumes.size());
    return 0;
}
