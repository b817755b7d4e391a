/*
 * Keeps autostart and the folder menu entry in the registry through the SettingsStore given at
 * construction: a named value under the machine's Run key, and a "command" key below the directory
 * and drive shell verbs.
 */
#include "platform/registry_desktop_integration.h"

namespace zmk {

std::string folderVerbCommand(const std::string& mainProgram)
{
    // Example: "prog.exe" gives "\"prog.exe\" \"%1\"", where the shell puts the chosen folder in
    // place of %1.
    return "\"" + mainProgram + "\" \"%1\"";
}

bool RegistryDesktopIntegration::isAutostartOn()
{
    // The key is opened without create, so a missing Run key reads as off instead of being made.
    auto key = m_store.openKey(StoreRoot::LocalMachine, kRunKey, false);
    return key && key->exists(kAutostartValue);
}

bool RegistryDesktopIntegration::enableAutostart(const std::string& monitorProgram)
{
    auto key = m_store.openKey(StoreRoot::LocalMachine, kRunKey, true);
    return key && key->write(kAutostartValue, monitorProgram);
}

void RegistryDesktopIntegration::disableAutostart()
{
    if (auto key = m_store.openKey(StoreRoot::LocalMachine, kRunKey, false))
        key->deleteValue(kAutostartValue);
}

bool RegistryDesktopIntegration::installFolderVerb(const std::string& mainProgram)
{
    const std::string command = folderVerbCommand(mainProgram);
    for (const char* verb : {kDirectoryVerb, kDriveVerb}) {
        auto key = m_store.openKey(StoreRoot::ClassesRoot, std::string(verb) + "\\command", true);
        // The empty name writes the key's default value, which holds the command. A failure on the
        // drive verb leaves the directory verb installed.
        if (!key || !key->write("", command))
            return false;
    }
    return true;
}

void RegistryDesktopIntegration::removeFolderVerb()
{
    // Sub-key first, as the menu entry has always been removed; a missing key is skipped.
    for (const char* verb : {kDirectoryVerb, kDriveVerb}) {
        m_store.deleteKey(StoreRoot::ClassesRoot, std::string(verb) + "\\command");
        m_store.deleteKey(StoreRoot::ClassesRoot, verb);
    }
}

}  // namespace zmk
