#pragma once

#include <chrono>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/date_time.h"
#include "common/file_io.h"
#include "common/paths.h"
#include "settings/settings_schema.h"
#include "main/forms/search_form/scan_run.h"
#include "main/forms/search_form/search_form_state.h"
#include "forms/search_form/recording_view.h"
#include "support/real_files_platform.h"
#include "support/temp_folder.h"

namespace zmk::test {

// Records every sound with the status line at the moment it starts, which
// shows the order of the end-of-scan steps.
struct StatusSnapshotSound : Sound {
    const SearchFormState* state = nullptr;
    std::vector<std::string> played;  // file name, " | ", status line
    void playWaveAsync(const std::string& file) override
    {
        played.push_back(fileNameOf(file) + " | " + state->Label12.text);
        EXPECT_EQ(parentFolder(file) + nativeSeparator(), programFolder) << file;
    }
    std::string programFolder;
};

class ScanPlatform : public RealFilesPlatform {
  public:
    StatusSnapshotSound snapshotSound;
    Sound& sound() override { return snapshotSound; }
};

// Message boxes that run a step of the test while they are open.
struct ReactingDialogs : ScriptedDialogs {
    std::function<void()> whileOpen;
    MessageResult messageBox(const std::string& text, const std::string& title, MessageIcon icon,
                             MessageButtons buttons) override
    {
        if (whileOpen)
            whileOpen();
        return ScriptedDialogs::messageBox(text, title, icon, buttons);
    }
};

inline std::chrono::system_clock::time_point localMoment(int year, int month, int day, int hour, int minute,
                                                         int second)
{
    std::tm local = makeLocalTm(year, month, day, hour, minute, second);
    return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

// A scan-root tree on disk, a program folder with its filter folder, and the
// main window's state with the "*.tmp" and "*.log" masks and a 100-byte
// auto-ignore threshold:
//   a.tmp          10 bytes
//   notes.txt      no mask matches
//   sub/b.log      100 bytes (the threshold itself: stays)
//   sub/skip.tmp   excluded by the type ignore list ("skip*")
//   sub/deep/c.tmp 101 bytes (one byte over: goes to the path ignore list)
class ScanRunFixture : public ::testing::Test {
  protected:
    ScanRunFixture()
    {
        disk.write("a.tmp", std::string(10, 'a'));
        disk.write("notes.txt", "x");
        disk.write("sub/b.log", std::string(100, 'b'));
        disk.write("sub/skip.tmp", "s");
        disk.write("sub/deep/c.tmp", std::string(101, 'c'));
        program.write("Filtry/filtr_ignoralplik.dat", "");
        platform.folders.program = withTrailingSeparator(utf8Path(program.path()));
        platform.snapshotSound.state = &state;
        platform.snapshotSound.programFolder = platform.folders.program;
        state.maskList.ListBoxFiltry = {"*.tmp", "*.log"};
        state.maskList.LabelProgres = "1000";
        state.ListBoxIgnorujTypy.Items = {"skip*"};
        state.settings.EditRozmiarIgnorowania = "100";
    }

    // A path under the scan root, written with '/'.
    std::string onDisk(std::string relative) const
    {
        for (char& c : relative) {
            if (c == '/')
                c = nativeSeparator();
        }
        return joinPath(root, relative);
    }
    std::vector<std::string> onDisk(const std::vector<std::string>& relatives) const
    {
        std::vector<std::string> paths;
        for (const std::string& relative : relatives)
            paths.push_back(onDisk(relative));
        return paths;
    }
    TFileInformations record(const std::string& relative)
    {
        // As the walker lists it.
        TFileInformations found;
        found.Name = fileNameOf(onDisk(relative));
        found.Path = withTrailingSeparator(parentFolder(onDisk(relative)));
        if (const auto entry = platform.fileSystem().describe(onDisk(relative))) {
            found.Size = static_cast<std::int64_t>(entry->size);
            found.Seen = seenFileOf(*entry);
            found.Attr = entry->attributes;
        }
        return found;
    }
    void scan()
    {
        run.RozpocznijSkanowanieClick();
        run.runToEnd();
    }
    std::string stored(const std::string& name) const
    {
        return platform.store.value(StoreRoot::CurrentUser, keyPath(StoreKey::Skanowan), name);
    }

    TempFolder disk;
    TempFolder program;
    std::string root = utf8Path(disk.path());
    ScanPlatform platform;
    ReactingDialogs dialogs;
    std::chrono::system_clock::time_point now = localMoment(2005, 4, 5, 14, 7, 9);
    ClockAt clock{now};
    SearchFormState state{root};
    RecordingView view;
    // How often the rest of the window was told that the scan ended, and what
    // the result list held then.
    int scansEnded = 0;
    std::vector<std::string> resultsAtEnd;
    struct EndSteps : ScanEndSteps {
        explicit EndSteps(ScanRunFixture& fixture) : owner(fixture) {}
        void scanEnded() override
        {
            ++owner.scansEnded;
            owner.resultsAtEnd = owner.state.ListBox_ListaWynikow.paths();
        }
        ScanRunFixture& owner;
    } endSteps{*this};
    ScanRun run{state, platform, dialogs, clock, view, endSteps};
};

}  // namespace zmk::test
