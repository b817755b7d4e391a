/*
 * Implements the fake registry as one map from root plus folded key path to that key's values. The
 * values are keyed by folded name and keep the name as written. Paths are trimmed of edge
 * backslashes and lower-cased on each lookup, so case and edge separators never matter. A key
 * handle from openKey holds only the store, root and path and looks the key up again on every
 * call, so after deleteKey, writes through an old handle fail. Refused prefixes block creating,
 * writing and deleting at or below them, and each change that succeeds is appended to the journal.
 */
#include "platform/fake/fake_settings_store.h"

#include <algorithm>
#include <cctype>

namespace zmk {
namespace {

// Registry paths and names are ASCII in every test; lower-casing ASCII is enough here.
std::string fold(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// "\\Software\\App\\" becomes "Software\\App", and a path of only backslashes becomes empty.
std::string trimSeparators(const std::string& path)
{
    std::size_t begin = path.find_first_not_of('\\');
    std::size_t end = path.find_last_not_of('\\');
    return begin == std::string::npos ? std::string() : path.substr(begin, end - begin + 1);
}

// A backslash must follow the prefix, so "soft\\app\\x" is below "soft\\app" but "soft\\app2" is
// not.
bool isSameOrBelow(const std::string& path, const std::string& ancestor)
{
    return path == ancestor ||
           (path.size() > ancestor.size() && path.compare(0, ancestor.size(), ancestor) == 0 &&
            path[ancestor.size()] == '\\');
}

}  // namespace

class FakeSettingsKey : public SettingsKey {
  public:
    FakeSettingsKey(FakeSettingsStore& store, StoreRoot root, std::string path)
        : m_store(store), m_root(root), m_path(std::move(path))
    {
    }

    std::string read(const std::string& name) override { return m_store.value(m_root, m_path, name); }

    bool exists(const std::string& name) override
    {
        const auto* key = m_store.find(m_root, m_path);
        return key != nullptr && key->values.count(fold(name)) != 0;
    }

    // Writing the same name in another case replaces both the stored name and the value. The
    // journal uses the path and name as the caller gave them.
    bool write(const std::string& name, const std::string& value) override
    {
        auto* key = m_store.find(m_root, m_path);
        if (key == nullptr || m_store.isRefused(m_root, fold(m_path)))
            return false;
        key->values[fold(name)] = {name, value};
        m_store.m_journal.push_back("write " + m_path + "\\" + name + "=" + value);
        return true;
    }

    // A value that does not exist gives false and adds nothing to the journal.
    bool deleteValue(const std::string& name) override
    {
        auto* key = m_store.find(m_root, m_path);
        if (key == nullptr || m_store.isRefused(m_root, fold(m_path)))
            return false;
        if (key->values.erase(fold(name)) == 0)
            return false;
        m_store.m_journal.push_back("delete " + m_path + "\\" + name);
        return true;
    }

  private:
    FakeSettingsStore& m_store;
    StoreRoot m_root;
    std::string m_path;
};

// An existing key opens even under a refused prefix, so it can be read while writes through it
// fail. A missing key is created, with its parents, only when create is set and its path is not
// refused.
std::unique_ptr<SettingsKey> FakeSettingsStore::openKey(StoreRoot root, const std::string& path, bool create)
{
    const std::string clean = trimSeparators(path);
    if (find(root, clean) == nullptr) {
        if (!create || isRefused(root, fold(clean)))
            return nullptr;
        createWithParents(root, clean);
    }
    return std::make_unique<FakeSettingsKey>(*this, root, clean);
}

// Removes the key and every key below it under the same root. The journal entry keeps the caller's
// case.
bool FakeSettingsStore::deleteKey(StoreRoot root, const std::string& path)
{
    const std::string folded = fold(trimSeparators(path));
    if (find(root, folded) == nullptr || isRefused(root, folded))
        return false;
    std::erase_if(m_keys, [&](const auto& entry) {
        return entry.first.first == root && isSameOrBelow(entry.first.second, folded);
    });
    m_journal.push_back("delete " + trimSeparators(path));
    return true;
}

void FakeSettingsStore::refuseWritesUnder(StoreRoot root, const std::string& pathPrefix)
{
    m_refused.insert({root, fold(trimSeparators(pathPrefix))});
}

bool FakeSettingsStore::keyExists(StoreRoot root, const std::string& path) const
{
    return find(root, path) != nullptr;
}

std::string FakeSettingsStore::value(StoreRoot root, const std::string& path, const std::string& name) const
{
    const auto* key = find(root, path);
    if (key == nullptr)
        return {};
    auto it = key->values.find(fold(name));
    return it == key->values.end() ? std::string() : it->second.second;
}

// Test setup: bypasses refusals and writes nothing to the journal.
void FakeSettingsStore::setValue(StoreRoot root, const std::string& path, const std::string& name,
                                 const std::string& value)
{
    const std::string clean = trimSeparators(path);
    createWithParents(root, clean);
    m_keys[{root, fold(clean)}].values[fold(name)] = {name, value};
}

// Creating a key creates every missing parent, as the registry does.
void FakeSettingsStore::createWithParents(StoreRoot root, const std::string& cleanPath)
{
    // For "A\\B\\C" this ensures "a", "a\\b" and "a\\b\\c" exist, and try_emplace keeps the values
    // of keys already there. When find returns npos, substr takes the whole path and the loop
    // ends. An empty path creates the empty-path key.
    for (std::size_t pos = 0;; ++pos) {
        pos = cleanPath.find('\\', pos);
        m_keys.try_emplace(KeyId{root, fold(cleanPath.substr(0, pos))});
        if (pos == std::string::npos)
            break;
    }
}

bool FakeSettingsStore::isRefused(StoreRoot root, const std::string& foldedPath) const
{
    return std::any_of(m_refused.begin(), m_refused.end(), [&](const KeyId& refused) {
        return refused.first == root && isSameOrBelow(foldedPath, refused.second);
    });
}

// Trims and folds here, so callers such as keyExists may pass raw paths.
FakeSettingsStore::Key* FakeSettingsStore::find(StoreRoot root, const std::string& path)
{
    auto it = m_keys.find({root, fold(trimSeparators(path))});
    return it == m_keys.end() ? nullptr : &it->second;
}

const FakeSettingsStore::Key* FakeSettingsStore::find(StoreRoot root, const std::string& path) const
{
    auto it = m_keys.find({root, fold(trimSeparators(path))});
    return it == m_keys.end() ? nullptr : &it->second;
}

}  // namespace zmk
