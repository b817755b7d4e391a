/*
 * Drives the installation monitor window. It keeps the watched folders, the stored snapshot and
 * the last difference, and the show helpers copy them into the control values of
 * InstallMonitorState. Taking a snapshot or comparing walks only the folders that exist, on
 * SnapshotWorker's thread. Each lambda gets copies of what it needs, so the worker never touches
 * the form's fields. News comes back through deliverWorkNews on the window thread, which ends the
 * job and passes the outcome to snapshotEnded or compareEnded. FormCreate has to run first, and a
 * comparison needs a loaded snapshot.
 */
#include "install_monitor/install_monitor_form.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <initializer_list>

#include "common/date_time.h"
#include "common/list_file.h"
#include "common/locale_formats.h"
#include "common/paths.h"
#include "common/size_text.h"
#include "common/user_dialogs.h"
#include "install_monitor/install_monitor_texts.h"
#include "main/forms/file_dialogs.h"
#include "platform/platform.h"

namespace zmk::install_monitor {
namespace {

namespace t = texts::install_monitor;
using S = InstallMonitorState;

// Pairs each control name with its member of InstallMonitorState; the 20 entries match the
// struct's 20 members, one each.
const auto kControls = std::to_array<ControlBinding<S>>({
    {"ListBoxFoldery", &S::ListBoxFoldery},
    {"ButtonDodajFolder", &S::ButtonDodajFolder},
    {"ButtonUsunFolder", &S::ButtonUsunFolder},
    {"ButtonDomyslne", &S::ButtonDomyslne},
    {"ButtonZapiszStan", &S::ButtonZapiszStan},
    {"ButtonPorownaj", &S::ButtonPorownaj},
    {"ButtonPrzerwij", &S::ButtonPrzerwij},
    {"ProgressBarPraca", &S::ProgressBarPraca},
    {"LabelPostep", &S::LabelPostep},
    {"LabelStan", &S::LabelStan},
    {"LabelUwagi", &S::LabelUwagi},
    {"LabelDodane", &S::LabelDodane},
    {"LabelZmienione", &S::LabelZmienione},
    {"LabelUsuniete", &S::LabelUsuniete},
    {"ListBoxDodane", &S::ListBoxDodane},
    {"ListBoxZmienione", &S::ListBoxZmienione},
    {"ListBoxUsuniete", &S::ListBoxUsuniete},
    {"ButtonZapiszListe", &S::ButtonZapiszListe},
    {"ButtonOtworzFolder", &S::ButtonOtworzFolder},
    {"ButtonZamknij", &S::ButtonZamknij},
});

// snapshotFile() joins these under the user data folder, and walkExclusions() keeps that folder
// out of every walk.
constexpr const char* kStoreFolder = "zmk_inst";
constexpr const char* kStoreFile = "stan.txt";
// The lists as the cleaner's list reading expects them.
constexpr const char* kListExtension = ".zff";

// The text with %1, %2, ... replaced by the values.
std::string fill(std::string_view text, std::initializer_list<std::string> values)
{
    // Placeholders are a single digit, %1 to %9. A %N with no value, or a % not followed by 1-9,
    // is copied unchanged: fill("a %1 b %2", {"x"}) gives "a x b %2".
    std::string filled;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            // %1 maps to values[0], so a digit past the count of values falls through to the plain
            // copy below.
            const auto index = static_cast<std::size_t>(text[i + 1] - '1');
            if (index < values.size()) {
                filled += *(values.begin() + index);
                ++i;
                continue;
            }
        }
        filled += text[i];
    }
    return filled;
}

// Joins with ", " and adds no separator before the first folder; {"A", "B"} gives "A, B", and an
// empty vector gives "".
std::string joined(const std::vector<std::string>& folders)
{
    std::string text;
    for (const std::string& folder : folders)
        text += (text.empty() ? "" : ", ") + folder;
    return text;
}

// Two overloads, so that int64 times and size_t counts both reach to_string without a cast at each
// caller.
std::string number(std::int64_t value)
{
    return std::to_string(value);
}

std::string number(std::size_t value)
{
    return std::to_string(value);
}

