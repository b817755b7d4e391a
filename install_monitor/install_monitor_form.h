#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "install_monitor/folder_walk.h"
#include "install_monitor/snapshot.h"
#include "install_monitor/snapshot_compare.h"
#include "install_monitor/snapshot_worker.h"
#include "install_monitor/watched_folders.h"
#include "main/forms/controls.h"

namespace zmk {
class FileDialogs;
class Platform;
class UserDialogs;
}  // namespace zmk

namespace zmk::install_monitor {

// What the controls of the installation monitor's window hold, under their own names.
struct InstallMonitorState {
    // The watched folders.
    ListBox ListBoxFoldery;
    Button ButtonDodajFolder;
    Button ButtonUsunFolder{false};
    Button ButtonDomyslne;
    // The two steps and the work.
    Button ButtonZapiszStan;
    Button ButtonPorownaj;
    Button ButtonPrzerwij{false, false};
    ProgressBar ProgressBarPraca{0, 0, false};  // no maximum: busy
    Label LabelPostep;
    Label LabelStan;
    Label LabelUwagi;
    // The result lists with their captions.
    Label LabelDodane, LabelZmienione, LabelUsuniete;
    ListBox ListBoxDodane, ListBoxZmienione, ListBoxUsuniete;
    Button ButtonZapiszListe{false};
    Button ButtonOtworzFolder{false};
    Button ButtonZamknij;
};

std::span<const ControlBinding<InstallMonitorState>> installMonitorControls();

// What the logic asks of its window.
class InstallMonitorView {
  public:
    virtual ~InstallMonitorView() = default;
    // Any thread: the worker has news; the window calls deliverWorkNews() on its own thread.
    virtual void workNewsWaiting() = 0;
    virtual void endProgram() = 0;
    // The files the window's toolkit keeps for itself (the state of its
    // dialogs), which the snapshots leave out with the programs' own settings.
    virtual std::vector<std::string> toolkitFiles() const = 0;
};

enum class ResultList { Added, Changed, Removed };

// The installation monitor zmk_inst: a snapshot of the watched folders before
// an installation, the difference after it, and the added files as a list
// file for the cleaner.
class InstallMonitorForm {
  public:
    InstallMonitorForm(Platform& platform, UserDialogs& dialogs, FileDialogs& fileDialogs,
                       InstallMonitorView& view, EnvironmentLookup environment = systemEnvironment());
    ~InstallMonitorForm();

    InstallMonitorState& state() { return m_state; }
    // The store file of the snapshot.
    std::string snapshotFile() const;
    const std::vector<std::string>& watchedFolders() const { return m_folders; }
    const Difference& difference() const { return m_difference; }
    bool busy() const { return m_worker.busy(); }

    // Loads the stored snapshot before the window shows.
    void FormCreate();

    void ButtonDodajFolderClick();
    void ButtonUsunFolderClick();
    void ButtonDomyslneClick();
    void ListBoxFolderyClick();
    void ButtonZapiszStanClick();
    void ButtonPorownajClick();
    void ButtonPrzerwijClick();
    void ButtonZapiszListeClick();
    void ButtonOtworzFolderClick();
    void ButtonZamknijClick();
    // The user made an entry of a result list current.
    void ResultListClick(ResultList list);
    // Closing the window: a running walk is stopped; nothing is stored.
    void FormClose();

    // On the window thread, after workNewsWaiting().
    void deliverWorkNews();

  private:
    enum class Job { None, Snapshot, Compare };

    void showFolders();
    void showStoredSnapshot();
    void showDifference();
    void setBusy(bool busy);
    void startSnapshot();
    void snapshotEnded(WorkOutcome& outcome);
    void compareEnded(WorkOutcome& outcome);
    std::vector<std::string> existingFolders(const std::vector<std::string>& folders,
                                             std::vector<std::string>& missing);
    WalkExclusions walkExclusions() const;
    std::string unreadableNote(const std::vector<std::string>& folders) const;
    std::string takenText(std::int64_t takenAt) const;
    void warn(const std::string& text);

    Platform& m_platform;
    UserDialogs& m_dialogs;
    FileDialogs& m_fileDialogs;
    InstallMonitorView& m_view;
    EnvironmentLookup m_environment;
    InstallMonitorState m_state;
    std::vector<std::string> m_folders;
    StoreState m_store = StoreState::Missing;
    std::shared_ptr<const Snapshot> m_snapshot;
    Difference m_difference;
    ResultList m_currentList = ResultList::Added;
    Job m_job = Job::None;
    bool m_ended = false;
    SnapshotWorker m_worker;  // last: joined before the rest goes
};

}  // namespace zmk::install_monitor
