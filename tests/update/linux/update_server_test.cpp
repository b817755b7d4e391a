#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <algorithm>
#include <filesystem>
#include <future>
#include <memory>
#include <thread>
#include <string>

#include "common/paths.h"
#include "main/forms/search_form/update_panel.h"
#include "platform/linux/curl_http_client.h"
#include "settings/settings_schema.h"
#include "support/ed25519_signer.h"
#include "support/real_files_platform.h"
#include "update/update_panel_driver.h"
#include "support/temp_folder.h"
#include "support/test_http_server.h"

namespace zmk {
namespace {

using Answer = test::TestHttpServer::Answer;

// The update panel against a real HTTP server on 127.0.0.1, through libcurl.
class UpdateServerTest : public ::testing::Test {
  protected:
    UpdateServerTest()
    {
        platform.store.setValue(StoreRoot::CurrentUser, keyPath(StoreKey::Ustawienia), update_server::kSetting,
                                server.address());
        database.Sygnatura_WersjaMODE = "A1";
    }

    void serveInformation(const std::string& mode, const std::string& data = "2027-01-05")
    {
        server.serve("/zamiatek/download/update.dll",
                     {"[vers]\r\nmode=" + mode + "\r\ncode=2027.01\r\nsize=3\r\n[sygn]\r\ndata=" + data + "\r\n"});
    }
    // The installer the server gives, and the maker's signed release of the version and program.
    void serveInstaller(Answer installer, const std::string& mode, const std::string& program)
    {
        server.serve(std::string("/zamiatek/") + update_server::kInstallerName, installer);
        server.serve(update_server::kReleasePath, {signer.signRelease(mode, program)});
    }
    bool installerAsked() const
    {
        const std::vector<std::string> asked = server.requests();
        return std::find(asked.begin(), asked.end(), std::string("/zamiatek/") + update_server::kInstallerName) !=
               asked.end();
    }
    void check() { test::runCheck(panel); }
    bool inFilters(const std::string& name) { return std::filesystem::exists(filters.path() / name); }
    const UpdatePanelState& s() { return panel.state(); }

