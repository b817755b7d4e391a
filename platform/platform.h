#pragma once

#include <memory>

#include "common/locale_formats.h"
#include "platform/desktop_integration.h"
#include "platform/file_system.h"
#include "platform/http_client.h"
#include "platform/settings_store.h"
#include "platform/shell.h"
#include "platform/system_folders.h"
#include "platform/system_owned_files.h"

namespace zmk {

class LocaleSource {
  public:
    virtual ~LocaleSource() = default;
    virtual LocaleFormats localeFormats() = 0;
};

// Everything the programs ask of the operating system, in one place.
class Platform {
  public:
    virtual ~Platform() = default;

    virtual FileSystem& fileSystem() = 0;
    virtual SettingsStore& settingsStore() = 0;
    virtual DesktopIntegration& desktopIntegration() = 0;
    virtual Shell& shell() = 0;
    virtual Sound& sound() = 0;
    virtual Power& power() = 0;
    virtual SystemFolders& systemFolders() = 0;
    virtual LocaleSource& locale() = 0;
    virtual HttpClient& http() = 0;
    // What the system owns, for one scan: a fresh view each time, which reads
    // the system's records when the scan first needs them.
    virtual std::shared_ptr<SystemOwnedFiles> systemOwnedFiles() = 0;
};

// The implementation for the system the program was built for.
std::unique_ptr<Platform> createNativePlatform();

}  // namespace zmk
