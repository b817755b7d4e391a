/*
 * Maps the settings store onto the Windows registry. A root enum picks a predefined key, and a
 * path is stripped of leading backslashes and widened. Each opened key is wrapped in an object
 * that owns its handle and reads, writes and deletes string values through it. Names and values
 * cross as UTF-8 and are converted to and from UTF-16.
 */
#include "platform/windows/windows_registry_store.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "common/wide_text.h"
#include "platform/windows/unique_handles.h"

namespace zmk {

namespace {

HKEY rootKey(StoreRoot root)
{
    switch (root) {
        case StoreRoot::CurrentUser: return HKEY_CURRENT_USER;
        case StoreRoot::LocalMachine: return HKEY_LOCAL_MACHINE;
        case StoreRoot::ClassesRoot: return HKEY_CLASSES_ROOT;
    }
    // An enum value outside the three cases falls back to the current user.
    return HKEY_CURRENT_USER;
}

// Paths are relative to the root; a leading "\" is tolerated.
std::wstring keyPath(const std::string& path)
{
    const auto start = path.find_first_not_of('\\');
    // An empty path, or one of backslashes only, gives an empty subkey, which names the root
    // itself.
    return start == std::string::npos ? std::wstring{} : widen(std::string_view(path).substr(start));
}

class WindowsRegistryKey : public SettingsKey {
  public:
    explicit WindowsRegistryKey(HKEY key) : m_key(key) {}

    std::string read(const std::string& name) override
    {
        const std::wstring wideName = widen(name);
        std::vector<BYTE> data(256);
        DWORD type = 0;
        DWORD size = static_cast<DWORD>(data.size());
        LSTATUS status = RegQueryValueExW(m_key.get(), wideName.c_str(), nullptr, &type, data.data(), &size);
        // The value may grow between the calls; ask again until the buffer fits.
        while (status == ERROR_MORE_DATA) {
            // On ERROR_MORE_DATA, size holds the bytes needed, so the buffer grows to that and the
            // read is repeated.
            data.resize(size);
            status = RegQueryValueExW(m_key.get(), wideName.c_str(), nullptr, &type, data.data(), &size);
        }
        // Settings are REG_SZ only; an expandable string is another type.
        if (status != ERROR_SUCCESS || type != REG_SZ) {
            return {};
        }
        // size counts bytes. A REG_SZ of 10 bytes gives five wide characters, and an odd trailing
        // byte is dropped.
        std::wstring text(size / sizeof(wchar_t), L'\0');
        std::copy_n(data.data(), text.size() * sizeof(wchar_t), reinterpret_cast<BYTE*>(text.data()));
        // The stored text may or may not carry its terminator.
        text.resize(std::wstring_view(text.c_str()).size());
        return narrow(text);
    }

    bool exists(const std::string& name) override
    {
        return RegQueryValueExW(m_key.get(), widen(name).c_str(), nullptr, nullptr, nullptr, nullptr) ==
               ERROR_SUCCESS;
    }

    bool write(const std::string& name, const std::string& value) override
    {
        const std::wstring wideValue = widen(value);
        // The byte count includes the terminating null, as REG_SZ data expects.
        const auto bytes = static_cast<DWORD>((wideValue.size() + 1) * sizeof(wchar_t));
        return RegSetValueExW(m_key.get(), widen(name).c_str(), 0, REG_SZ,
                              reinterpret_cast<const BYTE*>(wideValue.c_str()), bytes) == ERROR_SUCCESS;
    }

    bool deleteValue(const std::string& name) override
    {
        return RegDeleteValueW(m_key.get(), widen(name).c_str()) == ERROR_SUCCESS;
    }

  private:
    win::UniqueRegistryKey m_key;
};

}  // namespace

std::unique_ptr<SettingsKey> WindowsRegistryStore::openKey(StoreRoot root, const std::string& path,
                                                           bool create)
{
    const std::wstring subKey = keyPath(path);
    HKEY key = nullptr;
    LSTATUS status = create
                         ? RegCreateKeyExW(rootKey(root), subKey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                           KEY_READ | KEY_WRITE, nullptr, &key, nullptr)
                         : RegOpenKeyExW(rootKey(root), subKey.c_str(), 0, KEY_READ | KEY_WRITE, &key);
    if (status == ERROR_ACCESS_DENIED) {
        // An existing key that may be read but not written (HKLM for a standard user).
        status = RegOpenKeyExW(rootKey(root), subKey.c_str(), 0, KEY_READ, &key);
    }
    if (status != ERROR_SUCCESS) {
        return nullptr;
    }
    // The key object takes the handle and closes it when destroyed.
    return std::make_unique<WindowsRegistryKey>(key);
}

bool WindowsRegistryStore::deleteKey(StoreRoot root, const std::string& path)
{
    const std::wstring subKey = keyPath(path);
    if (subKey.empty()) {
        return false;  // never the root itself
    }
    HKEY rawKey = nullptr;
    if (RegOpenKeyExW(rootKey(root), subKey.c_str(), 0, KEY_READ | KEY_WRITE | DELETE, &rawKey) !=
        ERROR_SUCCESS) {
        return false;
    }
    // Empty the key first: RegDeleteKeyW refuses a key that still has sub-keys.
    {
        // The handle closes at the end of this block, before the key itself is deleted.
        const win::UniqueRegistryKey key(rawKey);
        if (RegDeleteTreeW(key.get(), nullptr) != ERROR_SUCCESS) {
            return false;
        }
    }
    // The now empty key is deleted by its path from the root.
    return RegDeleteKeyW(rootKey(root), subKey.c_str()) == ERROR_SUCCESS;
}

}  // namespace zmk
