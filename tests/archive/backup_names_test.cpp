#include "main/archive/backup_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fake/fake_file_system.h"

namespace zmk {
namespace {

// Anything at a name takes it, a folder as well as a file; a free plain name
// is used even when a numbered one is taken.
TEST(BackupNames, ABackupTakesTheFirstFreeNameAndNeverAnExistingOne)
{
    const std::string base = "/kopie/zmkbackup_2024-05-06 10_11_12";
    struct Case {
        std::vector<std::string> files;
        std::vector<std::string> folders;
        std::string expected;
    };
    const Case cases[] = {
        {{}, {}, base + ".zmb"},
        {{base + ".zmb"}, {}, base + " (2).zmb"},
        {{base + ".zmb"}, {base + " (2).zmb"}, base + " (3).zmb"},
        {{base + " (2).zmb"}, {}, base + ".zmb"},
    };
    for (const Case& c : cases) {
        FakeFileSystem files;
        files.addFolder("/kopie");
        for (const std::string& file : c.files)
            files.addFile(file, "archiwum");
        for (const std::string& folder : c.folders)
            files.addFolder(folder);
        EXPECT_EQ(freeBackupArchivePath(files, "/kopie/", "2024-05-06 10_11_12"), c.expected);
    }
}

}  // namespace
}  // namespace zmk