// Only the name is folded to lower case, A-Z, before it is compared with the lower-case extension,
// so "x.ZFF" matches and "x.zf" does not.
bool endsWithListExtension(const std::string& name)
{
    constexpr std::string_view extension = kListExtension;
    // A name shorter than the extension cannot match, and this check also keeps name.end() minus
    // the size from going before name.begin().
    if (name.size() < extension.size())
        return false;
    return std::equal(
        extension.begin(), extension.end(), name.end() - static_cast<std::ptrdiff_t>(extension.size()),
        [](char a, char b) { return a == (b >= 'A' && b <= 'Z' ? static_cast<char>(b - 'A' + 'a') : b); });
}

}  // namespace

std::span<const ControlBinding<InstallMonitorState>> installMonitorControls()
{
    return kControls;
}

// The worker's callback captures the view by reference and may run on another thread; it only
// signals, so the view must stay alive as long as the worker can call it.
InstallMonitorForm::InstallMonitorForm(Platform& platform, UserDialogs& dialogs, FileDialogs& fileDialogs,
                                       InstallMonitorView& view, EnvironmentLookup environment)
    : m_platform(platform),
      m_dialogs(dialogs),
      m_fileDialogs(fileDialogs),
      m_view(view),
      m_environment(std::move(environment)),
      m_worker([&view] { view.workNewsWaiting(); })
{
    // The result captions show zero counts before any comparison has run.
    m_state.LabelDodane.text = fill(t::kAdded, {"0"});
    m_state.LabelZmienione.text = fill(t::kChanged, {"0"});
    m_state.LabelUsuniete.text = fill(t::kRemoved, {"0"});
}

InstallMonitorForm::~InstallMonitorForm() = default;

std::string InstallMonitorForm::snapshotFile() const
{
    return joinPath(joinPath(m_platform.systemFolders().userDataFolder(), kStoreFolder), kStoreFile);
}

WalkExclusions InstallMonitorForm::walkExclusions() const
{
    // The snapshot's own folder, the data of all of Zamiatek's programs, their settings and the
    // toolkit's own files: they change as the programs work (this one too, between its two
    // snapshots), and are no installation's leftovers.
    WalkExclusions excluded{.folders = {parentFolder(snapshotFile())}, .files = m_platform.settingsStore().ownFiles()};
    // An empty user data folder is not added, so no empty path enters the exclusions.
    const std::string userData = m_platform.systemFolders().userDataFolder();
    if (!userData.empty())
        excluded.folders.push_back(userData);
    // toolkitFiles() returns by value, so each name is moved into the exclusions rather than
    // copied.
    for (std::string& file : m_view.toolkitFiles()) excluded.files.push_back(std::move(file));
    return excluded;
}

void InstallMonitorForm::FormCreate()
{
    // A loaded snapshot also restores its own roots as the watched folders, so the list shows what
    // was recorded; Missing or Damaged falls back to the default folders.
    const StoredSnapshot stored = loadSnapshot(m_platform.fileSystem(), snapshotFile());
    m_store = stored.state;
    if (m_store == StoreState::Loaded) {
        m_snapshot = std::make_shared<const Snapshot>(stored.snapshot);
        m_folders = m_snapshot->roots;
    } else {
        m_folders = defaultWatchedFolders(m_platform.systemFolders(), m_environment);
    }
    // The labels are refreshed only after m_store, m_snapshot and m_folders are set, because each
    // show helper reads them.
    showFolders();
    showStoredSnapshot();
    showDifference();
    // If the user answers No, the store stays Damaged, and ButtonPorownajClick refuses to compare
    // until a new snapshot is taken.
    if (m_store == StoreState::Damaged &&
        m_dialogs.messageBox(fill(t::kDamagedAtStart, {snapshotFile()}), t::kTitle, MessageIcon::Warning,
                             MessageButtons::YesNo) == MessageResult::Yes)
        startSnapshot();
}

