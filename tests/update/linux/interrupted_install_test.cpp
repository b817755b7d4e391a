// A database installation killed at each of its steps: after the next start's
// recovery the filter folder holds the old database or the new one, byte for
// byte, and no staging folder.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/file_io.h"
#include "dbupdate/database_files.h"
#include "dbupdate/install.h"
#include "support/folder_snapshot.h"
#include "support/temp_folder.h"

namespace zmk::dbupdate {
namespace {

namespace fs = std::filesystem;


// Runs the installation in a child process that ends itself, as a kill would,
// before its step number `killAt`; whether the step was reached.
bool installKilledAt(const std::string& folder, const std::vector<PayloadFile>& files, int killAt,
                     const std::function<InstallOutcome(const std::string&, const std::vector<PayloadFile>&,
                                                        const InstallStep&)>& run)
{
    const pid_t child = fork();
    if (child == 0) {
        int step = 0;
        run(folder, files, [&](const std::string&) {
            if (++step == killAt)
                _exit(9);
        });
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 9;
}

class InterruptedInstall : public ::testing::Test {
  protected:
    InterruptedInstall()
    {
        for (const std::string_view name : kUpdatedFiles) {
            if (name != "filtr_descript.dat")  // one file the old database lacks: it is added
                temp.write("Filtry/" + std::string(name), "stara " + std::string(name));
        }
        temp.write("Filtry/filtr_user.dat", "moja lista");
        oldDatabase = test::folderSnapshot(folder());
        for (const std::string_view name : kUpdatedFiles) files.push_back({std::string(name), "nowa " + std::string(name)});
        newDatabase = oldDatabase;
        for (const std::string_view name : kUpdatedFiles) newDatabase[std::string(name)] = "nowa " + std::string(name);
    }
    std::string folder() const { return (temp.path() / "Filtry").string(); }

    test::TempFolder temp;
    std::vector<PayloadFile> files;
    std::map<std::string, std::string> oldDatabase;
    std::map<std::string, std::string> newDatabase;
};

TEST_F(InterruptedInstall, AKillAtAnyStepLeavesTheOldOrTheNewDatabaseOnceRecovered)
{
    const auto install = [](const std::string& f, const std::vector<PayloadFile>& p, const InstallStep& s) {
        return installDatabase(f, p, s);
    };
    int killAt = 1;
    bool sawNew = false;
    for (; installKilledAt(folder(), files, killAt, install); ++killAt) {
        SCOPED_TRACE("killed before step " + std::to_string(killAt));
        EXPECT_TRUE(recoverInterruptedInstall(folder()).notCompleted.empty());
        const auto after = test::folderSnapshot(folder());
        EXPECT_TRUE(after == oldDatabase || after == newDatabase);
        sawNew = sawNew || after == newDatabase;
        // Back to the old database for the next kill.
        fs::remove_all(folder());
        for (const auto& [name, bytes] : oldDatabase) temp.write("Filtry/" + name, bytes);
    }
    EXPECT_GT(killAt, static_cast<int>(kUpdatedFiles.size()) + 2);  // every rename was a step
    EXPECT_TRUE(sawNew);
    EXPECT_EQ(test::folderSnapshot(folder()), newDatabase);  // the run that was not killed
}

// The recovery itself killed at each of its steps, after an installation
// killed in the middle of its renames: the next recovery still ends it.
TEST_F(InterruptedInstall, ARecoveryKilledAtAnyStepIsEndedByTheNext)
{
    const auto install = [](const std::string& f, const std::vector<PayloadFile>& p, const InstallStep& s) {
        return installDatabase(f, p, s);
    };
    const auto recover = [](const std::string& f, const std::vector<PayloadFile>&, const InstallStep& s) {
        recoverInterruptedInstall(f, s);
        return InstallOutcome{};
    };
    for (int killAt = 1;; ++killAt) {
        SCOPED_TRACE("recovery killed before step " + std::to_string(killAt));
        ASSERT_TRUE(installKilledAt(folder(), files, 6, install));  // the journal and a few renames done
        const bool killed = installKilledAt(folder(), files, killAt, recover);
        recoverInterruptedInstall(folder());
        EXPECT_EQ(test::folderSnapshot(folder()), newDatabase);
        fs::remove_all(folder());
        for (const auto& [name, bytes] : oldDatabase) temp.write("Filtry/" + name, bytes);
        if (!killed)
            break;
    }
}

}  // namespace
}  // namespace zmk::dbupdate