    test::TestHttpServer server;
    test::Ed25519Signer signer;
    test::TempFolder filters;
    test::RealFilesPlatform platform;
    test::LoopbackNetwork network{platform.nativeHttp()};
    HttpClient* wired = platform.httpClient = &network;  // before the panel takes the platform's client
    ScriptedDialogs dialogs;
    DatabaseStatus database;
    test::CountingUpdateView view;
    UpdatePanel panel{platform, dialogs, database, withTrailingSeparator(filters.path().string()), view,
                      signer.publicKey()};
};

TEST(LinuxConnection, ADefaultRouteThroughAnInterfaceOtherThanTheLoopbackCounts)
{
    const std::string heading = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
    EXPECT_TRUE(hasDefaultRoute(heading + "eth0\t00000000\t0102A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"));
    EXPECT_FALSE(hasDefaultRoute(heading + "eth0\t0002A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n"));
    EXPECT_FALSE(hasDefaultRoute(heading + "lo\t00000000\t00000000\t0001\t0\t0\t0\t00000000\t0\t0\t0\n"));
    EXPECT_FALSE(hasDefaultRoute(""));
}

TEST_F(UpdateServerTest, TheInformationFileIsAPlainGetUnderTheAgentsName)
{
    serveInformation("A1");
    serveInstaller({""}, "A1", "");
    check();
    EXPECT_EQ(s().LabelAktualizacjaInfo.text, "Posiadasz aktualną bazę filtrów");
    ASSERT_EQ(server.requests(), (std::vector<std::string>{"/zamiatek/download/update.dll", "/zamiatek/download/update.sig"}));
    EXPECT_EQ(server.agents().front(), "Fast Download");
}

TEST_F(UpdateServerTest, EachAnswerOfTheServerEndsTheCheckAsItShould)
{
    struct Case {
        const char* what;
        std::string mode;
        std::string data;
        std::optional<MessageResult> answer;  // to the question, when one is asked
        const char* text;
        bool informationKept;
    };
    const Case cases[] = {
        {"equal", "A1", "2027-01-05", std::nullopt, "Posiadasz aktualną bazę filtrów", false},
        {"older as text", "10", "2027-01-05", std::nullopt,
         "Data bazy:      2027-01-05\nWersja bazy:   2027.01-10\nRozmiar:         3 kB", true},
        {"no data", "", "", std::nullopt, "Błąd połączenia z serwerem", true},
        {"declined", "A2", "2027-01-05", MessageResult::No, "Anulowano aktualizację... !", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.shown.clear();
        if (c.answer) dialogs.answers.push_back(*c.answer);
        serveInformation(c.mode, c.data);
        serveInstaller({""}, c.mode, "");
        check();
        EXPECT_EQ(s().LabelAktualizacjaInfo.text, c.text);
        EXPECT_EQ(dialogs.shown.size(), c.answer ? 1u : 0u);
        EXPECT_EQ(inFilters("update.dll"), c.informationKept);
    }
}

TEST_F(UpdateServerTest, ASignedInstallerArrivesWholeAndStartsAsAProgram)
{
    serveInformation("A2");
    const std::string program = "#!/bin/sh\nexit 0\n" + std::string(5000, '#');
    serveInstaller({program}, "A2", program);
    check();
    ASSERT_EQ(platform.shellCalls.calls.size(), 1u);
    EXPECT_EQ(s().Label_Postep.text, "Pobrano 4 kB z 4 kB");
    struct stat status{};
    ASSERT_EQ(::stat(platform.shellCalls.calls[0].target.c_str(), &status), 0);
    EXPECT_NE(status.st_mode & S_IXUSR, 0u);
    EXPECT_FALSE(inFilters(update_server::kReleaseFile));
}

TEST_F(UpdateServerTest, BrokenAndUnsignedDownloadsEndWithTheServerErrorAndLeaveNoInstaller)
{
    const std::string program(300'000, 'z');
    struct Case {
        const char* what;
        Answer installer;
    };
    // The answers are built one by one: GCC 12 takes a brace-built one for uninitialised at -O3.
    Answer broken{program};
    broken.breakAfter = 100'000;
    Answer missing{""};
    missing.status = 404;
    const Case cases[] = {
        {"the connection breaks in the middle", broken},
        {"another program than the signed one", Answer{program.substr(1) + "x"}},
        {"the installer is not there", missing},
    };
    serveInformation("A2");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        serveInstaller(c.installer, "A2", program);
        check();
        EXPECT_EQ(s().LabelAktualizacjaInfo.text, "Błąd połączenia z serwerem aktualizacji");
        EXPECT_TRUE(s().Image_Update6.visible && s().Image_Update7.visible);
        EXPECT_TRUE(s().Button7.enabled);
        EXPECT_FALSE(inFilters(update_server::kInstallerName));
        EXPECT_TRUE(platform.shellCalls.calls.empty());
    }
}

TEST_F(UpdateServerTest, AnInstallerWithoutContentLengthIsTakenAndCountedAsItComes)
{
    serveInformation("A2");
    const std::string program = "#!/bin/sh\nexit 0\n" + std::string(3000, '#');
    serveInstaller({program, 200, false}, "A2", program);
    check();
    EXPECT_EQ(platform.shellCalls.calls.size(), 1u);
    EXPECT_EQ(s().Label_Postep.text, "Pobrano 2 kB");
}

// A server on the network answers with a made-up update.dll beside a release
// the maker really signed: the signed version decides, whatever update.dll claims.
TEST_F(UpdateServerTest, TheSignedVersionDecidesWhatUpdateDllClaims)
{
    const std::string program = "#!/bin/sh\nexit 0\n";
    struct Case {
        const char* what;
        std::string claimed;  // by update.dll
        std::string signed_;  // by the release
        bool offered;
    };
    const Case cases[] = {
        {"an old signed installer replayed as newer", "A9", "A0", false},
        {"the installed one replayed as newer", "A9", "A1", false},
        {"a newer database claimed equal", "A1", "A2", true},
        {"a newer database claimed older", "0", "A2", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.shown.clear();
        platform.shellCalls.calls.clear();
        serveInformation(c.claimed);
        serveInstaller({program}, c.signed_, program);
        const std::size_t asked = server.requests().size();
        check();
        EXPECT_EQ(dialogs.shown.size(), c.offered ? 1u : 0u);
        EXPECT_EQ(platform.shellCalls.calls.size(), c.offered ? 1u : 0u);
        const std::vector<std::string> requests = server.requests();
        EXPECT_EQ(requests.size() - asked, c.offered ? 3u : 2u);  // update.dll, update.sig and the installer
        if (s().installerTimer.enabled)
            panel.installerTimerTimer();
    }
}

// "Sprawdź uaktualnienia..." clicked again while the check downloads or
// installs: the panel stays as it is, and no second check or question starts.
TEST_F(UpdateServerTest, NoSecondCheckStartsWhileOneRuns)
{
    serveInformation("A2");
    const std::string program = "#!/bin/sh\nexit 0\n";
    serveInstaller({program}, "A2", program);
    const auto openAndCheckAgain = [&] {
        const UpdatePanelState before = s();
        const std::size_t asked = server.requests().size();
        panel.open();
        panel.Sprawdz_NowosciClick();
        EXPECT_EQ(server.requests().size(), asked);
        EXPECT_EQ(s().LabelAktualizacjaInfo.text, before.LabelAktualizacjaInfo.text);
        EXPECT_FALSE(s().Sprawdz_Nowosci.enabled);
        EXPECT_EQ(s().Button7.enabled, before.Button7.enabled);
    };
    panel.open();
    panel.Sprawdz_NowosciClick();
    openAndCheckAgain();  // while update.dll downloads
    panel.downloader().waitForEnd();
    panel.deliverUpdateEvents();  // the question, answered: the installer downloads
    ASSERT_EQ(dialogs.shown.size(), 1u);
    openAndCheckAgain();
    panel.downloader().waitForEnd();
    panel.deliverUpdateEvents();  // the installer starts
    ASSERT_EQ(s().LabelAktualizacjaInfo.text, "Instalowanie nowej bazy filtrów...");
    openAndCheckAgain();
    EXPECT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(platform.shellCalls.calls.size(), 1u);

    panel.installerTimerTimer();
    EXPECT_EQ(s().LabelAktualizacjaInfo.text,
              "Aby można było korzystać z nowej bazy,\nwymagane jest ponowne uruchomienie Zamiatka.");
    panel.open();  // once it has ended, a new opening begins anew
    EXPECT_TRUE(s().Sprawdz_Nowosci.enabled);
}

// What a server on the network can send to wear the program down: each answer
// is cut off at its file's limit, nothing of it is kept, and the server is
// stopped far short of what it would send.
TEST_F(UpdateServerTest, AnswersBeyondTheirLimitsAreCutOffAndNothingOfThemIsKept)
{
    const std::string piece(64 * 1024, 'x');
    Answer huge{piece};
    huge.repeat = 400 * 16;  // 400 MiB, announced
    Answer endless{piece};
    endless.repeat = 4 * 1024;  // 256 MiB, as good as endless, no length given
    endless.withLength = false;
    Answer claimed{piece};
    claimed.claimedLength = 99'999'999'999'999;
    struct Case {
        const char* what;
        bool installer;  // the installer, after the question; otherwise update.dll
        Answer answer;
    };
    const Case cases[] = {
        {"a 400 MB update.dll", false, huge},
        {"an endless update.dll", false, endless},
        {"a 400 MB installer", true, huge},
        {"an endless installer", true, endless},
        {"an installer of 99999999999999 bytes", true, claimed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::uint64_t sentBefore = server.bodyBytesSent();
        if (c.installer) {
            serveInformation("A2");
            serveInstaller(c.answer, "A2", std::string(update_server::kInstallerLimit + 1, 'p'));
        } else {
            server.serve("/zamiatek/download/update.dll", c.answer);
            serveInstaller({""}, "A2", "");
        }
        check();
        EXPECT_EQ(s().LabelAktualizacjaInfo.text, "Błąd połączenia z serwerem aktualizacji");
        EXPECT_TRUE(s().Image_Update6.visible && s().Image_Update7.visible);
        EXPECT_FALSE(inFilters(update_server::kInformationFile) && !c.installer);
        EXPECT_FALSE(inFilters(update_server::kInstallerName));
        EXPECT_TRUE(platform.shellCalls.calls.empty());
        // Whatever the kernel's buffers took beyond the limit, the rest was never sent.
        const auto limit = c.installer ? update_server::kInstallerLimit : update_server::kInformationLimit;
        EXPECT_LT(server.bodyBytesSent() - sentBefore, static_cast<std::uint64_t>(limit) + (16u << 20));
        EXPECT_EQ(s().Label_Postep.text.find("97656249999"), std::string::npos);
    }
}

// The program ends while the server holds the installer back: the download
// stops at once, not when the network gives up.
TEST_F(UpdateServerTest, EndingTheProgramStopsADownloadThatWaitsForTheServer)
{
    serveInformation("A2");
    Answer stalled{std::string(8000, 'z')};
    stalled.stallAfter = 2000;
    serveInstaller(stalled, "A2", std::string(8000, 'z'));
    auto stalledPanel = std::make_unique<UpdatePanel>(platform, dialogs, database,
                                                      withTrailingSeparator(filters.path().string()), view,
                                                      signer.publicKey());
    dialogs.answers.push_back(MessageResult::Yes);
    stalledPanel->open();
    stalledPanel->Sprawdz_NowosciClick();
    stalledPanel->downloader().waitForEnd();
    stalledPanel->deliverUpdateEvents();  // the question, answered: the installer download starts
    ASSERT_TRUE(stalledPanel->downloader().busy());
    while (server.bodyBytesSent() < 2000) std::this_thread::sleep_for(std::chrono::milliseconds(10));

    auto ended = std::async(std::launch::async, [&] { stalledPanel.reset(); });
    // Far below the minute after which the network would have given up by itself.
    EXPECT_EQ(ended.wait_for(std::chrono::seconds(15)), std::future_status::ready);
}

}  // namespace
}  // namespace zmk
