/*
 * Runs one update check as a two-stage sequence kept in m_stage. Sprawdz_NowosciClick starts the
 * information and release downloads, and deliverUpdateEvents takes the downloader's events on the
 * window thread, sending an ended stage to informationArrived or install. informationArrived
 * copies what the download thread parsed, then decide compares the signed version with the
 * installed one and may start downloadInstaller. When that download ends, install starts the
 * installer and arms installerTimer, and installerTimerTimer finishes the panel. checkRunning is
 * true while the downloader is busy or the timer is armed, and it stops open from resetting the
 * panel and the button from starting a second check.
 */
#include "main/forms/search_form/update_panel.h"

#include <array>
#include <algorithm>
#include <filesystem>
#include <limits>

#include "common/file_io.h"
#include "common/paths.h"
#include "common/user_dialogs.h"
#include "settings/settings_access.h"
#include "settings/settings_schema.h"
#include "main/update/update_texts.h"
#include "platform/platform.h"

namespace zmk {

using namespace texts::update;

namespace {

using S = UpdatePanelState;

// Pairs each control's name with the UpdatePanelState member that holds it. updatePanelControls
// returns this table as it stands.
const auto kControls = std::to_array<ControlBinding<S>>({
    {"PanelUpdate", &S::PanelUpdate},
    {"LabelAktualizacjaInfo", &S::LabelAktualizacjaInfo},
    {"Label_Postep", &S::Label_Postep},
    {"ProgressBar", &S::ProgressBar},
    {"Label_News", &S::Label_News},
    {"Image_Update4", &S::Image_Update4},
    {"Image_Update5", &S::Image_Update5},
    {"Image_Update6", &S::Image_Update6},
    {"Image_Update7", &S::Image_Update7},
    {"Sprawdz_Nowosci", &S::Sprawdz_Nowosci},
    {"Button7", &S::Button7},
    {"installerTimer", &S::installerTimer},
});

std::string kilobytes(std::int64_t bytes)
{
    // Integer division rounds down: 1536 bytes give "1" and 1023 give "0".
    return std::to_string(bytes / 1024);
}

// The bar counts whole kB; a length beyond what the bar's int holds is
// counted in coarser steps, the same for its position and its maximum.
void setBar(zmk::ProgressBar& bar, std::int64_t received, std::int64_t total)
{
    // The step doubles until the maximum fits an int. For 3 TiB, 3·2^40 / 1024 = 3221225472
    // exceeds 2147483647, so the step becomes 2048 and the maximum becomes 1610612736.
    std::int64_t step = 1024;
    while (total / step > std::numeric_limits<int>::max()) step *= 2;
    bar.max = static_cast<int>(total / step);
    // received is clamped to total, so a download that reports more than its announced size still
    // leaves position at most max.
    bar.position = static_cast<int>(std::min(received, total) / step);
}

}  // namespace

std::span<const ControlBinding<UpdatePanelState>> updatePanelControls()
{
    return kControls;
}

// The downloader's callback only tells the view that events are waiting. The view is reached
// through that captured reference, so it has to outlive m_downloader.
UpdatePanel::UpdatePanel(Platform& platform, UserDialogs& dialogs, DatabaseStatus& database, std::string filterFolder,
                         UpdateWorkView& view, PublicKey trustedKey)
    : m_platform(platform),
      m_dialogs(dialogs),
      m_database(database),
      m_filterFolder(std::move(filterFolder)),
      m_trustedKey(trustedKey),
      m_downloader(platform.http(), [&view] { view.updateEventsWaiting(); })
{
}

std::string UpdatePanel::serverAddress() const
{
    std::string address = readStoreValue(m_platform.settingsStore(), StoreKey::Ustawienia, update_server::kSetting);
    // The empty test comes before the slashes are stripped. A setting made only of slashes is
    // therefore not replaced by kWebHost and comes back empty.
    if (address.empty())
        address = kWebHost;
    while (!address.empty() && address.back() == '/') address.pop_back();
    return address;
}

std::string UpdatePanel::inFilterFolder(const std::string& name) const
{
    return joinPath(m_filterFolder, name);
}

std::string UpdatePanel::installerPath() const
{
    return inFilterFolder(update_server::kInstallerName);
}

bool UpdatePanel::checkRunning() const
{
    // The timer counts as running, so the panel is not reset between the installer's start and
    // installerTimerTimer.
    return m_downloader.busy() || m_state.installerTimer.enabled;
}

void UpdatePanel::open()
{
    // The panel is shown before the running test, so a reopening during a check still brings it
    // up.
    m_state.PanelUpdate.visible = true;
    // Opened again while a check or its installation runs: the panel shows it, and no second one starts.
    if (checkRunning())
        return;
    // This resets the panel for a fresh check: the button is enabled, every result mark is hidden
    // and the texts are cleared.
    m_state.Sprawdz_Nowosci.enabled = true;
    for (Image* mark : {&m_state.Image_Update4, &m_state.Image_Update5, &m_state.Image_Update6, &m_state.Image_Update7})
        mark->visible = false;
    m_state.LabelAktualizacjaInfo.text = kOpenedText;
    m_state.Label_Postep.text.clear();
    m_state.Label_News.text.clear();
}

void UpdatePanel::Sprawdz_NowosciClick()
{
    // One check an opening: the button comes back when the panel is opened again.
    if (checkRunning())
        return;
    // The button stays disabled after every outcome below until open enables it again.
    m_state.Sprawdz_Nowosci.enabled = false;
    m_state.LabelAktualizacjaInfo.text = kChecking;
    m_state.Label_News.text = kCheckingNews;
    // Without a connection nothing is downloaded, m_stage stays Idle, and the failure marks are
    // shown with the same database status that fail sets.
    if (!m_platform.http().internetConnected()) {
        m_database.Sygnatura_Status = kLoadedOk;
        m_state.LabelAktualizacjaInfo.text = kNoInternet;
        m_state.Image_Update6.visible = true;
        m_state.Image_Update7.visible = true;
        m_state.Label_News.text.clear();
        return;
    }
    // The stage is set before start so that the ended event is routed to informationArrived.
    m_stage = Stage::Information;
    // Read on the downloader's thread: the window thread only takes what it found.
    const std::string information = inFilterFolder(update_server::kInformationFile);
    const std::string release = inFilterFolder(update_server::kReleaseFile);
    // The worker lambda and m_arrived share this object. The worker writes it, and the window
    // thread reads it only after the ended event.
    auto arrived = std::make_shared<Arrived>();
    m_arrived = arrived;
    // The key, the paths and the address are copied into the lambda, so the worker touches no
    // member of the panel.
    const PublicKey key = m_trustedKey;
    const std::string server = serverAddress();
    // Both files download in one run, each capped by its own limit. The callback reads them after
    // the run, and returning nullopt adds no error of its own.
    m_downloader.start({{server + update_server::kInformationPath, information, update_server::kInformationLimit},
                        {server + update_server::kReleasePath, release, update_server::kReleaseLimit}},
                       [information, release, key, arrived](bool) -> std::optional<std::string> {
                           arrived->information = readUpdateInformation(information);
                           // If the release file cannot be read, release stays empty, and decide
                           // then treats the check as Older.
                           if (const auto text = readWholeFile(release))
                               arrived->release = readSignedRelease(*text, key);
                           return std::nullopt;
                       });
}

void UpdatePanel::deleteInformation()
{
    m_platform.fileSystem().deleteFile(inFilterFolder(update_server::kInformationFile));
    m_platform.fileSystem().deleteFile(inFilterFolder(update_server::kReleaseFile));
}

void UpdatePanel::deliverUpdateEvents()
{
    const UpdateEvents events = m_downloader.take();
    // Only the installer download shows progress; the information files do not move the bar.
    if (events.progress && m_stage == Stage::Installer)
        showProgress(*events.progress);
    if (!events.ended)
        return;
    // The stage goes back to Idle before the ending is handled, so decide can set Installer again
    // through downloadInstaller.
    const Stage stage = std::exchange(m_stage, Stage::Idle);
    if (!events.ended->succeeded) {
        // A download that did not come whole is of no use; an installer that failed its check is never kept.
        if (stage == Stage::Installer)
            m_platform.fileSystem().deleteFile(installerPath());
        // A failed information download that is neither a file error nor over its limit is still
        // read, and decide runs on whatever parsed.
        if (stage == Stage::Information && !events.ended->fileError && !events.ended->tooLong) {
            // What arrived is read all the same: a server that sends nothing usable gives no date.
            informationArrived();
            return;
        }
        fail();
        return;
    }
    if (stage == Stage::Information)
        informationArrived();
    else if (stage == Stage::Installer)
        install();
}

void UpdatePanel::informationArrived()
{
    // These copies become the panel's own record of the check, and decide reads m_release from
    // here.
    m_information = m_arrived->information;
    m_release = m_arrived->release;
    m_state.Label_News.text = newsText(m_information);
    m_state.LabelAktualizacjaInfo.text = databaseText(m_information);
    m_state.LabelAktualizacjaInfo.visible = true;
    decide();
}

void UpdatePanel::decide()
{
    // The news-side success mark is shown for every information outcome that reaches decide.
    m_state.Image_Update5.visible = true;
    // update.dll only says what to show: without a version the maker signed, nothing is offered.
    const VersionOrder order =
        m_release ? compareVersions(m_release->mode, m_database.Sygnatura_WersjaMODE) : VersionOrder::Older;
    switch (order) {
        case VersionOrder::Newer:
            if (m_dialogs.messageBox(kQuestion, kQuestionTitle, MessageIcon::Information, MessageButtons::YesNo) ==
                MessageResult::Yes) {
                downloadInstaller();
                return;
            }
            // When the user declines, the success mark goes beside the news, the update is not
            // downloaded, and the downloaded files are deleted.
            m_database.Sygnatura_Status = kLoadedOk;
            m_state.LabelAktualizacjaInfo.text = kDeclined;
            m_state.Label_Postep.text.clear();
            m_state.ProgressBar.visible = false;
            m_state.Image_Update4.visible = false;
            m_state.Image_Update6.visible = true;
            m_state.Button7.caption = kDone;
            deleteInformation();
            return;
        case VersionOrder::Same:
            m_state.ProgressBar.visible = false;
            m_state.Label_Postep.visible = false;
            m_state.Image_Update4.visible = true;
            m_state.LabelAktualizacjaInfo.text = kCurrent;
            m_state.Button7.caption = kDone;
            deleteInformation();
            return;
        case VersionOrder::Older:
            // Nothing is deleted here, and Button7 keeps its caption.
            return;  // the panel keeps the server's data, and update.dll stays
    }
}

void UpdatePanel::downloadInstaller()
{
    m_state.ProgressBar.position = 0;
    m_state.ProgressBar.visible = true;
    m_state.Label_Postep.text.clear();
    m_state.Label_Postep.visible = true;
    m_state.Button7.enabled = false;
    m_state.LabelAktualizacjaInfo.text = kDownloading;
    m_stage = Stage::Installer;
    // The address is the server, the installer folder and the installer name joined with no
    // separator added.
    const std::string address = serverAddress() + update_server::kInstallerFolder + update_server::kInstallerName;
    const std::string installer = installerPath();
    // decide calls this only for Newer, which needs m_release, so dereferencing it here holds.
    const SignedRelease release = *m_release;
    // Checked on the downloader's thread, the installer read a piece at a time:
    // it must be the very installer the signed release names.
    auto check = [installer, release](bool arrived) -> std::optional<std::string> {
        if (!arrived)
            return std::nullopt;
        std::error_code error;
        // Both the size and the digest must match the signed release, and a size that cannot be
        // read also rejects the file. For example, a signed size of 5000000 against a 4999999-byte
        // file returns the message.
        const auto size = std::filesystem::file_size(filesystemPath(installer), error);
        const std::optional<std::string> digest = fileDigest(installer);
        if (error || static_cast<std::int64_t>(size) != release.installerSize || digest != release.installerDigest)
            return "the installer is not the one the signed release names";
        return std::nullopt;
    };
    m_downloader.start(
        {{address, installer, std::min(release.installerSize, update_server::kInstallerLimit)}}, check);
}

void UpdatePanel::showProgress(const UpdateEvents::Progress& progress)
{
    const std::string received = kilobytes(progress.received);
    // With a known total, the bar and the text both use it. Without one, the maximum of 0 leaves
    // only the received count.
    if (progress.total) {
        setBar(m_state.ProgressBar, progress.received, *progress.total);
        m_state.Label_Postep.text = "Pobrano " + received + " kB z " + kilobytes(*progress.total) + " kB";
    } else {
        m_state.ProgressBar.max = 0;  // a size nobody told: the bar only shows that it goes on
        m_state.Label_Postep.text = "Pobrano " + received + " kB";
    }
}

void UpdatePanel::install()
{
    m_state.LabelAktualizacjaInfo.text = kInstalling;
    deleteInformation();
    // A failure to add the execute bit is ignored, and the start is attempted anyway.
    std::error_code ignored;
    std::filesystem::permissions(filesystemPath(installerPath()), std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::add, ignored);
    // Whether it started is not known to the user: the restart text follows all the same.
    m_platform.shell().startProgramIn(installerPath(), {}, withTrailingSeparator(m_filterFolder));
    // While the timer is armed, checkRunning stays true, so open and the button leave the panel as
    // it is.
    m_state.installerTimer.enabled = true;
}

void UpdatePanel::installerTimerTimer()
{
    // The timer is disabled first, so it fires once per installation.
    m_state.installerTimer.enabled = false;
    m_state.LabelAktualizacjaInfo.text = kRestart;
    // The installer has had the timer's interval to start before its file is deleted.
    m_platform.fileSystem().deleteFile(installerPath());
    m_state.Button7.enabled = true;
    m_state.Button7.caption = kDone;
    m_state.Image_Update4.visible = true;
    m_state.Label_Postep.visible = false;
    m_state.ProgressBar.visible = false;
}

void UpdatePanel::fail()
{
    // This is the database status that the no-internet path also sets.
    m_database.Sygnatura_Status = kLoadedOk;
    m_state.LabelAktualizacjaInfo.text = kUpdateServerError;
    m_state.Image_Update6.visible = true;
    m_state.Image_Update7.visible = true;
    m_state.Label_News.text.clear();
    // The panel can be closed again.
    m_state.Button7.enabled = true;
}

}  // namespace zmk