void InstallMonitorForm::showFolders()
{
    // Folders that do not exist stay listed, with a suffix, because startSnapshot skips them and
    // reports them rather than dropping them from the list.
    ListBox& list = m_state.ListBoxFoldery;
    list.Items.clear();
    for (const std::string& folder : m_folders)
        list.Items.push_back(m_platform.fileSystem().folderExists(folder) ? folder
                                                                          : folder + t::kMissingSuffix);
    // Clamps a selection left past the end after a removal: with 3 items and ItemIndex 3 it
    // becomes 2, and with 0 items it becomes -1.
    if (list.ItemIndex >= static_cast<int>(list.Items.size()))
        list.ItemIndex = static_cast<int>(list.Items.size()) - 1;
    m_state.ButtonUsunFolder.enabled = !busy() && list.ItemIndex >= 0;
}

// takenAt is in seconds since the epoch, as startSnapshot stores it. If localTimeOf yields
// nothing, the raw number of seconds is shown instead of a date.
std::string InstallMonitorForm::takenText(std::int64_t takenAt) const
{
    const LocaleFormats formats = m_platform.locale().localeFormats();
    const auto local = localTimeOf(std::chrono::system_clock::time_point(std::chrono::seconds(takenAt)));
    if (!local)
        return number(takenAt);
    return formatShortDate(*local, formats) + " " + formatLongTime(*local, formats);
}

void InstallMonitorForm::showStoredSnapshot()
{
    switch (m_store) {
        case StoreState::Missing: m_state.LabelStan.text = t::kNoSnapshot; break;
        case StoreState::Damaged:
            m_state.LabelStan.text = fill(t::kSnapshotDamagedInfo, {snapshotFile()});
            break;
        case StoreState::Loaded:
            m_state.LabelStan.text =
                fill(t::kSnapshotInfo, {takenText(m_snapshot->takenAt), number(m_snapshot->files.size()),
                                        number(m_snapshot->folderCount)});
            break;
    }
    // Red is kept only for a damaged store; every other state resets the colour.
    m_state.LabelStan.colour = m_store == StoreState::Damaged ? TextColour::Red : TextColour::Default;
}

void InstallMonitorForm::showDifference()
{
    const LocaleFormats formats = m_platform.locale().localeFormats();
    // Each row reads "path   (size)", with the size in kilobytes formatted by the locale.
    const auto row = [](const std::string& path, const std::string& size) {
        return path + "   (" + size + ")";
    };
    // Every rebuilt list drops its selection, because the old index would point at a different
    // entry.
    const auto rows = [&](const std::vector<SnapshotEntry>& files, ListBox& list) {
        list.Items.clear();
        list.Items.reserve(files.size());
        for (const SnapshotEntry& file : files)
            list.Items.push_back(row(file.path, kilobyteText(file.size, formats)));
        list.ItemIndex = -1;
    };
    rows(m_difference.added, m_state.ListBoxDodane);
    rows(m_difference.removed, m_state.ListBoxUsuniete);
    ListBox& changed = m_state.ListBoxZmienione;
    changed.Items.clear();
    changed.Items.reserve(m_difference.changed.size());
    for (const ChangedFile& file : m_difference.changed) {
        const std::string before = kilobyteText(file.sizeBefore, formats);
        const std::string after = kilobyteText(file.sizeAfter, formats);
        // A change is shown as "before → after" only when the kilobyte texts differ; a few bytes
        // that round to the same text show a single size.
        changed.Items.push_back(row(file.path, before == after ? after : before + " → " + after));
    }
    changed.ItemIndex = -1;
    m_state.LabelDodane.text = fill(t::kAdded, {number(m_difference.added.size())});
    m_state.LabelZmienione.text = fill(t::kChanged, {number(m_difference.changed.size())});
    m_state.LabelUsuniete.text = fill(t::kRemoved, {number(m_difference.removed.size())});
    // Saving the list needs at least one added file; ButtonOtworzFolder waits for ResultListClick,
    // since no entry is current after the rebuild.
    m_state.ButtonZapiszListe.enabled = !busy() && !m_difference.added.empty();
    m_state.ButtonOtworzFolder.enabled = false;
}

