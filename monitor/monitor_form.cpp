/*
 * Start-up checks the programs the monitor needs and reads the settings. When the start counter is
 * "0", it then runs two walks in turn: the drive pass over the drive folder with kDriveMasks,
 * whose OnStop starts the cache pass over the temporary folder with kCacheMasks, whose OnStop
 * gives the verdict. Both passes append found files to ZnalezionePliki and refresh the counter
 * label at each folder change. Commands and timer handlers update MonitorState and ask the
 * MonitorView to slide in or out. FormDestroy() runs the exit step once.
 */
#include "monitor/monitor_form.h"

#include <array>
#include <charconv>

#include "common/list_file.h"
#include "common/paths.h"
#include "common/user_dialogs.h"
#include "platform/platform.h"
#include "settings/program_files.h"
#include "settings/settings_schema.h"
#include "settings/settings_seed.h"

namespace zmk::monitor {
namespace {

using S = MonitorState;

// Pairs each control name with the MonitorState member of the same name.
const auto kControls = std::to_array<ControlBinding<S>>({
    {"Label_Info1", &S::Label_Info1},
    {"LabelPlikowNaDysku", &S::LabelPlikowNaDysku},
    {"Ikona_Niski", &S::Ikona_Niski},
    {"Ikona_Sredni", &S::Ikona_Sredni},
    {"Ikona_Wysoki", &S::Ikona_Wysoki},
    {"TimerWysun", &S::TimerWysun},
    {"ZamknijMonitor", &S::ZamknijMonitor},
    {"handOffTimer", &S::handOffTimer},
    {"stopTimer", &S::stopTimer},
});

constexpr const char* kAnalysing = "Analizowanie dysku...";
constexpr std::array<const char*, 5> kDriveMasks{"*.tmp", "*.bak", "*@*].txt", "*.~*", "~*.*"};
constexpr std::array<const char*, 3> kCacheMasks{"*].js", "*dot*].gif", "*].php"};
constexpr const char* kInstallMonitorProgram = "zmk_inst";

// Accepts only text that is wholly a decimal int: from_chars must consume every character, so
// "12a" and "" give nullopt, and out-of-range values fail with an error.
std::optional<int> decimal(const std::string& text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

}  // namespace

std::span<const ControlBinding<MonitorState>> monitorControls()
{
    return kControls;
}

// Examples: "0" gives "1", "2" gives "3", "3" gives "0", "7" gives "8", and "-1", "x" or "" give
// "0". FormCreate() analyses only on "0", so when each start ends through FormDestroy() the
// counters cycle 0, 1, 2, 3 and one start in four analyses.
std::string nextStartCounter(const std::string& counter)
{
    const std::optional<int> value = decimal(counter);
    if (!value || *value < 0)
        return "0";
    return *value == 3 ? "0" : std::to_string(*value + 1);
}

TSearchForm::TSearchForm(Platform& platform, UserDialogs& dialogs, MonitorView& view)
    : m_platform(platform),
      m_dialogs(dialogs),
      m_view(view),
      m_calls([&view] { view.callsWaiting(); }),
      m_drivePass(platform.fileSystem(), m_calls),
      m_cachePass(platform.fileSystem(), m_calls)
{
    for (ThlcFileSearch* pass : {&m_drivePass, &m_cachePass}) {
        pass->OnFileFound = [this](const std::string& name, bool& Continue) { fileFound(name, Continue); };
        pass->OnPathChange = [this](const std::string& path, bool& Continue) { pathChanged(path, Continue); };
    }
    // Chaining through OnStop starts the cache pass only once the drive pass's end has reached the
    // main thread. The verdict follows the cache pass's end.
    m_drivePass.OnStop = [this] { cachePassStart(); };
    m_cachePass.OnStop = [this] { verdict(); };
}

TSearchForm::~TSearchForm()
{
    // The walkers stop and wait for their workers before the window's state goes.
    m_drivePass.OnStop = nullptr;
    // With both handlers cleared first, no walk end handled from here on starts the cache pass or
    // the verdict.
    m_cachePass.OnStop = nullptr;
}

std::string TSearchForm::programFolderFile(const std::string& name) const
{
    return joinPath(m_platform.systemFolders().programFolder(), name);
}

MonitorStart TSearchForm::FormCreate()
{
    SystemFolders& folders = m_platform.systemFolders();
    FileSystem& files = m_platform.fileSystem();
    if (!files.fileExists(programPath(folders, kMainProgram)) ||
        !files.fileExists(programPath(folders, kInstallMonitorProgram))) {
        m_dialogs.messageBox("Monitor Czystości Dysku zostanie zamknięty !\nNie można odnaleźć plików potrzebnych do "
                             "pracy.\nProszę zainstalować ponownie Zamiatek (wersja 9)",
                             "Uszkodzone lub brakujące pliki !", MessageIcon::Error, MessageButtons::Ok);
        return MonitorStart::MissingPrograms;
    }
    // Auto-close stays off until armTimers() runs.
    m_state.ZamknijMonitor.enabled = false;
    // Started before the cleaner ever ran, the monitor analyses the user's own folders.
    seedMissingSettings(m_platform);
    if (!readSettings()) {
        m_dialogs.messageBox("Błąd wczytania ustawień - ustaw opcje dla monitora w Zamiatku !", "Błąd",
                             MessageIcon::Error, MessageButtons::Ok);
        return MonitorStart::BadSettings;
    }
    if (m_state.LabelDysk.text.empty() || m_state.LabelTemporary.text.empty()) {
        m_dialogs.messageBox("Ścieżka do dysku lub folderu cache przeglądarki jest nieprawidłowa !\nProszę przejść "
                             "do \"Ustawień\" Zamiatka i wprowadzić poprawne dane\n(np: dla monitorowanego dysku: "
                             "\"C:\\\", a dla cache przeglądarki\n\"C:\\Documents and "
                             "Settings\\\"UZYTKOWNIK\"\\Ustawienia lokalne\\Temporary Internet Files\\\")",
                             "Błąd", MessageIcon::Error, MessageButtons::Ok);
        return MonitorStart::BadSettings;
    }
    // Any counter other than "0" ends start-up with no walk.
    if (m_state.LabelWejsc.text != "0")
        return MonitorStart::NotDue;
    drivePassStart();
    return MonitorStart::Analysing;
}

bool TSearchForm::readSettings()
{
    const std::unique_ptr<SettingsKey> key =
        m_platform.settingsStore().openKey(StoreRoot::CurrentUser, keyPath(StoreKey::Monitor), false);
    // A missing key counts as success. The labels keep their defaults, both folders "C:\\" and the
    // counter "0", so such a start analyses.
    if (!key)
        return true;  // the defaults stay
    m_state.LabelWejsc.text = key->read("Load");
    m_state.LabelDysk.text = key->read("Dysk");
    m_state.LabelTemporary.text = key->read("Temporary");
    const std::optional<int> interval = decimal(key->read("Interval"));
    // Any Interval that decimal() rejects, or that is negative, fails the whole read, even though
    // Load, Dysk and Temporary were already stored.
    if (!interval || *interval < 0)
        return false;
    m_state.ZamknijMonitor.intervalMs = *interval;
    return true;
}

void TSearchForm::FormDestroy()
{
    // std::exchange lets only the first call through, whichever way out reaches it.
    if (std::exchange(m_exitDone, true))
        return;
    // Stop() does not wait; the walkers' destructors join the workers.
    m_drivePass.Stop();
    m_cachePass.Stop();
    const std::string mask = programFolderFile(kMaskFile);
    if (m_platform.fileSystem().fileExists(mask))
        m_platform.fileSystem().deleteFile(mask);
    if (const std::unique_ptr<SettingsKey> key =
            m_platform.settingsStore().openKey(StoreRoot::CurrentUser, keyPath(StoreKey::Monitor), true))
        key->write("Load", nextStartCounter(m_state.LabelWejsc.text));
}

void TSearchForm::drivePassStart()
{
    // The found list is cleared only here, so the cache pass adds to the drive pass's files and
    // the verdict counts both.
    m_state.ZnalezionePliki.clear();
    m_state.Label_Info1.text = kAnalysing;
    m_drivePass.ClearSearches();
    m_drivePass.Recursive = true;
    // Each mask is a separate search of the whole drive folder, so the tree is walked five times,
    // and a file that matches two masks is found by both.
    for (const char* mask : kDriveMasks) m_drivePass.AddSearch(m_state.LabelDysk.text, mask);
    m_drivePass.Start();
}

void TSearchForm::cachePassStart()
{
    m_state.Label_Info1.text = kAnalysing;
    m_cachePass.ClearSearches();
    m_cachePass.Recursive = true;
    for (const char* mask : kCacheMasks) m_cachePass.AddSearch(m_state.LabelTemporary.text, mask);
    m_cachePass.Start();
}

void TSearchForm::fileFound(const std::string& fileName, bool&)
{
    // Continue is left true, so no found file ends a walk.
    m_state.ZnalezionePliki.push_back(fileName);
}

void TSearchForm::pathChanged(const std::string&, bool&)
{
    // The label changes only at folder changes, so it shows the count found before each folder is
    // entered.
    m_state.LabelPlikowNaDysku.text = std::to_string(m_state.ZnalezionePliki.size());
}

void TSearchForm::armTimers()
{
    m_state.TimerWysun.enabled = true;
    // An interval of 0 never ticks: the window stays until a command closes it.
    m_state.ZamknijMonitor.enabled = m_state.ZamknijMonitor.intervalMs > 0;
}

void TSearchForm::verdict()
{
    armTimers();
    // The verdict rests only on the number of files found and the drive text. Its icon is shown
    // both in the window and as trayIcon.
    const Verdict verdict = verdictFor(m_state.ZnalezionePliki.size(), m_state.LabelDysk.text);
    m_state.Label_Info1.text = verdict.headline;
    m_state.Label_Info2.lines = verdict.lines;
    m_state.Ikona_Niski.visible = verdict.icon == LevelIcon::Ikona_Niski;
    m_state.Ikona_Sredni.visible = verdict.icon == LevelIcon::Ikona_Sredni;
    m_state.Ikona_Wysoki.visible = verdict.icon == LevelIcon::Ikona_Wysoki;
    m_state.trayIcon = verdict.icon;
    m_state.Label_Info2.running = true;
}

void TSearchForm::SpeedButton6Click()
{
    const std::string program = programPath(m_platform.systemFolders(), kMainProgram);
    if (!m_platform.fileSystem().fileExists(program)) {
        m_dialogs.messageBox("Brakuje pliku \"" + programFileName(kMainProgram) + "\" w miejscu lokalizacji monitora !",
                             "Błąd", MessageIcon::Error, MessageButtons::Ok);
        return;
    }
    // The drive folder is the started program's only argument.
    if (!m_platform.shell().startProgram(program, {m_state.LabelDysk.text})) {
        m_dialogs.messageBox("Nie można uruchomić pliku \"" + programFileName(kMainProgram) + "\" !", "Błąd",
                             MessageIcon::Error, MessageButtons::Ok);
        return;
    }
    // The window closes later, through handOffTimerTimer(). A failed start returns early and
    // leaves it open.
    m_state.handOffTimer.enabled = true;
}

void TSearchForm::handOffTimerTimer()
{
    m_state.handOffTimer.enabled = false;
    SpeedButton8Click();
}

void TSearchForm::SpeedButton1Click()
{
    // The list file is named after the counter label, so a count of 42 gives "temp-42.tmp" in the
    // program folder.
    const std::string list = programFolderFile("temp-" + m_state.LabelPlikowNaDysku.text + ".tmp");
    writeListFile(list, m_state.ZnalezionePliki);
    if (!m_platform.shell().openInTextEditor(list))
        m_dialogs.messageBox("Nie można otworzyć w edytorze tekstu: " + list, "Błąd", MessageIcon::Error,
                             MessageButtons::Ok);
}

void TSearchForm::SpeedButton8Click()
{
    // The fading lines stop before the slide-out begins.
    m_state.Label_Info2.running = false;
    m_view.slideOutAndEnd();
}

void TSearchForm::ZatrzymajClick()
{
    // Stopping the drive pass still fires its OnStop once its end arrives, which starts the cache
    // pass. stopTimer stops that pass 300 ms later, and the cache pass's own OnStop then gives the
    // verdict.
    m_drivePass.Stop();
    m_state.stopTimer.enabled = true;
}

void TSearchForm::stopTimerTimer()
{
    m_state.stopTimer.enabled = false;
    m_cachePass.Stop();
    // The slide-in and auto-close are armed here without waiting for the verdict.
    armTimers();
}

void TSearchForm::WylaczClick()
{
    m_view.endProgram();
}

void TSearchForm::TimerWysunTimer()
{
    // One-shot: the timer disables itself before sliding in.
    m_state.TimerWysun.enabled = false;
    m_view.slideIn();
}

void TSearchForm::ZamknijMonitorTimer()
{
    // mouseMoved() turns off this same timer, so a window the mouse has moved over stays until a
    // command closes it.
    m_state.ZamknijMonitor.enabled = false;
    m_view.slideOutAndEnd();
}

}  // namespace zmk::monitor
