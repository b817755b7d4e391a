#include "main/forms/search_form/scan_run.h"

#include <algorithm>
#include <utility>
#include <climits>
#include <ctime>
#include <unordered_map>

#include "common/date_time.h"
#include "common/list_file.h"
#include "common/paths.h"
#include "main/results/risk_level.h"
#include "settings/settings_access.h"
#include "settings/settings_schema.h"
#include "settings/settings_statistics.h"
#include "common/size_text.h"
#include "common/user_dialogs.h"
#include "main/filters/filter_database.h"
#include "main/forms/search_form/search_form_texts.h"
#include "main/forms/search_form/search_form_view.h"
#include "main/forms/search_form/status_line.h"
#include "main/scan/auto_ignore_rule.h"
#include "main/scan/scan_options.h"
#include "platform/platform.h"

namespace zmk {

using namespace texts;

namespace {

constexpr const char* kStartSound = "start.wav";
constexpr const char* kDoneSound = "gotowe.wav";

int clampToInt(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

std::string twoDigits(int value)
{
    return (value < 10 ? "0" : "") + std::to_string(value);
}

}  // namespace

ScanRun::ScanRun(SearchFormState& state, Platform& platform, UserDialogs& dialogs, SearchFormClock& clock,
                 SearchFormView& view, ScanEndSteps& endSteps)
    : m_state(state), m_platform(platform), m_dialogs(dialogs), m_clock(clock), m_view(view), m_endSteps(endSteps)
{
}

void ScanRun::startScanAt(const std::string& root)
{
    m_state.SkanujDysk.text = root;
    RozpocznijSkanowanieClick();
}

void ScanRun::RozpocznijSkanowanieClick()
{
    if (m_scanning || !m_state.RozpocznijSkanowanie.visible)
        return;
    m_scanning = true;
    m_paused = false;
    m_displaysStale = false;
    m_lastRefresh.reset();
    m_formats = m_platform.locale().localeFormats();
    SearchFormState& s = m_state;

    play(kStartSound);
    s.ProgressBar_ListaWynikow.max = 100;
    s.ProgressBar_ListaWynikow.position = 0;
    s.Label48.text = countText(0);
    s.Label53.text = countText(0);
    s.Label57.text = "0 KB";
    s.infoFaderRunning = false;
    s.animationPlaying = true;
    s.ListBoxRozmiar.clear();
    s.work.scanSizeTotal = 0;
    s.ListBoxDodajPodejrzane = 0;
    s.ListBoxLiczbaZnalez.Items.clear();
    s.Label11.text = kFound;
    s.Label12.text = kScanning;

    const std::tm started = localTimeOf(m_clock.now()).value_or(std::tm{});
    const std::string date = formatShortDate(started, m_formats);
    const std::string time = formatLongTime(started, m_formats);
    s.settings.Label22 = date + ", " + time;

    // No number in LabelProgres: the gauge does not step and jumps to 100 at the end.
    const long long step = parseStoredNumber(s.maskList.LabelProgres).value_or(0);
    s.Timer1.intervalMs = clampToInt(std::max(step, 0LL));
    s.Timer1.enabled = s.Timer1.intervalMs > 0;  // a timer of no interval would tick without a pause
    s.Timer2.enabled = true;
    s.Label27.visible = true;

    s.RozpocznijSkanowanie.enabled = false;
    s.btnStop.enabled = true;
    hideAlerts(m_state);
    s.StatusSkanowania = {"", s.StatusSkanowania.colour, true};
    s.StatusGotowe = {"", s.StatusGotowe.colour, false};

    TEasyFileSearch walker = configuredWalker();
    countScanAndStampIt(date + " " + time);
    m_walk.start(std::move(walker), [this] { m_view.walkBatchWaiting(); });
}

TEasyFileSearch ScanRun::configuredWalker() const
{
    TEasyFileSearch walker;
    walker.RootPath = m_state.SkanujDysk.text;
    walker.FileNames = m_state.maskList.ListBoxFiltry;
    walker.SearchOptions = walkerOptionsFrom(m_state.settings);
    walker.FilterKind = {};
    walker.ExcludedFiles = m_state.ListBoxIgnorujTypy.Items;
    walker.OwnedFiles = m_platform.systemOwnedFiles();
    return walker;
}

// Liczba is only shown here; the exit writes the count back. A missing or
// non-numeric count starts from 0. A refused write of Data goes unreported.
void ScanRun::countScanAndStampIt(const std::string& startedAt)
{
    SettingsStore& store = m_platform.settingsStore();
    long long scans = parseStoredNumber(readStoreValue(store, StoreKey::Skanowan, "Liczba")).value_or(0);
    if (scans < LLONG_MAX)
        ++scans;
    m_state.settings.Label16 = std::to_string(scans);
    writeStatistics(store, scanStartStatistics(startedAt));
}

void ScanRun::deliverWalkBatch()
{
    if (!m_scanning || m_paused)
        return;
    const bool takesNow = m_pending.found.empty() && m_pendingFrom == 0;
    if (takesNow)
        m_pending = m_walk.take();
    // A big pile goes in turns, so the window paints and answers between them.
    const std::size_t end = std::min(m_pending.found.size(), m_pendingFrom + kFilesPerDelivery);
    for (; m_pendingFrom < end; ++m_pendingFrom)
        SkanerFileFound(m_pending.found[m_pendingFrom]);
    if (m_pendingFrom < m_pending.found.size()) {
        refreshDisplaysIfDue();
        m_view.walkBatchWaiting();
        return;
    }
    m_pending.found.clear();
    m_pendingFrom = 0;
    BackgroundWalk::Batch batch = std::exchange(m_pending, {});
    const bool finished = batch.finished;
    processBatch(std::move(batch));
    // The walk calls once when its pile fills again; a turn that took nothing
    // may have answered that call, so what came meanwhile gets a turn of its own.
    if (!takesNow && !finished)
        m_view.walkBatchWaiting();
}

void ScanRun::runToEnd()
{
    if (!m_scanning)
        return;
    // What a delivery left for its next turn comes first.
    for (; m_pendingFrom < m_pending.found.size(); ++m_pendingFrom)
        SkanerFileFound(m_pending.found[m_pendingFrom]);
    m_pending = {};
    m_pendingFrom = 0;
    processBatch(m_walk.finish());
}

void ScanRun::processBatch(BackgroundWalk::Batch batch)
{
    for (const TFileInformations& found : batch.found)
        SkanerFileFound(found);
    // Only the last folder of a batch can still be seen.
    if (!batch.folders.empty())
        SkanerChangeFolder(batch.folders.back());
    if (!batch.finished) {
        refreshDisplaysIfDue();
        return;
    }
    if (m_displaysStale)
        refreshDisplays();
    SkanerStatistics(batch.statistics);
    if (!batch.complete)
        errorBranch(batch.failedFolders);
    endOfScan();
}

void ScanRun::SkanerFileFound(const TFileInformations& FileFound)
{
    const std::string path = FileFound.fullPath();
    // The file as the walk listed it a moment ago: looking it up again by its
    // full path would cost a second lookup of every found file.
    std::optional<std::int64_t> size;
    std::optional<SeenFile> seen;
    if (!FileFound.isFolder()) {
        size = FileFound.Size;
        seen = FileFound.Seen;
    }

    if (!autoIgnored(path, size) && !m_state.ListBox_ListaWynikow.contains(path))
        m_state.ListBox_ListaWynikow.add(path, seen);
    if (size) {
        m_state.ListBoxRozmiar.push_back(*size);
        m_state.work.scanSizeTotal += *size;
    }

    if (m_state.settings.checked(OptionBox::CheckBoxSpeed))
        return;
    m_displaysStale = true;
    refreshDisplaysIfDue();
    // A file that carries no attribute has nothing to reset.
    if (m_state.settings.checked(OptionBox::CheckBox103) && (FileFound.Attr & ~faNormal) != 0)
        m_platform.fileSystem().setAttributes(path, faNormal);
}

// A file larger than the threshold goes to the path ignore list instead of the
// result list (counted once, when it is new there).
bool ScanRun::autoIgnored(const std::string& path, const std::optional<std::int64_t>& size)
{
    if (!size || !autoIgnoreRuleOf(m_state.settings).ignores(*size))
        return false;
    if (!m_state.ListaIgnorowania.contains(path)) {
        m_state.ListaIgnorowania.add(path);
        ++m_state.ListBoxDodajPodejrzane;
        m_state.Label53.text = countText(static_cast<std::int64_t>(m_state.ListBoxDodajPodejrzane));
    }
    return true;
}

void ScanRun::SkanerChangeFolder(const std::string& NewPath)
{
    m_state.StatusSkanowania.text = kSearchingIn + NewPath;
}

void ScanRun::SkanerStatistics(const TStatistics& Stats)
{
    m_state.Label50.text = countText(Stats.FilesFound);
}

void ScanRun::refreshDisplaysIfDue()
{
    if (!m_displaysStale)
        return;
    const auto now = m_clock.now();
    if (!m_lastRefresh || now - *m_lastRefresh >= kDisplayRefreshInterval || now < *m_lastRefresh)
        refreshDisplays();
}

// What every found file shows when speed mode is off.
void ScanRun::refreshDisplays()
{
    SearchFormState& s = m_state;
    s.EditKBznalezion.text = std::to_string(s.work.scanSizeTotal);
    s.Label50.text = countText(static_cast<std::int64_t>(s.ListBox_ListaWynikow.size()));
    s.Label12.text = kScanning;
    s.Label11.text = kFound;
    s.Label57.text = kilobyteText(s.work.scanSizeTotal, m_formats);
    s.ListBox_ListaWynikow.ItemIndex = static_cast<int>(s.ListBox_ListaWynikow.size()) - 1;
    m_displaysStale = false;
    m_lastRefresh = m_clock.now();
}

// The walk could not read some folders. It went on past them; the panel names
// the first and says how many there were.
void ScanRun::errorBranch(const std::vector<std::string>& failedFolders)
{
    SearchFormState& s = m_state;
    s.infoFaderRunning = false;
    s.Timer1.enabled = false;
    s.Timer2.enabled = false;
    hideAlerts(m_state);
    s.animationPlaying = false;
    s.ProgressBar_ListaWynikow.position = s.ProgressBar_ListaWynikow.max;
    play(kAlertSound);
    s.LabelErrorPath.text = failedFolders.empty() ? s.StatusSkanowania.text : kSearchingIn + failedFolders.front();
    s.LabelErrorCount.text =
        kUnreadableCount + std::to_string(std::max<std::size_t>(failedFolders.size(), 1));
    s.Label12.text = kScanErrors;
    s.PanelError.visible = true;
}

void ScanRun::endOfScan()
{
    SearchFormState& s = m_state;
    s.infoFaderRunning = false;
    s.EditKBznalezion.text = std::to_string(s.work.scanSizeTotal);
    s.Label57.text = kilobyteText(s.work.scanSizeTotal, m_formats);
    Button15Click();
    const auto found = static_cast<std::int64_t>(s.ListBox_ListaWynikow.size());
    s.Label50.text = countText(found);
    s.ListBoxLiczbaZnalez.Items.push_back(std::to_string(found));

    s.Timer1.enabled = false;
    s.Timer2.enabled = false;
    s.RozpocznijSkanowanie.enabled = true;
    s.btnStop.enabled = false;
    m_scanning = false;

    s.StatusGotowe.text.clear();
    hideAlerts(m_state);
    s.StatusSkanowania = {"", s.StatusSkanowania.colour, false};
    s.StatusGotowe = {"", s.StatusGotowe.colour, true};
    s.animationPlaying = false;
    s.ProgressBar_ListaWynikow.position = s.ProgressBar_ListaWynikow.max;

    saveIgnoreList();
    play(kDoneSound);
    s.Label12.text = kScanDone;
    s.trayHint = kTrayHint;
    m_endSteps.scanEnded();
}

// The auto-ignore rule may have added to the list. A refused write goes
// unreported: the list stays in memory and the next change saves it again.
void ScanRun::saveIgnoreList()
{
    const std::string path = joinPath(filterFolder(m_platform.systemFolders()), kPathIgnoreFile);
    writeListFile(path, m_state.ListaIgnorowania.paths());
}

void ScanRun::Button15Click()
{
    PathList& results = m_state.ListBox_ListaWynikow;
    const std::size_t before = results.size();
    if (!m_state.ListaIgnorowania.empty()) {
        // Each ignore-list entry takes out at most one equal result entry. The
        // others keep what the scan saw of each file.
        std::unordered_map<std::string, std::size_t> ignored;
        for (const PathList::Entry& entry : m_state.ListaIgnorowania.entries())
            ++ignored[pathComparisonKey(entry.path)];
        results.removeIf([&ignored](const PathList::Entry& entry) {
            const auto it = ignored.find(pathComparisonKey(entry.path));
            if (it == ignored.end() || it->second == 0)
                return false;
            --it->second;
            return true;
        });
    }
    // The pass refills the list: marks, selection and the current entry do not survive it.
    results.dropMarks();
    m_state.Label48.text = countText(static_cast<std::int64_t>(before - results.size()));
    m_state.Label50.text = countText(static_cast<std::int64_t>(results.size()));
}

void ScanRun::Timer1Timer()
{
    if (m_state.Timer1.intervalMs <= 0)
        return;
    m_state.ProgressBar_ListaWynikow.position = std::min(m_state.ProgressBar_ListaWynikow.position + 1, m_state.ProgressBar_ListaWynikow.max);
}

void ScanRun::Timer2Timer()
{
    SearchFormState& s = m_state;
    if (++s.work.clockSeconds >= 60) {
        s.work.clockSeconds = 0;
        if (++s.work.clockMinutes >= 60)
            s.work.clockMinutes = 0;
    }
    s.Label27.text = twoDigits(s.work.clockMinutes) + ":" + twoDigits(s.work.clockSeconds);
    // A quiet walk sends no batches; the displays still catch up once a second.
    if (m_scanning && !m_paused && m_displaysStale)
        refreshDisplays();
    s.trayHint = trayProgressHint(s.ProgressBar_ListaWynikow.position, s.Label50.text);
}

void ScanRun::btnStopClick()
{
    if (!m_scanning || m_paused)
        return;
    SearchFormState& s = m_state;
    s.Label12.text = kScanPaused;
    s.Timer1.enabled = false;
    s.animationPlaying = false;
    m_paused = true;
    m_walk.pause();
    m_dialogs.messageBox(kPauseMessage, kScanPaused, MessageIcon::Information, MessageButtons::Ok);
    m_walk.resume();
    m_paused = false;
    s.Timer1.enabled = true;
    s.animationPlaying = true;
    s.Label12.text = kScanning;
    // What came in while the box was open was left waiting, and the walk
    // signals only after an empty take.
    deliverWalkBatch();
}

void ScanRun::DhCheckFolder1Change(const std::string& path)
{
    SearchFormState& s = m_state;
    s.hintsOff.erase("DhCheckFolder1");
    s.SkanujDysk.text = path;
    s.StatusSkanowania = {"", s.StatusSkanowania.colour, true};
    s.StatusGotowe = {"", s.StatusGotowe.colour, false};
}

void ScanRun::play(const char* waveFile)
{
    if (m_state.settings.checked(OptionBox::CheckBoxDzwieki))
        m_platform.sound().playWaveAsync(joinPath(m_platform.systemFolders().programFolder(), waveFile));
}

}  // namespace zmk
