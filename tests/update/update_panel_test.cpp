/*
 * Drives the update panel end to end against a real temporary filter folder. The web layer answers
 * from a map of URLs to bodies and records each URL asked. Each test sets what the server holds
 * with serveInformation (the update.dll text in code page 1250) and serveRelease (a release text
 * signed by the test's Ed25519 key, plus the installer body). It then runs check and reads the
 * panel's state, the dialogs shown, the files left in the filter folder and the shell calls made.
 * The database's own version is A1, so serving A1 means current and A2 means newer. The panel
 * holds only the signer's public key, so the tests can tell which releases it takes and which it
 * refuses.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <utility>
#include <string>

#include "common/paths.h"
#include "common/text_encoding.h"
#include "main/forms/search_form/update_panel.h"
#include "main/update/update_texts.h"
#include "settings/settings_schema.h"
#include "support/ed25519_signer.h"
#include "support/real_files_platform.h"
#include "update/update_panel_driver.h"
#include "support/temp_folder.h"

namespace zmk {
namespace {

// A tiny shell script used as the installer program; its 17 bytes are what the progress label
// rounds down to 0 kB in the signed-installer test.
const std::string kInstaller = "#!/bin/sh\nexit 0\n";

// The panel over a real filter folder, the server's answers from memory.
class UpdatePanelTest : public ::testing::Test {
  protected:
    // The database signature starts at A1, and every version served below is compared with this
    // value.
    UpdatePanelTest() { database.Sygnatura_WersjaMODE = "A1"; }

    // Each request the panel makes is looked up as kWebHost joined with a path, so answers must be
    // keyed the same way to be found.
    std::string url(const std::string& path) const { return std::string(kWebHost) + path; }
    // Builds an INI-like text with sections vers, sygn and info: mode is the version compared with
    // the database signature, and code and size reappear in the shown text as "2027.01-<mode>" and
    // "1 kB". An empty data makes the panel report a server error, as one case below shows.
    void serveInformation(const std::string& mode, const std::string& data = "2027-01-05")
    {
        // The server keeps the file in code page 1250.
        platform.web.answers[url("/zamiatek/download/update.dll")] = {encodeAnsiText(
            "[vers]\r\nmode=" + mode + "\r\ncode=2027.01\r\nsize=1\r\n[sygn]\r\ndata=" + data +
                "\r\n[info]\r\nnews=Nowości\r\n",
            TextPolicy::Windows1250Preferred)};
    }
    // The maker's signed release of the version and the installer the server gives.
    void serveRelease(const std::string& mode, const std::string& program, std::optional<std::string> installer = {})
    {
        // Keyed at kReleasePath; a later assignment to the same key replaces it, which the
        // signature test relies on.
        platform.web.answers[url(update_server::kReleasePath)] = {signer.signRelease(mode, program)};
        // installer defaults to program, so the served body matches what was signed unless a test
        // passes another one.
        platform.web.answers[url(std::string("/zamiatek/") + update_server::kInstallerName)] = {
            installer.value_or(program)};
    }
    // True when the installer's URL is among the recorded requests, which tells whether the panel
    // went as far as downloading it.
    bool installerAsked() const
    {
        const auto& asked = platform.web.asked;
        return std::find(asked.begin(), asked.end(), url(std::string("/zamiatek/") + update_server::kInstallerName)) !=
               asked.end();
    }
    // Opens the panel, checks, and hands every end of the downloads to the panel.
    void check() { test::runCheck(panel); }
    // Looks in the real temporary folder the panel was given as its filter folder.
    bool inFilters(const std::string& name) { return std::filesystem::exists(filters.path() / name); }
    // Shorthand for the panel's current state, read after each check.
    const UpdatePanelState& s() { return panel.state(); }

    // Declared before panel because members are built in declaration order, and panel takes
    // references to each of these and signer.publicKey().
    test::Ed25519Signer signer;
    test::TempFolder filters;
    test::RealFilesPlatform platform;
    ScriptedDialogs dialogs;
    DatabaseStatus database;
    test::CountingUpdateView view;
    // The filter folder is passed with a trailing separator; the installer's working folder is
    // later compared with that same form.
    UpdatePanel panel{platform, dialogs, database, withTrailingSeparator(filters.path().string()), view,
                      signer.publicKey()};
};

TEST_F(UpdatePanelTest, WithoutAConnectionNothingIsAskedOfTheServer)
{
    // With the connection off the panel must report a connection error without sending a single
    // request, and the database status stays as it was.
    platform.web.connected = false;
    check();
    EXPECT_EQ(s().LabelAktualizacjaInfo.text, "Błąd połączenia z internetem\nSprawdź połączenie sieciowe lub modemowe");
    EXPECT_TRUE(s().Image_Update6.visible && s().Image_Update7.visible);
    EXPECT_TRUE(s().Label_News.text.empty());
    EXPECT_EQ(database.Sygnatura_Status, "Bazy załadowane - OK");
    EXPECT_TRUE(platform.web.asked.empty());
    EXPECT_FALSE(s().Sprawdz_Nowosci.enabled);  // one check an opening
    // Opening again re-enables the check button and resets the info label to kOpenedText.
    panel.open();
    EXPECT_TRUE(s().Sprawdz_Nowosci.enabled);
    EXPECT_EQ(s().LabelAktualizacjaInfo.text, UpdatePanel::kOpenedText);
}

TEST_F(UpdatePanelTest, TheServersVersionDecides)
{
    // The same: the database is current and update.dll goes.
    serveInformation("A1");
    // A1 equals the database signature, so the database counts as current: update.dll is removed
    // and no dialog is shown.
    serveRelease("A1", kInstaller);
    check();
    EXPECT_EQ(s().LabelAktualizacjaInfo.text, "Posiadasz aktualną bazę filtrów");
    EXPECT_TRUE(s().Image_Update4.visible);
    EXPECT_TRUE(s().Image_Update5.visible);
    EXPECT_EQ(s().Button7.caption, "Gotowe");
    EXPECT_FALSE(inFilters("update.dll"));
    EXPECT_TRUE(dialogs.shown.empty());

    // Older as text: the panel shows the server's data and nothing more happens; update.dll stays.
    serveInformation("0");
    // "0" is not newer than A1, so only the server's data is shown and the downloaded update.dll
    // is left in place.
    serveRelease("0", kInstaller);
    check();
    // The version line joins code and mode with a dash, "2027.01-0", and size 1 is shown as "1
    // kB".
    EXPECT_EQ(s().LabelAktualizacjaInfo.text, "Data bazy:      2027-01-05\nWersja bazy:   2027.01-0\nRozmiar:         1 kB");
    // The news text from the info section gets two line breaks after it.
    EXPECT_EQ(s().Label_News.text, "Nowości\n\n");
    EXPECT_TRUE(inFilters("update.dll"));
    EXPECT_TRUE(dialogs.shown.empty());

    // No date: the server sent nothing usable, and nothing is offered.
    serveInformation("", "");
    // An empty date marks the answer as unusable, and the panel reports a server error instead of
    // comparing versions.
    serveRelease("", kInstaller);
    check();
    EXPECT_EQ(s().LabelAktualizacjaInfo.text, "Błąd połączenia z serwerem");
    EXPECT_TRUE(dialogs.shown.empty());

    // A server without the file at all reads the same way.
    platform.web.answers.clear();
    // With no answers at all the request for update.dll fails, and the panel gives the same server
    // error.
    check();
    EXPECT_EQ(s().LabelAktualizacjaInfo.text, "Błąd połączenia z serwerem");
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(UpdatePanelTest, ANewerDatabaseIsOfferedAndDeclining)
{
    serveInformation("A2");
    serveRelease("A2", kInstaller);
    // The one offer dialog is answered No; the panel then cancels, leaves neither update.dll nor
    // update.sig behind and starts nothing.
    dialogs.answers.push_back(MessageResult::No);
    check();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "Jest nowa wersja bazy !\n\nCzy chcesz ją pobrać ?");
    // The trailing spaces are part of the expected title.
    EXPECT_EQ(dialogs.shown[0].title, "Aktualizacja bazy        ");
    EXPECT_EQ(dialogs.shown[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(s().LabelAktualizacjaInfo.text, "Anulowano aktualizację... !");
    EXPECT_TRUE(s().Image_Update6.visible);
    EXPECT_FALSE(s().Image_Update4.visible);
    EXPECT_EQ(s().Button7.caption, "Gotowe");
    EXPECT_EQ(database.Sygnatura_Status, "Bazy załadowane - OK");
    EXPECT_FALSE(inFilters("update.dll"));
    EXPECT_FALSE(inFilters("update.sig"));
    EXPECT_TRUE(platform.shellCalls.calls.empty());
}

TEST_F(UpdatePanelTest, ASignedInstallerIsStartedInTheFilterFolderAndDeletedAfterItsTime)
{
    serveInformation("A2");
    serveRelease("A2", kInstaller);
    // No dialog answer is queued here, and the test expects the offer to go ahead and the
    // installer to start.
    check();
    EXPECT_EQ(s().LabelAktualizacjaInfo.text, "Instalowanie nowej bazy filtrów...");
    ASSERT_EQ(platform.shellCalls.calls.size(), 1u);
    const FakeShell::Call& started = platform.shellCalls.calls[0];
    // The installer is started by its full path inside the filter folder, with no arguments and
    // with the filter folder as its working folder.
    EXPECT_EQ(started.target, joinPath(filters.path().string(), update_server::kInstallerName));
    EXPECT_TRUE(started.arguments.empty());
    EXPECT_EQ(started.workingFolder, withTrailingSeparator(filters.path().string()));
    EXPECT_FALSE(inFilters("update.dll"));
    EXPECT_FALSE(inFilters("update.sig"));
    // 17 bytes is less than one kilobyte, so both counts show 0 kB.
    EXPECT_EQ(s().Label_Postep.text, "Pobrano 0 kB z 0 kB");  // 17 bytes
    EXPECT_FALSE(s().Button7.enabled);  // while the installer starts
    // The timer gives the installer 4000 ms before cleanup; the test calls the handler directly
    // instead of waiting.
    ASSERT_TRUE(s().installerTimer.enabled);
    EXPECT_EQ(s().installerTimer.intervalMs, 4000);

    // The handler deletes the installer, re-enables and relabels the close button, hides the
    // progress display and tells the user to restart.
    panel.installerTimerTimer();
    EXPECT_EQ(s().LabelAktualizacjaInfo.text,
              "Aby można było korzystać z nowej bazy,\nwymagane jest ponowne uruchomienie Zamiatka.");
    EXPECT_FALSE(inFilters(update_server::kInstallerName));
    EXPECT_TRUE(s().Button7.enabled);
    EXPECT_EQ(s().Button7.caption, "Gotowe");
    EXPECT_TRUE(s().Image_Update4.visible);
    EXPECT_FALSE(s().Label_Postep.visible);
    EXPECT_FALSE(s().ProgressBar.visible);
}

TEST_F(UpdatePanelTest, AnInstallerOtherThanTheSignedReleaseNamesIsDeletedAndNeverStarted)
{
    serveInformation("A2");
    // Each case serves the signed release of kInstaller but a different installer body, one with a
    // trailing space and one missing its first byte, so the download never matches what was
    // signed.
    const std::pair<const char*, std::string> cases[] = {
        {"a changed program", kInstaller + " "},
        {"a shorter program", kInstaller.substr(1)},
    };
    for (const auto& [what, installer] : cases) {
        SCOPED_TRACE(what);
        // The third argument replaces only the installer body; the release still names kInstaller.
        serveRelease("A2", kInstaller, installer);
        check();
        // A mismatch reads as an update-server error: the downloaded installer is deleted and no
        // shell call is made.
        EXPECT_EQ(s().LabelAktualizacjaInfo.text, "Błąd połączenia z serwerem aktualizacji");
        EXPECT_TRUE(s().Image_Update6.visible && s().Image_Update7.visible);
        EXPECT_TRUE(s().Label_News.text.empty());
        EXPECT_TRUE(s().Button7.enabled);  // the panel can be closed
        EXPECT_FALSE(inFilters(update_server::kInstallerName));
        EXPECT_TRUE(platform.shellCalls.calls.empty());
    }
}

// update.dll says what to show; without a release the trusted key signed, nothing is offered.
TEST_F(UpdatePanelTest, WithoutTheKeysSignedReleaseNothingIsOffered)
{
    serveInformation("A2");
    // One correctly signed release, then altered three ways below.
    const std::string release = signer.signRelease("A2", kInstaller);
    std::string changedVersion = release;
    // Replaces the 7 characters "mode=A2" with "mode=A3", so the text no longer matches what was
    // signed.
    changedVersion.replace(changedVersion.find("mode=A2"), 7, "mode=A3");
    std::string changedSignature = release;
    // Sets the character two from the end to '1' if it is '0' and to '0' otherwise, so it always
    // changes.
    changedSignature[changedSignature.size() - 2] = changedSignature[changedSignature.size() - 2] == '0' ? '1' : '0';
    // This signer has its own key, which the panel was never given.
    test::Ed25519Signer stranger;
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"another key's release", stranger.signRelease("A2", kInstaller)},
        {"a changed version", changedVersion},
        {"a changed signature", changedSignature},
        {"no release", std::nullopt},
    };
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        // serveRelease restores the good installer first; the release entry is then overwritten or
        // erased for this case.
        serveRelease("A2", kInstaller);
        if (text)
            platform.web.answers[url(update_server::kReleasePath)] = {*text};
        else
            platform.web.answers.erase(url(update_server::kReleasePath));
        // Cleared so that installerAsked sees only this check's requests.
        platform.web.asked.clear();
        check();
        // Without a valid release the panel still shows update.dll's data with version A2, but it
        // offers nothing and never requests the installer.
        EXPECT_EQ(s().LabelAktualizacjaInfo.text,
                  "Data bazy:      2027-01-05\nWersja bazy:   2027.01-A2\nRozmiar:         1 kB");
        EXPECT_TRUE(dialogs.shown.empty());
        EXPECT_FALSE(installerAsked());
        EXPECT_TRUE(platform.shellCalls.calls.empty());
    }
}

TEST_F(UpdatePanelTest, TheProgressCountsWholeKilobytesOfTheAnnouncedSize)
{
    serveInformation("A2");
    // 2,500,000 bytes / 1024 = 2441.4, so whole kilobytes give 2441 for both counts and for the
    // bar's max and position.
    serveRelease("A2", std::string(2'500'000, 'x'));
    check();
    EXPECT_EQ(s().Label_Postep.text, "Pobrano 2441 kB z 2441 kB");
    EXPECT_EQ(s().ProgressBar.max, 2441);
    EXPECT_EQ(s().ProgressBar.position, 2441);

    // Without a Content-Length the download is taken all the same; the text counts what came.
    panel.installerTimerTimer();  // the first check has ended
    // Only the installer's answer loses its length; update.dll and the release still carry theirs.
    platform.web.answers[url(std::string("/zamiatek/") + update_server::kInstallerName)].withLength = false;
    check();
    EXPECT_EQ(s().Label_Postep.text, "Pobrano 2441 kB");
    EXPECT_EQ(s().ProgressBar.max, 0);
}

TEST_F(UpdatePanelTest, TheServersAddressIsASettingWithTheMakersHostByDefault)
{
    EXPECT_EQ(panel.serverAddress(), kWebHost);
    // The address is read from the current user's Ustawienia key, under the kSetting value.
    platform.store.setValue(StoreRoot::CurrentUser, keyPath(StoreKey::Ustawienia), update_server::kSetting,
                        "http://127.0.0.1:8080/");
    // The trailing slash of the stored address is not kept in the value returned.
    EXPECT_EQ(panel.serverAddress(), "http://127.0.0.1:8080");
}

}  // namespace
}  // namespace zmk
