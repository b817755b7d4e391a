/*
 * Test support for the settings tests: a fixture and a recorder of settings events. The fixture
 * joins a fake platform, scripted dialogs, an event recorder and a SettingsModel that reports to
 * that recorder. Its helpers read and write the fake store's CurrentUser keys, and writtenNames
 * reads the store's journal back.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/settings_model.h"
#include "settings/settings_schema.h"
#include "platform/fake/fake_platform.h"

namespace zmk::test {

// Records the settings events as short lines ("selected Bezpieczny", "hints 0").
struct RecordedSettingsEvents : SettingsEvents {
    std::vector<std::string> lines;

    void scanModeSelected(ScanMode mode) override
    {
        // The mode appears by its flag name, e.g. "selected Bezpieczny".
        lines.push_back("selected " + std::string(modeFlagName(mode)));
    }
    void storedScanModeLoaded(ScanMode mode) override
    {
        lines.push_back("list of " + std::string(modeFlagName(mode)));
    }
    void hintsSwitched(bool on) override { lines.push_back(on ? "hints 1" : "hints 0"); }
    void ignoringSwitched(bool on) override { lines.push_back(on ? "ignoring 1" : "ignoring 0"); }
    void fontSizeChanged(int points) override { lines.push_back("font " + std::to_string(points)); }
};

// A fake platform, a settings model listening to recorded events, and message
// boxes answered with OK.
class SettingsFixture : public ::testing::Test {
  protected:
    // Members are built in declaration order, so platform exists before model reads its folders,
    // and events exists before it is attached here.
    SettingsFixture() { model.setEvents(&events); }

    void put(StoreKey key, const std::string& name, const std::string& value)
    {
        platform.store.setValue(StoreRoot::CurrentUser, keyPath(key), name, value);
    }
    std::string stored(StoreKey key, const std::string& name) const
    {
        return platform.store.value(StoreRoot::CurrentUser, keyPath(key), name);
    }
    bool keyExists(StoreKey key) const
    {
        return platform.store.keyExists(StoreRoot::CurrentUser, keyPath(key));
    }
    // The value names written into the key, in journal order.
    std::vector<std::string> writtenNames(StoreKey key) const
    {
        const std::string prefix = "write " + keyPath(key) + "\\";
        std::vector<std::string> names;
        for (const std::string& line : platform.store.journal()) {
            // rfind at 0 is a starts-with test; journal lines for other keys or other kinds of
            // entry are skipped.
            if (line.rfind(prefix, 0) == 0)
                names.push_back(line.substr(prefix.size(), line.find('=') - prefix.size()));
        }
        return names;
    }

    FakePlatform platform;
    ScriptedDialogs dialogs;
    RecordedSettingsEvents events;
    SettingsModel model{platform.folders.defaultScanRoot()};
};

}  // namespace zmk::test
