#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "common/file_io.h"
#include "common/paths.h"
#include "main/filters/filter_database.h"
#include "main/forms/search_form/search_form.h"
#include "platform/linux/curl_http_client.h"
#include "platform/linux/linux_shell.h"
#include "platform/linux/process.h"
#include "settings/settings_schema.h"
#include "forms/search_form/recording_view.h"
#include "forms/search_form/scripted_file_dialogs.h"
#include "support/real_files_platform.h"
#include "update/update_panel_driver.h"
#include "support/folder_snapshot.h"
#include "support/temp_folder.h"
#include "support/test_http_server.h"

namespace zmk {
namespace {

namespace fs = std::filesystem;

std::string run(const std::string& program, const std::vector<std::string>& arguments)
{
    std::string output;
    const std::optional<int> code = runAndWait(program, arguments, &output);
    EXPECT_EQ(code, std::optional<int>(0)) << program << " " << (arguments.empty() ? "" : arguments.front());
    return output;
}

void replaceInFile(const fs::path& file, const std::string& from, const std::string& to)
{
    std::string text = readWholeFile(file.string()).value();
    text.replace(text.find(from), from.size(), to);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// From a database folder to a database the program loads: published with the
// project's own script under a throw-away key, served by a real server,
// checked, downloaded, verified and started by the update panel, installed
// by the real installer, and loaded by the next start.
TEST(DatabaseUpdate, ANewDatabaseTravelsFromTheMakerToTheNextStart)
{
    test::TempFolder work;
    // The maker's side: a key, a newer database, the published files.
    const std::string key = (work.path() / "klucz.pem").string();
    run("openssl", {"genpkey", "-algorithm", "ed25519", "-out", key});
    run("openssl", {"pkey", "-in", key, "-pubout", "-outform", "DER", "-out", (work.path() / "klucz.der").string()});
    const std::string der = readWholeFile((work.path() / "klucz.der").string()).value();
    PublicKey trusted{};
    std::copy(der.end() - 32, der.end(), trusted.begin());

    fs::copy(fs::path(ZMK_TEST_DATA_DIR) / "Filtry", work.path() / "nowa", fs::copy_options::recursive);
    replaceInFile(work.path() / "nowa" / "sygn.dll", "mode=A1", "mode=A2");
    std::ofstream(work.path() / "nowa" / "filtr_a1.dat", std::ios::binary | std::ios::app) << "*.nowy-filtr\r\n";
    run("bash", {std::string(ZMK_SOURCE_DIR) + "/tools/make-db-update", "--db", (work.path() / "nowa").string(), "--key",
                 key, "--stub", ZMK_UPDATE_PROGRAM, "--out", (work.path() / "serwer").string(), "--news",
                 "Nowa baza"});

    test::TestHttpServer server;
    const auto published = [&](const char* name) { return readWholeFile((work.path() / "serwer" / name).string()).value(); };
    server.serve("/zamiatek/download/update.dll", {published("update.dll")});
    server.serve("/zamiatek/zmk_update", {published("zmk_update")});
    server.serve("/zamiatek/download/update.sig", {published("update.sig")});

    // The user's side: the shipped database, the server set in the store.
    fs::create_directories(work.path() / "program");
    fs::copy(fs::path(ZMK_TEST_DATA_DIR) / "Filtry", work.path() / "program" / "Filtry", fs::copy_options::recursive);
    std::ofstream(work.path() / "program" / "Filtry" / "filtr_ignoraltyp.dat", std::ios::binary) << "moje*.log\r\n";
    test::RealFilesPlatform platform;
    test::LoopbackNetwork network{platform.nativeHttp()};
    platform.httpClient = &network;
    platform.folders.program = withTrailingSeparator((work.path() / "program").string());
    platform.store.setValue(StoreRoot::CurrentUser, keyPath(StoreKey::Ustawienia), "SerwerAktualizacji", server.address());
    ScriptedDialogs dialogs;
    test::ScriptedFileDialogs fileDialogs;
    test::RecordingView view;
    SearchFormClock clock;
    {
        TSearchForm form(platform, dialogs, fileDialogs, view, clock, {}, trusted);
        form.FormCreate();
        ASSERT_EQ(form.state().database.Sygnatura_WersjaMODE, "A1");
        UpdatePanel& panel = form.updatePanel();
        test::runCheck(panel);
        ASSERT_EQ(panel.state().LabelAktualizacjaInfo.text, "Instalowanie nowej bazy filtrów...");
        ASSERT_EQ(platform.shellCalls.calls.size(), 1u);

        // What the panel asked the system to start, started for real.
        const FakeShell::Call& started = platform.shellCalls.calls[0];
        ASSERT_TRUE(LinuxShell().startProgramIn(started.target, started.arguments, started.workingFolder));
        const std::string signature = (work.path() / "program" / "Filtry" / "sygn.dll").string();
        for (int waited = 0; waited < 200 && readWholeFile(signature).value_or("").find("mode=A2") == std::string::npos;
             ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        panel.installerTimerTimer();
        EXPECT_FALSE(fs::exists(work.path() / "program" / "Filtry" / "zmk_update"));
        form.FormDestroy();
    }

    // The next start loads the new database, and the user's own list is as it was.
    TSearchForm next(platform, dialogs, fileDialogs, view, clock, {}, trusted);
    next.FormCreate();
    EXPECT_EQ(next.state().database.Sygnatura_WersjaMODE, "A2");
    EXPECT_TRUE(next.state().database.statusOk);
    const std::string masks = readWholeFile((work.path() / "program" / "Filtry" / "filtr_a1.dat").string()).value();
    EXPECT_TRUE(masks.ends_with("*.nowy-filtr\r\n"));
    EXPECT_EQ(next.state().ListBoxIgnorujTypy.Items, std::vector<std::string>{"moje*.log"});
}

// An installation killed in the middle of its swap, then zamiatek started
// before zmk_update runs again: the start finishes it before reading the database.
TEST(DatabaseUpdate, TheProgramsStartFinishesAnInstallationCutShort)
{
    test::TempFolder work;
    const fs::path filters = work.path() / "program" / "Filtry";
    fs::create_directories(work.path() / "program");
    fs::copy(fs::path(ZMK_TEST_DATA_DIR) / "Filtry", filters, fs::copy_options::recursive);
    const fs::path staging = filters / "zmk_update.staging-1";
    fs::create_directories(staging / "new");
    fs::create_directories(staging / "old");
    fs::copy_file(filters / "sygn.dll", staging / "old" / "sygn.dll");
    fs::copy_file(filters / "sygn.dll", staging / "new" / "sygn.dll");
    replaceInFile(staging / "new" / "sygn.dll", "mode=A1", "mode=A2");
    std::ofstream(staging / "journal", std::ios::binary) << "zmk_update journal 1\nforward\nreplace sygn.dll\n";

    test::RealFilesPlatform platform;
    platform.folders.program = withTrailingSeparator((work.path() / "program").string());
    ScriptedDialogs dialogs;
    test::ScriptedFileDialogs fileDialogs;
    test::RecordingView view;
    SearchFormClock clock;
    TSearchForm form(platform, dialogs, fileDialogs, view, clock, {});
    form.FormCreate();
    EXPECT_EQ(form.state().database.Sygnatura_WersjaMODE, "A2");
    EXPECT_FALSE(fs::exists(staging));
    form.FormDestroy();
}


// An installer the maker once signed, started by hand in a folder whose
// database is as new or newer: it installs nothing and says why in its log.
TEST(DatabaseUpdate, AnInstallerRefusesADatabaseNoNewerThanTheFolders)
{
    test::TempFolder work;
    const std::string installer = (work.path() / "zmk_update").string();
    run(ZMK_UPDATE_PROGRAM, {"--pack", (fs::path(ZMK_TEST_DATA_DIR) / "Filtry").string(), installer});  // carries A1
    for (const char* installed : {"A1", "A2"}) {
        SCOPED_TRACE(installed);
        const fs::path folder = work.path() / installed;
        fs::copy(fs::path(ZMK_TEST_DATA_DIR) / "Filtry", folder, fs::copy_options::recursive);
        replaceInFile(folder / "sygn.dll", "mode=A1", std::string("mode=") + installed);
        const auto before = test::folderSnapshot(folder);
        const std::optional<int> code =
            runAndWait("bash", {"-c", "cd \"$1\" && exec \"$2\"", "-", folder.string(), installer});
        EXPECT_EQ(code, std::optional<int>(1));
        const std::string log = readWholeFile((folder / "zmk_update.log").string()).value_or("");
        EXPECT_NE(log.find("nie jest nowsza od zainstalowanej"), std::string::npos) << log;
        auto after = test::folderSnapshot(folder);
        after.erase("zmk_update.log");
        EXPECT_EQ(after, before);
    }
}

}  // namespace
}  // namespace zmk
