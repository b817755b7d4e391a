#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/file_io.h"
#include "common/list_file.h"
#include "common/paths.h"
#include "main/filters/scan_modes.h"
#include "main/scan/easy_file_search.h"
#include "platform/fake/fake_platform.h"
#include "support/temp_folder.h"

namespace zmk {
namespace {

// A name the mask takes: "*" becomes "x", "?" becomes "a".
std::string nameTakenBy(const std::string& mask)
{
    std::string name;
    for (const char c : mask)
        name += c == '*' ? std::string("x") : c == '?' ? std::string("a") : std::string(1, c);
    return name;
}

// In every mode, a file the system owns is passed over like an ignored one,
// while the same name elsewhere is found.
TEST(SystemOwnedFiles, NoModeReportsAFileTheSystemOwns)
{
    int checked = 0;
    for (const ScanMode mode : kScanModes) {
        const auto masks = readListFile(std::string(ZMK_TEST_DATA_DIR) + "/Filtry/" + scanModeInfo(mode).maskFile);
        ASSERT_TRUE(masks) << scanModeInfo(mode).maskFile;
        std::string name;
        for (const std::string& mask : *masks)
            if (!mask.empty() && mask.find_first_of("[:\\/<>|\"") == std::string::npos && mask != "*" &&
                mask != "*.*") {
                name = nameTakenBy(mask);
                break;
            }
        if (name.empty())
            continue;  // a list with nothing to instantiate (the user's own, empty)
        SCOPED_TRACE(std::string(scanModeInfo(mode).maskFile) + ": " + name);

        test::TempFolder tree;
        const std::string root = utf8Path(tree.path()) + nativeSeparator();
        tree.write("systemowy/" + name, "x");
        tree.write("zwykly/" + name, "x");
        auto owned = std::make_shared<FakeOwnedFiles>();
        owned->paths.insert(root + "systemowy" + nativeSeparator() + name);

        TEasyFileSearch search;
        search.RootPath = root;
        search.FileNames = *masks;
        search.OwnedFiles = owned;
        std::set<std::string> found;
        search.OnFileFound = [&found](const TFileInformations& file) { found.insert(file.fullPath()); };
        search.Execute();
        EXPECT_EQ(found.count(root + "zwykly" + nativeSeparator() + name), 1u);
        EXPECT_EQ(found.count(root + "systemowy" + nativeSeparator() + name), 0u);
        ++checked;
    }
    EXPECT_GE(checked, 8);  // every shipped list but the user's own, which starts empty
}

}  // namespace
}  // namespace zmk
