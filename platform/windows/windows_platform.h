/*
 * Holds one Win32 implementation of each platform service as a member and hands out references to
 * them, so each service lives as long as the platform object. Only the system-owned files are
 * built anew on each call. The desktop integration is given the registry store when it is
 * constructed.
 */
#pragma once

#include "platform/platform.h"
#include "platform/registry_desktop_integration.h"
#include "platform/windows/windows_file_system.h"
#include "platform/windows/windows_locale_source.h"
#include "platform/windows/windows_registry_store.h"
#include "platform/windows/windows_shell.h"
#include "platform/windows/windows_system_folders.h"
#include "platform/windows/wininet_http_client.h"

namespace zmk {

// The Win32 platform. The desktop integration lives in the same registry as
// the settings.
class WindowsPlatform : public Platform {
  public:
    FileSystem& fileSystem() override { return m_fileSystem; }
    SettingsStore& settingsStore() override { return m_settingsStore; }
    DesktopIntegration& desktopIntegration() override { return m_desktopIntegration; }
    Shell& shell() override { return m_shell; }
    Sound& sound() override { return m_sound; }
    Power& power() override { return m_power; }
    SystemFolders& systemFolders() override { return m_systemFolders; }
    LocaleSource& locale() override { return m_locale; }
    HttpClient& http() override { return m_http; }
    std::shared_ptr<SystemOwnedFiles> systemOwnedFiles() override;

  private:
    WindowsFileSystem m_fileSystem;
    WindowsRegistryStore m_settingsStore;
    // Declared after the store it refers to.
    RegistryDesktopIntegration m_desktopIntegration{m_settingsStore};
    WindowsShell m_shell;
    WindowsSound m_sound;
    WindowsPower m_power;
    WindowsSystemFolders m_systemFolders;
    WindowsLocaleSource m_locale;
    WinInetHttpClient m_http;
};

}  // namespace zmk