void InstallMonitorForm::setBusy(bool working)
{
    S& s = m_state;
    // These four commands start or change work, so they are off while a walk runs.
    for (Button* button : {&s.ButtonDodajFolder, &s.ButtonDomyslne, &s.ButtonZapiszStan, &s.ButtonPorownaj})
        button->enabled = !working;
    // Remove folder and save list keep their own conditions when work ends, rather than being
    // switched on unconditionally.
    s.ButtonUsunFolder.enabled = !working && s.ListBoxFoldery.ItemIndex >= 0;
    s.ButtonZapiszListe.enabled = !working && !m_difference.added.empty();
    s.ButtonOtworzFolder.enabled = false;
    s.ButtonPrzerwij.enabled = working;
    s.ButtonPrzerwij.visible = working;
    s.ProgressBarPraca.visible = working;
}

void InstallMonitorForm::warn(const std::string& text)
{
    m_dialogs.messageBox(text, t::kTitle, MessageIcon::Warning, MessageButtons::Ok);
}

void InstallMonitorForm::ButtonDodajFolderClick()
{
    std::optional<std::string> chosen = m_fileDialogs.chooseFolder(t::kChooseFolderTitle);
    if (!chosen || chosen->empty())
        return;
    // Duplicates are found with pathsEqual, not plain string equality, and are refused with a
    // warning.
    if (std::any_of(m_folders.begin(), m_folders.end(),
                    [&](const std::string& f) { return pathsEqual(f, *chosen); })) {
        warn(t::kFolderAlreadyListed);
        return;
    }
    m_folders.push_back(*chosen);
    showFolders();
    // The new folder becomes selected, which is why the remove button is enabled right after.
    m_state.ListBoxFoldery.ItemIndex = static_cast<int>(m_folders.size()) - 1;
    m_state.ButtonUsunFolder.enabled = true;
}

void InstallMonitorForm::ButtonUsunFolderClick()
{
    const int index = m_state.ListBoxFoldery.ItemIndex;
    // Guards against a click arriving while busy, and against an index left out of range of
    // m_folders.
    if (busy() || index < 0 || index >= static_cast<int>(m_folders.size()))
        return;
    m_folders.erase(m_folders.begin() + index);
    showFolders();
}

void InstallMonitorForm::ButtonDomyslneClick()
{
    m_folders = defaultWatchedFolders(m_platform.systemFolders(), m_environment);
    // The selection is cleared before showFolders, so the remove button ends up disabled.
    m_state.ListBoxFoldery.ItemIndex = -1;
    showFolders();
}

void InstallMonitorForm::ListBoxFolderyClick()
{
    m_state.ButtonUsunFolder.enabled = !busy() && m_state.ListBoxFoldery.ItemIndex >= 0;
}

std::vector<std::string> InstallMonitorForm::existingFolders(const std::vector<std::string>& folders,
                                                             std::vector<std::string>& missing)
{
    std::vector<std::string> existing;
    for (const std::string& folder : folders)
        (m_platform.fileSystem().folderExists(folder) ? existing : missing).push_back(folder);
    return existing;
}

void InstallMonitorForm::ButtonZapiszStanClick()
{
    if (busy())
        return;
    if (m_folders.empty()) {
        warn(t::kNoFolders);
        return;
    }
    // A stored snapshot is replaced only when the user says so.
    if (m_store == StoreState::Loaded &&
        m_dialogs.messageBox(fill(t::kReplaceSnapshot, {takenText(m_snapshot->takenAt)}), t::kTitle,
                             MessageIcon::Question, MessageButtons::YesNo) != MessageResult::Yes)
        return;
    // A damaged store gets its own warning before it is overwritten; Missing goes straight to the
    // walk.
    if (m_store == StoreState::Damaged &&
        m_dialogs.messageBox(fill(t::kReplaceDamaged, {snapshotFile()}), t::kTitle, MessageIcon::Warning,
                             MessageButtons::YesNo) != MessageResult::Yes)
        return;
    startSnapshot();
}

