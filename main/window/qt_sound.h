#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/platform.h"
#include "platform/shell.h"

class QSoundEffect;

namespace zmk::window {

// Wave files through Qt Multimedia, on the window thread. Without an audio
// device, or without the file, nothing plays and nothing complains.
class QtSound : public Sound {
  public:
    QtSound();
    ~QtSound() override;
    void playWaveAsync(const std::string& file) override;

  private:
    std::map<std::string, std::unique_ptr<QSoundEffect>> m_effects;  // loaded once, kept for the run
    std::optional<bool> m_hasOutput;                                   // an audio device, asked once
};

// The system's platform with the window's sound in place of its own.
class WindowPlatform : public Platform {
  public:
    explicit WindowPlatform(std::unique_ptr<Platform> native) : m_native(std::move(native)) {}

    FileSystem& fileSystem() override { return m_native->fileSystem(); }
    SettingsStore& settingsStore() override { return m_native->settingsStore(); }
    DesktopIntegration& desktopIntegration() override { return m_native->desktopIntegration(); }
    Shell& shell() override { return m_native->shell(); }
    Sound& sound() override { return m_sound; }
    Power& power() override { return m_native->power(); }
    SystemFolders& systemFolders() override { return m_native->systemFolders(); }
    LocaleSource& locale() override { return m_native->locale(); }
    HttpClient& http() override { return m_native->http(); }
    std::shared_ptr<SystemOwnedFiles> systemOwnedFiles() override { return m_native->systemOwnedFiles(); }

  private:
    std::unique_ptr<Platform> m_native;
    QtSound m_sound;
};

}  // namespace zmk::window
