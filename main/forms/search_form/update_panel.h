#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>

#include "main/filters/filter_database.h"
#include "main/forms/controls.h"
#include "main/update/installer_signature.h"
#include "main/update/signed_release.h"
#include "main/update/update_download.h"
#include "main/update/update_info.h"

namespace zmk {

class Platform;
class UserDialogs;

// The controls of the database update panel PanelUpdate, which lies over the
// tab area of the main window.
struct UpdatePanelState {
    Panel PanelUpdate;
    Label LabelAktualizacjaInfo;  // the database line
    Label Label_Postep;           // the download's progress text
    zmk::ProgressBar ProgressBar{0, 100, false};  // the download in kB; a maximum of 0 while the size is unknown
    Label Label_News;
    Image Image_Update4;  // success beside the database line
    Image Image_Update5;  // success beside the news
    Image Image_Update6;  // failure beside the database line
    Image Image_Update7;  // failure beside the news
    Button Sprawdz_Nowosci;  // "Sprawdź uaktualnienia"
    Button Button7;          // "Zamknij", "Gotowe" once a check has a result
    // The installer had this long to start before its file is deleted.
    Timer installerTimer{false, 4000};
};

std::span<const ControlBinding<UpdatePanelState>> updatePanelControls();

// The update panel: one check of the update server per opening. The
// information file and the installer download on the downloader's thread;
// their ends come back through deliverUpdateEvents() on the window thread,
// which decides, asks and installs. What the trusted key signed decides:
// an update is offered only when the signed version is newer than the
// installed one, and an installer runs only when it is the signed one.
class UpdatePanel {
  public:
    static constexpr const char* kOpenedText = "Kliknij \"Sprawdź uaktualnienia\", aby kontynuować";

    UpdatePanel(Platform& platform, UserDialogs& dialogs, DatabaseStatus& database, std::string filterFolder,
                UpdateWorkView& view, PublicKey trustedKey);

    UpdatePanelState& state() { return m_state; }
    UpdateDownloader& downloader() { return m_downloader; }

    // "Sprawdź uaktualnienia..." and the update prompt of the show sequence.
    // While a check runs, up to the end of its installer's start, it only shows the panel.
    void open();
    void Sprawdz_NowosciClick();
    // "Zamknij" / "Gotowe": hides the panel and resets nothing.
    void Button7Click() { m_state.PanelUpdate.visible = false; }
    void installerTimerTimer();
    // On the window thread, once for each UpdateWorkView::updateEventsWaiting().
    void deliverUpdateEvents();

    // The server's address: the store's setting, or the maker's web host.
    std::string serverAddress() const;

  private:
    enum class Stage { Idle, Information, Installer };

    bool checkRunning() const;
    void informationArrived();
    void decide();
    void downloadInstaller();
    void showProgress(const UpdateEvents::Progress& progress);
    void install();
    void fail();
    void deleteInformation();
    std::string inFilterFolder(const std::string& name) const;
    std::string installerPath() const;

    Platform& m_platform;
    UserDialogs& m_dialogs;
    DatabaseStatus& m_database;
    std::string m_filterFolder;
    PublicKey m_trustedKey;
    UpdatePanelState m_state;
    Stage m_stage = Stage::Idle;
    UpdateInformation m_information;  // of the last check
    // What the server says and what the maker signed, read on the downloader's thread.
    struct Arrived {
        UpdateInformation information;
        std::optional<SignedRelease> release;
    };
    std::shared_ptr<const Arrived> m_arrived;
    std::optional<SignedRelease> m_release;  // of the last check, when its signature held
    UpdateDownloader m_downloader;
};

}  // namespace zmk