void InstallMonitorForm::startSnapshot()
{
    const std::string file = snapshotFile();
    // The store folder is created before any walk, so a failure here leaves the state and the
    // stored snapshot untouched.
    if (!m_platform.fileSystem().createFolders(parentFolder(file))) {
        m_dialogs.messageBox(fill(t::kCannotCreateFolder, {parentFolder(file)}), kErrorTitle,
                             MessageIcon::Error, MessageButtons::Ok);
        return;
    }
    std::vector<std::string> missing;
    // Only existing folders are walked, but snapshot.roots records every chosen folder, so a later
    // comparison also tries the ones missing now.
    const std::vector<std::string> roots = existingFolders(m_folders, missing);
    m_state.LabelUwagi.text = missing.empty() ? std::string{} : fill(t::kSkippedFolders, {joined(missing)});
    // m_job is set before the worker starts, because deliverWorkNews reads it to pick the progress
    // text and the ending.
    m_job = Job::Snapshot;
    setBusy(true);
    // %2, the current folder, stays empty until the first progress report names one.
    m_state.LabelPostep.text = fill(t::kSnapshotProgress, {"0", ""});
    m_worker.start([roots, chosen = m_folders, excluded = walkExclusions(), file](
                       std::stop_token stop, const WalkProgress& progress) {
        WorkOutcome outcome;
        outcome.walk = walkFolders(roots, excluded, stop, progress);
        // A stopped walk returns with no snapshot and nothing stored, and snapshotEnded then
        // reports the cancel.
        if (outcome.walk.stopped)
            return outcome;
        Snapshot snapshot;
        snapshot.takenAt = std::chrono::duration_cast<std::chrono::seconds>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count();
        snapshot.roots = chosen;
        snapshot.failedFolders = outcome.walk.failedFolders;
        snapshot.folderCount = outcome.walk.folderCount;
        snapshot.files = std::move(outcome.walk.files);
        // Storing happens on the worker thread; outcome.stored tells snapshotEnded whether to
        // adopt the new snapshot.
        outcome.stored = storeSnapshot(file, snapshot);
        outcome.snapshot = std::move(snapshot);
        return outcome;
    });
}

void InstallMonitorForm::ButtonPorownajClick()
{
    if (busy())
        return;
    // A damaged store is refused before a missing one is checked, each with its own message.
    if (m_store == StoreState::Damaged) {
        warn(t::kCannotCompareDamaged);
        return;
    }
    if (m_store == StoreState::Missing || m_snapshot == nullptr) {
        m_dialogs.messageBox(t::kSnapshotFirst, t::kTitle, MessageIcon::Information, MessageButtons::Ok);
        return;
    }
    // The folders of the snapshot, whatever the list shows now: only they can be compared. One that was
    // missing then and is there now holds what an installation made.
    std::vector<std::string> missing;
    const std::vector<std::string> roots = existingFolders(m_snapshot->roots, missing);
    m_state.LabelUwagi.text = missing.empty() ? std::string{} : fill(t::kSkippedFolders, {joined(missing)});
    m_job = Job::Compare;
    setBusy(true);
    m_state.LabelPostep.text = fill(t::kCompareProgress, {"0", ""});
    // before is a copy of the shared pointer, so the snapshot stays alive for the worker whatever
    // happens to m_snapshot.
    m_worker.start([roots, excluded = walkExclusions(), before = m_snapshot](std::stop_token stop,
                                                                              const WalkProgress& progress) {
        WorkOutcome outcome;
        outcome.walk = walkFolders(roots, excluded, stop, progress);
        if (outcome.walk.stopped)
            return outcome;
        // The failed folders of both walks are joined and passed to compareFiles.
        std::vector<std::string> unreadable = before->failedFolders;
        unreadable.insert(unreadable.end(), outcome.walk.failedFolders.begin(),
                          outcome.walk.failedFolders.end());
        outcome.difference = compareFiles(before->files, outcome.walk.files, unreadable);
        // Only the difference is needed afterwards, so the walked file list is freed;
        // failedFolders stays for compareEnded.
        outcome.walk.files.clear();
        outcome.walk.files.shrink_to_fit();
        return outcome;
    });
}

void InstallMonitorForm::ButtonPrzerwijClick()
{
    // Asks the running job to stop; the lambdas see this through their stop_token, and a stopped
    // walk yields no result.
    m_worker.cancel();
}

