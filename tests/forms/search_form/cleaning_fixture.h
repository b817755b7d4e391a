#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "common/paths.h"
#include "forms/search_form/recording_view.h"
#include "forms/search_form/scripted_file_dialogs.h"
#include "main/forms/search_form/search_form.h"
#include "support/real_files_platform.h"
#include "support/temp_folder.h"

namespace zmk::test {

// The main window's logic over real files in a temporary folder: a tree of
// found files, a backup folder and a log folder. Entries go onto the result
// list as a scan puts them there, with what the scan saw of each file.
class CleaningFixture {
  public:
    CleaningFixture()
    {
        std::filesystem::create_directories(folder.path() / "kopie");
        std::filesystem::create_directories(folder.path() / "logi");
        SettingsModel& settings = form.state().settings;
        settings.LabelBAK_Katalog = withTrailingSeparator(folder / "kopie");
        settings.Edit5 = withTrailingSeparator(folder / "logi");
        form.state().FileListBox1 = {settings.LabelBAK_Katalog, "*.zmb;*.backup"};
        form.state().FileListBox2 = {settings.Edit5, "*.zmk"};
    }

    // Files tree/plik<N>.tmp of N * 100 bytes, listed in order.
    std::vector<std::string> listFiles(int count)
    {
        std::vector<std::string> paths;
        for (int n = 1; n <= count; ++n) {
            const std::string name = "plik" + std::to_string(n) + ".tmp";
            folder.write("tree/" + name, std::string(static_cast<std::size_t>(n) * 100, 'x'));
            const std::string path = joinPath(folder / "tree", name);
            list(path);
            paths.push_back(path);
        }
        return paths;
    }

    void list(const std::string& path)
    {
        std::optional<SeenFile> seen;
        if (const auto now = platform.fileSystem().describe(path))
            seen = seenFileOf(*now);
        form.state().ListBox_ListaWynikow.add(path, seen);
    }

    // The window's event loop until the command has done all it started:
    // the archive worker's events, the deletion slices.
    void runCommand()
    {
        for (;;) {
            if (form.Form9().busy()) {
                form.Form9().waitForArchiveWork();
                form.deliverArchiveEvents();
            } else if (form.state().cleaningTimer.enabled) {
                form.cleaningTimerTimer();
            } else {
                return;
            }
        }
    }

    // The backup panel's animation to its end.
    void runBackupAnimation()
    {
        for (int tick = 0; tick < 200 && form.state().TimerBackup.enabled; ++tick)
            form.TimerBackupTimer();
    }

    std::vector<std::string> archives() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path() / "kopie"))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    TempFolder folder;
    RealFilesPlatform platform;
    ScriptedDialogs dialogs;
    ScriptedFileDialogs fileDialogs;
    RecordingView view;
    std::chrono::system_clock::time_point moment = std::chrono::system_clock::now();
    ClockAt clock{moment};
    TSearchForm form{platform, dialogs, fileDialogs, view, clock, {}};
};

}  // namespace zmk::test
