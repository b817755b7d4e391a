// libFuzzer target: Restore, Verify and ReadInfo of arbitrary bytes. Every
// restored entry is redirected to one file in a scratch folder, so that a run
// writes nothing else; whatever the input, the engine must end with an error
// code or a BackupAbandoned, never a crash, a hang or an unbounded allocation.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/user_dialogs.h"
#include "main/archive/backup_file.h"
#include "main/archive/byte_stream.h"
#include "platform/platform.h"

namespace {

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
        std::string pattern = (std::filesystem::temp_directory_path() / "zmk-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        return pattern;
    }();
    return folder;
}

template <typename Operation>
void survive(Operation operation)
{
    try {
        operation();
    } catch (const zmk::BackupAbandoned&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static auto platform = zmk::createNativePlatform();
    static DecliningDialogs dialogs;

    zmk::MemoryStream input(std::string(reinterpret_cast<const char*>(data), size));
    zmk::TBackupFile engine(platform->fileSystem(), dialogs);
    engine.WorkerThreads = size % 2;  // both the plain and the threaded pipeline
    engine.InputStream = &input;
    engine.OnError = [](zmk::TBackupFile&, std::int32_t, const std::string&) {};
    engine.OnNeedDisk = [](zmk::TBackupFile&, std::uint16_t, bool& goOn) { goOn = false; };
    engine.OnRestoreFile = [](zmk::TBackupFile&, std::string& target, std::int32_t, bool&) {
        target = scratchFolder() + "/restored";
    };
    engine.RestoreFullPath = size % 3 == 0;

    survive([&] { engine.Restore(":STREAM", scratchFolder()); });
    input.seek(0);
    survive([&] { engine.Verify(":STREAM"); });
    input.seek(0);
    zmk::IdList list;
    engine.ReadInfo(":STREAM", &list);
    if (engine.Busy())
        std::abort();
    return 0;
}