void InstallMonitorForm::deliverWorkNews()
{
    SnapshotWorker::News news = m_worker.take();
    // Progress is shown only when the same news carries no outcome. For example, 120 files in
    // folder X shows the progress text with 120 and X.
    if (news.progress && !news.outcome) {
        const char* format = m_job == Job::Snapshot ? t::kSnapshotProgress : t::kCompareProgress;
        m_state.LabelPostep.text = fill(format, {number(news.progress->files), news.progress->folder});
    }
    if (!news.outcome)
        return;
    // The job is read before it is cleared, and setBusy(false) runs even after FormClose; only the
    // result handling is skipped once the form has ended.
    const Job job = m_job;
    m_job = Job::None;
    setBusy(false);
    if (m_ended)
        return;
    if (job == Job::Snapshot)
        snapshotEnded(*news.outcome);
    else
        compareEnded(*news.outcome);
}

// Lists at most 20 folders, each on its own line. With 25 folders, %1 is 25 and the list has 20
// lines followed by "...".
std::string InstallMonitorForm::unreadableNote(const std::vector<std::string>& folders) const
{
    std::string listed;
    for (std::size_t i = 0; i < folders.size() && i < 20; ++i)
        listed += "\n" + folders[i];
    if (folders.size() > 20)
        listed += "\n...";
    return fill(t::kUnreadableWarning, {number(folders.size()), listed});
}

void InstallMonitorForm::snapshotEnded(WorkOutcome& outcome)
{
    // A cancelled snapshot leaves m_snapshot and m_store as they were.
    if (outcome.walk.stopped || !outcome.snapshot) {
        m_state.LabelPostep.text = t::kCancelled;
        return;
    }
    // When storing fails, the earlier snapshot stays loaded, matching the text of
    // kCannotWriteSnapshot.
    if (!outcome.stored) {
        m_state.LabelPostep.text.clear();
        m_dialogs.messageBox(fill(t::kCannotWriteSnapshot, {snapshotFile()}), kErrorTitle, MessageIcon::Error,
                             MessageButtons::Ok);
        return;
    }
    m_snapshot = std::make_shared<const Snapshot>(std::move(*outcome.snapshot));
    m_store = StoreState::Loaded;
    // The old difference belonged to the previous snapshot, so it is cleared along with the lists
    // that show it.
    m_difference = {};
    showStoredSnapshot();
    showDifference();
    m_state.LabelPostep.text =
        fill(t::kSnapshotDone, {number(m_snapshot->files.size()), number(m_snapshot->folderCount)});
    // Unreadable folders are added after any skipped-folder note already set in startSnapshot.
    if (!m_snapshot->failedFolders.empty()) {
        m_state.LabelUwagi.text += (m_state.LabelUwagi.text.empty() ? "" : "\n") +
                                   fill(t::kUnreadableFolders, {number(m_snapshot->failedFolders.size()),
                                                                m_snapshot->failedFolders.front()});
        warn(unreadableNote(m_snapshot->failedFolders));
    }
}

void InstallMonitorForm::compareEnded(WorkOutcome& outcome)
{
    if (outcome.walk.stopped || !outcome.difference) {
        m_state.LabelPostep.text = t::kCompareCancelled;
        return;
    }
    m_difference = std::move(*outcome.difference);
    showDifference();
    m_state.LabelPostep.text = fill(t::kCompareDone, {takenText(m_snapshot->takenAt)});
    // Rebuilds the joined list of unreadable folders for the notice; only walk.files was emptied
    // on the worker, so failedFolders is still there.
    std::vector<std::string> unreadable = m_snapshot->failedFolders;
    unreadable.insert(unreadable.end(), outcome.walk.failedFolders.begin(), outcome.walk.failedFolders.end());
    if (!unreadable.empty()) {
        m_state.LabelUwagi.text +=
            (m_state.LabelUwagi.text.empty() ? "" : "\n") +
            fill(t::kUnreadableFolders, {number(unreadable.size()), unreadable.front()});
        warn(unreadableNote(unreadable));
    }
}

