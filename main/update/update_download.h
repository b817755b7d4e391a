#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace zmk {

class HttpClient;

// What the update downloads ask of the window that shows them.
class UpdateWorkView {
  public:
    virtual ~UpdateWorkView() = default;
    // Called on the download's thread when its events wait. The window queues
    // one call of TSearchForm::deliverUpdateEvents() on the window thread and
    // returns at once.
    virtual void updateEventsWaiting() = 0;
};

// What a download job tells the window thread since the last take.
struct UpdateEvents {
    struct Progress {
        std::int64_t received = 0;
        std::optional<std::int64_t> total;  // the Content-Length of the first file, when the server gave one
    };
    struct End {
        bool succeeded = false;
        bool fileError = false;  // a file could not be written: nothing of the network's doing
        bool tooLong = false;    // the server sent more than the file may hold; nothing of it was kept
        std::string error;       // why not, for the record; the window shows its own text
    };
    std::optional<Progress> progress;  // the latest only
    std::optional<End> ended;
};

// Downloads files of the update server on a thread of its own, one job at a
// time, so that the window thread never waits for the network. A job fetches
// its files in order, each into its path (created anew, written block by
// block), reporting the first file's progress, then runs its check on the
// same thread. A file longer than its limit is cut off there and deleted, and
// ends the job. Ending the downloader stops a running job within a second,
// also while the server sends nothing.
class UpdateDownloader {
  public:
    struct Download {
        std::string url;
        std::string path;
        std::int64_t limit = 0;  // the most bytes the file may have
    };
    // Run after the downloads, told whether all of them arrived whole; the
    // text of what is wrong, or nullopt.
    using Check = std::function<std::optional<std::string>(bool arrived)>;

    UpdateDownloader(HttpClient& http, std::function<void()> eventsWaiting);
    ~UpdateDownloader();
    UpdateDownloader(const UpdateDownloader&) = delete;
    UpdateDownloader& operator=(const UpdateDownloader&) = delete;

    // From start() until the window has taken the job's end (window thread).
    bool busy() const { return m_busy; }
    // Starts a job; refused (false) while one is busy.
    bool start(std::vector<Download> downloads, Check check = {});
    UpdateEvents take();
    // Waits until the running job has ended (tests, shutting down).
    void waitForEnd();

  private:
    void run(const std::vector<Download>& downloads, const Check& check);
    struct Failure {
        std::string text;
        bool fileError = false;
        bool tooLong = false;
    };
    std::optional<Failure> fetch(const Download& download, bool reportProgress);
    void post(const std::function<void(UpdateEvents&)>& change);

    HttpClient& m_http;
    std::function<void()> m_eventsWaiting;
    bool m_busy = false;  // window thread only
    std::atomic<bool> m_stopping = false;
    std::mutex m_mutex;
    UpdateEvents m_pending;
    bool m_taken = true;  // the pile was empty at the last post
    std::jthread m_thread;
};

}  // namespace zmk
