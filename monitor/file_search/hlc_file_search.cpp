/*
 * Start() copies the searches into a Worker and runs it on a thread of its own. The worker lists
 * each folder and hands every matching file, and every sub-folder it enters, to entryFound() on
 * the main thread through MainThreadCalls, blocking until that call answers. Stop() and
 * stopWorker() set m_terminate and wake the blocked worker so that its pending hand-over lets go.
 * When run() returns, the worker posts walkEnded() tagged with its Start's generation, and OnStop
 * fires there.
 */
#include "monitor/file_search/hlc_file_search.h"

#include <filesystem>

#include "common/file_io.h"
#include "common/paths.h"
#include "main/scan/mask_pattern.h"
#include "monitor/file_search/main_thread_calls.h"
#include "platform/file_system.h"

namespace zmk {

// The walk, on the worker thread, over its own copy of the searches.
class ThlcFileSearch::Worker {
  public:
    Worker(ThlcFileSearch& owner, std::vector<Search> searches, bool recursive)
        : m_owner(owner), m_searches(std::move(searches)), m_recursive(recursive)
    {
    }

    void run()
    {
        for (const Search& search : m_searches) {
            if (terminated())
                continue;
            // The empty name makes entryFound() test the search folder itself, so a folder that
            // exists is announced through OnPathChange before any of its files. The answer is
            // ignored.
            handOver(search.path, {});  // the pair's start notification
            const std::string folder =
                withTrailingSeparator(search.path.empty() ? utf8Path(std::filesystem::current_path()) : search.path);
            // An empty mask and "*.*" both set everyName, which skips mask matching for every
            // non-folder entry.
            walk(folder, MaskPattern(search.mask.empty() ? "*.*" : search.mask), search.mask.empty() || search.mask == "*.*");
        }
    }

  private:
    bool terminated() const { return m_owner.m_terminate; }

    // The answer of the main thread's handler, or true once the walk was asked to end.
    bool handOver(const std::string& folder, const std::string& name)
    {
        const std::optional<bool> answer = m_owner.m_mainThread.callAndWait(
            &m_owner, [this, folder, name] { return m_owner.entryFound(folder, name); }, m_owner.m_terminate);
        // Termination reads as true, so the caller does not mistake it for a refusal. The
        // terminated() checks in walk() end the walk instead.
        return terminated() || answer.value_or(true);
    }

    // One folder (path ends with its separator): its matching files, then its sub-folders.
    bool walk(const std::string& path, const MaskPattern& mask, bool everyName)
    {
        if (terminated())
            return false;
        std::vector<FolderEntry> entries;
        // The whole listing is gathered before any hand-over blocks on the main thread. The same
        // list then serves both the file loop and the folder loop.
        m_owner.m_files.listFolder(path, [&](const FolderEntry& entry) { entries.push_back(entry); });
        for (const FolderEntry& entry : entries) {
            // A false answer for one file ends the walk of this pair, unwinding through every
            // enclosing walk() call.
            if (entry.kind != EntryKind::Folder && (everyName || mask.matches(entry.name)) &&
                !handOver(path, entry.name))
                return false;
            if (terminated())
                return false;
        }
        if (!m_recursive)
            return !terminated();
        for (const FolderEntry& entry : entries) {
            // Only plain folders are entered: symbolic links and folders with the hidden attribute
            // are passed over.
            if (entry.kind == EntryKind::Folder && !entry.isSymbolicLink && (entry.attributes & faHidden) == 0) {
                handOver(path, entry.name);  // the folder change; its answer does not matter
                if (!walk(withTrailingSeparator(path + entry.name), mask, everyName))
                    return false;
            }
            if (terminated())
                return false;
        }
        return !terminated();
    }

    ThlcFileSearch& m_owner;
    std::vector<Search> m_searches;
    bool m_recursive;
};

ThlcFileSearch::ThlcFileSearch(FileSystem& files, MainThreadCalls& mainThread) : m_files(files), m_mainThread(mainThread)
{
}

ThlcFileSearch::~ThlcFileSearch()
{
    stopWorker();
    // After the join no new call can arrive. Dropping this owner's queued calls, such as a posted
    // walkEnded(), keeps them from running on a destroyed object.
    m_mainThread.dropCalls(this);
}

void ThlcFileSearch::ClearSearches()
{
    m_searches.clear();
}

void ThlcFileSearch::AddSearch(const std::string& path, const std::string& mask)
{
    m_searches.push_back({path, mask});
}

void ThlcFileSearch::Start()
{
    if (m_running)
        throw EhlcFileSearch(std::string(kClassName) + " already started.");
    stopWorker();  // the last walk's worker has ended or is about to
    m_running = true;
    m_terminate = false;
    const unsigned generation = ++m_generation;
    // The worker captures its own copy of m_searches and Recursive, so later AddSearch() or
    // ClearSearches() calls do not touch a running walk.
    m_worker = std::thread([this, generation, worker = Worker(*this, m_searches, Recursive)]() mutable {
        worker.run();
        // The end is posted without waiting. The generation lets walkEnded() tell this walk from a
        // later Start.
        m_mainThread.post(this, [this, generation] { walkEnded(generation); });
    });
}

void ThlcFileSearch::Stop()
{
    if (!m_running)
        return;
    m_running = false;
    m_terminate = true;
    // Wakes a worker blocked in callAndWait(), which then sees m_terminate and returns nullopt.
    m_mainThread.wakeWaiting();
}

void ThlcFileSearch::stopWorker()
{
    if (!m_worker.joinable())
        return;
    m_terminate = true;
    m_mainThread.wakeWaiting();
    m_worker.join();
}

bool ThlcFileSearch::entryFound(const std::string& folder, const std::string& name)
{
    // Hand-overs that were already queued when Stop() ran answer false here, so the worker ends
    // its walk.
    if (!m_running)
        return false;
    const std::string fullName = withTrailingSeparator(folder) + name;
    bool Continue = true;
    // The file test comes first. A name that is now neither a file nor a folder fires no event and
    // still answers true.
    if (m_files.fileExists(fullName)) {
        if (OnFileFound)
            OnFileFound(fullName, Continue);
    } else if (m_files.folderExists(fullName)) {
        if (OnPathChange)
            OnPathChange(fullName, Continue);
    }
    return Continue;
}

void ThlcFileSearch::walkEnded(unsigned generation)
{
    // The end of an earlier walk, stopped and followed by a new Start, leaves the new one running.
    if (generation == m_generation)
        m_running = false;
    if (OnStop)
        OnStop();
}

}  // namespace zmk