void InstallMonitorForm::ButtonZapiszListeClick()
{
    if (m_difference.added.empty()) {
        warn(t::kNothingAdded);
        return;
    }
    std::optional<std::string> chosen =
        m_fileDialogs.saveFile({t::kSaveListTitle, t::kListFilter, t::kListFileName});
    if (!chosen || chosen->empty())
        return;
    std::string file = *chosen;
    // Adds ".zff" when the name lacks it: "dodane" becomes "dodane.zff", while "a.ZFF" is kept as
    // it is.
    if (!endsWithListExtension(file))
        file += kListExtension;
    // A list holds one path a line: a name with a line break in it cannot stand there.
    std::vector<std::string> paths;
    paths.reserve(m_difference.added.size());
    // Paths that fail fitsOnOneListLine are counted instead of written, and the message reports
    // how many were left out.
    std::size_t leftOut = 0;
    for (const SnapshotEntry& added : m_difference.added) {
        if (!fitsOnOneListLine(added.path))
            ++leftOut;
        else
            paths.push_back(added.path);
    }
    if (!writeListFile(file, paths)) {
        m_dialogs.messageBox(fill(t::kCannotWriteList, {file}), kErrorTitle, MessageIcon::Error,
                             MessageButtons::Ok);
        return;
    }
    // The count shown is the number of paths actually written, not the size of the added list.
    std::string text = fill(t::kListSaved, {number(paths.size()), file});
    if (leftOut > 0)
        text += fill(t::kListLeftOut, {number(leftOut)});
    m_dialogs.messageBox(text, t::kTitle, MessageIcon::Information, MessageButtons::Ok);
}

// Remembers which list was clicked last; ButtonOtworzFolderClick reads its selection.
void InstallMonitorForm::ResultListClick(ResultList list)
{
    m_currentList = list;
    const ListBox& shown = list == ResultList::Added     ? m_state.ListBoxDodane
                           : list == ResultList::Changed ? m_state.ListBoxZmienione
                                                         : m_state.ListBoxUsuniete;
    m_state.ButtonOtworzFolder.enabled = shown.ItemIndex >= 0;
}

void InstallMonitorForm::ButtonOtworzFolderClick()
{
    // Checks the index against the difference itself, so an index out of range gives an empty path
    // and a warning.
    const auto pick = [](const auto& entries, int index) -> std::string {
        return index >= 0 && static_cast<std::size_t>(index) < entries.size()
                   ? entries[static_cast<std::size_t>(index)].path
                   : std::string{};
    };
    std::string path;
    switch (m_currentList) {
        case ResultList::Added: path = pick(m_difference.added, m_state.ListBoxDodane.ItemIndex); break;
        case ResultList::Changed:
            path = pick(m_difference.changed, m_state.ListBoxZmienione.ItemIndex);
            break;
        case ResultList::Removed: path = pick(m_difference.removed, m_state.ListBoxUsuniete.ItemIndex); break;
    }
    if (path.empty()) {
        warn(t::kChooseEntry);
        return;
    }
    // A removed file's folder may be gone too: the nearest one that is there opens.
    std::string folder = parentFolder(path);
    // Climbs while the folder is missing: if only a/b is gone for a/b/f.txt, a opens. The loop
    // stops when parentFolder returns its input or gives "".
    while (!folder.empty() && !m_platform.fileSystem().folderExists(folder)) {
        const std::string up = parentFolder(folder);
        if (up == folder)
            break;
        folder = up;
    }
    // The error names the file's own folder, even when a higher folder was the one tried.
    if (folder.empty() || !m_platform.shell().openDocument(folder))
        m_dialogs.messageBox(fill(t::kCannotOpenFolder, {parentFolder(path)}), kErrorTitle,
                             MessageIcon::Error, MessageButtons::Ok);
}

void InstallMonitorForm::ButtonZamknijClick()
{
    // FormClose runs first, so the worker is cancelled and any late outcome is ignored before the
    // view ends the program.
    FormClose();
    m_view.endProgram();
}

void InstallMonitorForm::FormClose()
{
    // m_ended is set before the cancel, so an outcome that still arrives skips snapshotEnded and
    // compareEnded.
    m_ended = true;
    m_worker.cancel();
}

}  // namespace zmk::install_monitor
