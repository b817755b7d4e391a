/*
 * Builds the main window's state when it is created. runStartupSequence first recovers an
 * interrupted database install, then checks the database files. A missing file skips all loading
 * and puts the database into its damaged state. Otherwise settings are seeded and loaded, folder
 * fields filled, the log folder checked, the description and ignore lists read and the signature
 * tested. On both paths it then reflects a disabled database, applies the skin and counts and
 * writes the monitor clip. The show sequence later reads that clip's path.
 */
#include "main/forms/search_form/startup_sequence.h"

#include <string_view>

#include "common/file_io.h"
#include "common/list_file.h"
#include "common/paths.h"
#include "settings/settings_load.h"
#include "settings/settings_seed.h"
#include "common/size_text.h"
#include "common/user_dialogs.h"
#include "dbupdate/install.h"
#include "main/filters/description_table.h"
#include "main/filters/filter_database.h"
#include "main/forms/search_form/search_form_state.h"
#include "main/forms/search_form/monitor_clip.h"
#include "main/forms/search_form/search_form_texts.h"
#include "main/results/application_title.h"
#include "platform/platform.h"

namespace zmk {
namespace {

// Width that the error title is padded to in the missing log folder message box.
constexpr std::size_t kLogFolderTitleLength = 50;
// Two masks, separated by a semicolon, for the backup file list.
constexpr const char* kBackupListMask = "*.zmb;*.backup";
constexpr const char* kLogListMask = "*.zmk";
constexpr const char* kMonitorClipName = "monitor.avi";

// Reads the loaded settings, so it must run after loadSettings.
void fillFolderFields(SearchFormState& state)
{
    SettingsModel& settings = state.settings;
    settings.Edit4 = settings.LabelBAK_Katalog;
    settings.Edit5 = settings.LabelLOG_Katalog;
    state.ListBox2.Items = {settings.Label20};
    state.Edit1.text = settings.Label20;
    state.FileListBox1 = {settings.LabelBAK_Katalog, kBackupListMask};
    state.FileListBox2 = {settings.LabelLOG_Katalog, kLogListMask};
}

// The texts of an unset folder, as the old store wrote them, or nothing.
bool isUnsetLogFolder(std::string_view folder)
{
    // The source literal "C:\\\\" is C: followed by two backslashes, so both the one- and
    // two-backslash forms count as unset.
    return folder.empty() || folder == "C:\\\\" || folder == "C:\\";
}

void checkLogFolder(SearchFormState& state, SystemFolders& folders, UserDialogs& dialogs)
{
    if (!isUnsetLogFolder(state.settings.Edit5))
        return;
    // The fallback is stored before the box appears, so the setting already holds it whether or
    // not the user reads the message.
    state.settings.Edit5 = logFolderFallback(folders);
    dialogs.messageBox(texts::kLogFolderMissing, padTitle(kErrorTitle, kLogFolderTitleLength),
                       MessageIcon::Error, MessageButtons::Ok);
}

// The files exist (the database check passed); one that cannot be read leaves
// its list empty.
void loadDescriptionAndIgnoreLists(SearchFormState& state, const std::string& filters)
{
    // Each file is read on its own, so one that fails does not stop the others. The path list goes
    // through replace, and the type masks are assigned directly.
    if (auto rows = readDescriptionTable(joinPath(filters, kDescriptionTableFile)))
        state.descriptionTable.load(std::move(*rows));
    if (auto paths = readListFile(joinPath(filters, kPathIgnoreFile)))
        state.ListaIgnorowania.replace(*paths);
    if (auto masks = readListFile(joinPath(filters, kTypeIgnoreFile)))
        state.ListBoxIgnorujTypy.Items = std::move(*masks);
}

void reflectDatabaseState(SearchFormState& state)
{
    // Only a disabled database changes the window: the scan button is hidden and Label12 takes the
    // database's status text. FormDestroy later checks that hidden button to skip storing
    // statistics.
    if (state.database.scanningEnabled)
        return;
    state.RozpocznijSkanowanie.visible = false;
    state.Label12.text = state.database.Label12;
}

void applySkinAndCounts(SearchFormState& state)
{
    // Skins are the toolkit's; the window layer applies what is named here.
    if (!state.settings.EditSkin.empty())
        state.work.appliedSkin = state.settings.EditSkin;
    // Counted after loading. On the missing-file path nothing was loaded, so these show the lists
    // as they stood.
    state.Label_Ignorowan.text = std::to_string(state.ListaIgnorowania.size());
    state.Label_IgnorowanTypy.text = std::to_string(state.ListBoxIgnorujTypy.Items.size());
    state.maskList.showCount();
}

// Into the program folder; a program folder that cannot be written (an
// installed program) gets it in the user's data folder instead.
void writeMonitorClip(SearchFormState& state, Platform& platform)
{
    const auto clip = monitorClip();
    const std::string_view bytes(reinterpret_cast<const char*>(clip.data()), clip.size());
    SystemFolders& folders = platform.systemFolders();
    // Cleared first, so when both folders fail the path, and with it animationFile, is empty.
    state.work.monitorClipFile.clear();
    // The program folder is tried first. The first folder that can be created and written
    // atomically wins.
    for (const std::string& folder : {folders.programFolder(), folders.userDataFolder()}) {
        const std::string path = joinPath(folder, kMonitorClipName);
        if (platform.fileSystem().createFolders(folder) && writeFileAtomically(path, bytes)) {
            state.work.monitorClipFile = path;
            break;
        }
    }
    // FormShow copies monitorClipFile into animationFile again on every show.
    state.animationFile = state.work.monitorClipFile;
}

}  // namespace

void runProgramStart(ProgramStartSteps& steps)
{
    steps.setApplicationTitle(kApplicationTitle);
    // The main window comes first, so the start-up sequence runs before the other windows exist.
    for (std::string_view window : kWindowCreationOrder)
        steps.createWindow(window);
    steps.showMainWindow();
}

std::string logFolderFallback([[maybe_unused]] SystemFolders& folders)
{
#ifdef _WIN32
    return "C:";
#else
    // For example, the user data folder joined with Raporty and ending in a separator.
    return withTrailingSeparator(joinPath(folders.userDataFolder(), "Raporty"));
#endif
}

StartupResult runStartupSequence(SearchFormState& state, Platform& platform, UserDialogs& dialogs,
                                 SettingsEvents& events)
{
    // Set before anything loads, so the listener is in place for every settings change in this
    // sequence.
    state.settings.setEvents(&events);
    SystemFolders& folders = platform.systemFolders();
    const std::string filters = filterFolder(folders);
    StartupResult result;

    // A database installation cut short is finished or undone before the database is read.
    dbupdate::recoverInterruptedInstall(filters);

    // Holds the name of the first missing file, which goes into the result. The settings are not
    // seeded or loaded on this path.
    if (auto missing = firstMissingDatabaseFile(platform.fileSystem(), filters)) {
        result = {StartupOutcome::MissingDatabaseFile, *missing};
        enterDamagedState(state.database, DatabaseDamage::MissingFile, dialogs);
    } else {
        seedMissingSettings(platform);
        loadSettings(state.settings, platform);
        fillFolderFields(state);
        checkLogFolder(state, folders, dialogs);
        loadDescriptionAndIgnoreLists(state, filters);
        const SignatureFile signature = readSignatureFile(joinPath(filters, kSignatureFile));
        // A failed test keeps everything that was loaded. missingFile stays empty.
        if (!showSignature(state.database, signature, expectedDatabaseKey(platform.settingsStore()), dialogs))
            result.outcome = StartupOutcome::FailedSignatureTest;
    }

    // These three steps run on both paths.
    reflectDatabaseState(state);
    applySkinAndCounts(state);
    writeMonitorClip(state, platform);
    return result;
}

}  // namespace zmk
