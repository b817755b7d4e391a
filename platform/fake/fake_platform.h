/*
 * Test doubles for each platform service, gathered into FakePlatform, which owns one of each and
 * hands out references to them. The doubles record what the code under test asked for (programs
 * started, documents opened, sounds, power-offs, message boxes, fetched addresses) and answer from
 * fields a test sets beforehand. Desktop integration is the registry-based implementation running
 * over the in-memory settings store, so autostart and folder-menu tests check that store's keys
 * and journal.
 */
#pragma once

#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/user_dialogs.h"
#include "platform/fake/fake_file_system.h"
#include "platform/fake/fake_settings_store.h"
#include "platform/platform.h"
#include "platform/registry_desktop_integration.h"

namespace zmk {

// Each folder ends with a slash, and a test may change any field before use.
struct FakeSystemFolders : SystemFolders {
    std::string program = "/opt/zamiatek/";
    std::string userData = "/home/user/.local/share/Zamiatek/";
    std::string scanRoot = "/home/user/";
    std::string browserCache = "/home/user/.cache/";

    std::string programFolder() override { return program; }
    std::string userDataFolder() override { return userData; }
    std::string defaultScanRoot() override { return scanRoot; }
    std::string browserCacheFolder() override { return browserCache; }
};

// Records what would have been started or opened.
struct FakeShell : Shell {
    // Calls are built by aggregate initialisation in field order, so only startProgramIn sets
    // workingFolder and only "open" sets show.
    struct Call {
        std::string what;  // "start", "open" or "edit"
        std::string target;
        std::vector<std::string> arguments;
        std::string workingFolder = {};
        WindowShow show = WindowShow::Normal;  // of "open"
    };
    std::vector<Call> calls;
    // One flag decides the result of every call; each call is recorded either way.
    bool succeed = true;

    bool startProgram(const std::string& program, const std::vector<std::string>& arguments) override
    {
        calls.push_back({"start", program, arguments});
        return succeed;
    }
    bool startProgramIn(const std::string& program, const std::vector<std::string>& arguments,
                        const std::string& workingFolder) override
    {
        calls.push_back({"start", program, arguments, workingFolder});
        return succeed;
    }
    bool openDocumentShown(const std::string& target, WindowShow show) override
    {
        calls.push_back({"open", target, {}, {}, show});
        return succeed;
    }
    bool openInTextEditor(const std::string& file) override
    {
        calls.push_back({"edit", file, {}});
        return succeed;
    }
};

struct FakeSound : Sound {
    std::vector<std::string> played;
    void playWaveAsync(const std::string& file) override { played.push_back(file); }
};

struct FakePower : Power {
    int powerOffs = 0;
    // Always reports success; a test checks powerOffs to see how often it was asked.
    bool powerOff() override
    {
        ++powerOffs;
        return true;
    }
};

struct FakeLocaleSource : LocaleSource {
    // Polish formats unless a test replaces them.
    LocaleFormats formats = LocaleFormats::polish();
    LocaleFormats localeFormats() override { return formats; }
};

// Message boxes answered from a script; every box shown is recorded.
struct ScriptedDialogs : UserDialogs {
    struct Shown {
        std::string text;
        std::string title;
        MessageIcon icon;
        MessageButtons buttons;
    };
    std::vector<Shown> shown;
    std::deque<MessageResult> answers;  // when empty: Ok / Yes

    // Each scripted answer is used once, front first. Once the script runs out, YesNo boxes get
    // Yes and every other box gets Ok, so unscripted confirmations go ahead.
    MessageResult messageBox(const std::string& text, const std::string& title, MessageIcon icon,
                             MessageButtons buttons) override
    {
        shown.push_back({text, title, icon, buttons});
        if (!answers.empty()) {
            MessageResult answer = answers.front();
            answers.pop_front();
            return answer;
        }
        return buttons == MessageButtons::YesNo ? MessageResult::Yes : MessageResult::Ok;
    }
};

// Answers from memory: each address its body, or an error; with or without a length.
struct FakeHttpClient : HttpClient {
    struct Answer {
        std::string body;
        bool withLength = true;
        std::optional<std::string> error = std::nullopt;  // after the body was handed on
    };
    std::map<std::string, Answer> answers;  // by address; another address fails
    bool connected = true;
    std::vector<std::string> asked;

    bool internetConnected() override { return connected; }
    // Every address is recorded, failing ones too. An unknown address fails as "HTTP 404" before
    // started is called. Otherwise started gets the body length, or nullopt when withLength is
    // false, and the body goes through passInBlocks. A receiver that stops gives "stopped". A
    // scripted error is returned only after the whole body was delivered.
    HttpResult get(const std::string& url, HttpReceiver& receiver) override
    {
        asked.push_back(url);
        const auto found = answers.find(url);
        if (found == answers.end())
            return {false, "HTTP 404"};
        const Answer& answer = found->second;
        receiver.started(answer.withLength ? std::optional<std::int64_t>(static_cast<std::int64_t>(answer.body.size()))
                                           : std::nullopt);
        if (!passInBlocks(receiver, answer.body.data(), answer.body.size()))
            return {false, "stopped"};
        if (answer.error)
            return {false, *answer.error};
        return {true, {}};
    }
};

// Owns exactly the paths in its set.
struct FakeOwnedFiles : SystemOwnedFiles {
    std::set<std::string> paths;
    bool owns(const std::string& path) override { return paths.count(path) != 0; }
};

// The whole platform in memory, with the Windows form of desktop integration.
class FakePlatform : public Platform {
  public:
    FakeFileSystem files;
    FakeSettingsStore store;
    // Declared after store so that store is already constructed when desktop binds to it.
    RegistryDesktopIntegration desktop{store};
    FakeShell shellCalls;
    FakeSound sounds;
    FakePower powerSwitch;
    FakeSystemFolders folders;
    FakeLocaleSource localeSource;
    FakeHttpClient web;
    // Shared so the pointer a caller keeps and the test's set stay the same object.
    std::shared_ptr<FakeOwnedFiles> ownedFiles = std::make_shared<FakeOwnedFiles>();

    FileSystem& fileSystem() override { return files; }
    SettingsStore& settingsStore() override { return store; }
    DesktopIntegration& desktopIntegration() override { return desktop; }
    Shell& shell() override { return shellCalls; }
    Sound& sound() override { return sounds; }
    Power& power() override { return powerSwitch; }
    SystemFolders& systemFolders() override { return folders; }
    LocaleSource& locale() override { return localeSource; }
    HttpClient& http() override { return web; }
    std::shared_ptr<SystemOwnedFiles> systemOwnedFiles() override { return ownedFiles; }
};

}  // namespace zmk
