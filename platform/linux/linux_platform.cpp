/*
 * Gathers the Linux implementations of the platform services into one Platform object. Each
 * service is a member built with the object and handed out by reference, so every caller shares
 * the same instance; only systemOwnedFiles builds a new object on each call.
 */
#include <unistd.h>

#include "platform/linux/curl_http_client.h"
#include "platform/linux/file_settings_store.h"
#include "platform/linux/linux_file_system.h"
#include "platform/linux/linux_locale.h"
#include "platform/linux/linux_shell.h"
#include "platform/linux/package_owned_files.h"
#include "platform/linux/xdg_desktop_integration.h"
#include "platform/linux/xdg_paths.h"
#include "platform/platform.h"

namespace zmk {
namespace {

class LinuxSystemFolders : public SystemFolders {
  public:
    std::string programFolder() override
    {
        // readlink writes no terminating zero, so the string is cut to the length it returned.
        // From "/opt/app/bin/x" the folder kept is "/opt/app/bin/", up to and including the last
        // separator.
        std::string path(4096, '\0');
        const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
        if (length <= 0)
            return "./";
        path.resize(static_cast<std::size_t>(length));
        return path.substr(0, path.find_last_of('/') + 1);
    }
    std::string userDataFolder() override { return xdgDataHome() + "Zamiatek/"; }
    std::string defaultScanRoot() override { return homeFolder(); }
    std::string browserCacheFolder() override { return xdgCacheHome(); }
};

class LinuxPlatform : public Platform {
  public:
    FileSystem& fileSystem() override { return m_files; }
    SettingsStore& settingsStore() override { return m_store; }
    DesktopIntegration& desktopIntegration() override { return m_desktop; }
    Shell& shell() override { return m_shell; }
    Sound& sound() override { return m_sound; }
    Power& power() override { return m_power; }
    SystemFolders& systemFolders() override { return m_folders; }
    LocaleSource& locale() override { return m_locale; }
    HttpClient& http() override { return m_http; }
    std::shared_ptr<SystemOwnedFiles> systemOwnedFiles() override
    {
        // The home folder is passed so that paths under it are answered without loading any
        // package lists.
        return std::make_shared<PackageOwnedFiles>(homeFolder(), PackageOwnedFiles::Sources{});
    }

  private:
    LinuxFileSystem m_files;
    FileSettingsStore m_store{xdgConfigHome() + "Tarvisoft/Zamiatek.ini"};
    XdgDesktopIntegration m_desktop;
    LinuxShell m_shell;
    LinuxSound m_sound;
    LinuxPower m_power;
    LinuxSystemFolders m_folders;
    LinuxLocaleSource m_locale;
    CurlHttpClient m_http;
};

}  // namespace

std::unique_ptr<Platform> createNativePlatform()
{
    return std::make_unique<LinuxPlatform>();
}

}  // namespace zmk
