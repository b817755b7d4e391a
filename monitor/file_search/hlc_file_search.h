#pragma once

#include <atomic>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace zmk {

class FileSystem;
class MainThreadCalls;

class EhlcFileSearch : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A walker of (folder, mask) pairs on a worker thread of its own. Each folder
// yields its files that match the mask (hidden ones too), then its
// sub-folders, each announced before it is walked; hidden folders are never
// entered, nor are links. Every event runs on the main thread, one at a time
// and in walk order, the worker waiting for each.
class ThlcFileSearch {
  public:
    static constexpr const char* kClassName = "ThlcFileSearch";

    // Continue, true on entry: false ends the walk of the pair.
    using TOnPathChange = std::function<void(const std::string& PathName, bool& Continue)>;
    using TOnFileFound = std::function<void(const std::string& FileName, bool& Continue)>;

    ThlcFileSearch(FileSystem& files, MainThreadCalls& mainThread);
    // Stops a running walk and waits for its worker; no event comes afterwards.
    ~ThlcFileSearch();
    ThlcFileSearch(const ThlcFileSearch&) = delete;
    ThlcFileSearch& operator=(const ThlcFileSearch&) = delete;

    bool Recursive = true;
    TOnPathChange OnPathChange;
    TOnFileFound OnFileFound;
    std::function<void()> OnStop;  // once a Start, when its walk has ended or was stopped

    void ClearSearches();
    // An empty path is the current folder, an empty mask "*.*".
    void AddSearch(const std::string& path, const std::string& mask);
    // Returns at once; raises EhlcFileSearch while a walk runs.
    void Start();
    // Asks the walk to end; does not wait. Any hand-over after it answers false.
    void Stop();
    bool Running() const { return m_running; }

  private:
    struct Search {
        std::string path;
        std::string mask;
    };
    class Worker;

    // The entry hand-over, on the main thread: the folder and the entry's
    // name, empty for the start notification of a pair.
    bool entryFound(const std::string& folder, const std::string& name);
    void walkEnded(unsigned generation);
    void stopWorker();

    FileSystem& m_files;
    MainThreadCalls& m_mainThread;
    std::vector<Search> m_searches;
    bool m_running = false;  // main thread only
    unsigned m_generation = 0;  // of the last Start
    std::atomic<bool> m_terminate = false;
    std::thread m_worker;
};

}  // namespace zmk
