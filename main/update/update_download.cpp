/*
 * Runs the update's download jobs on a worker thread and hands their results to the window thread.
 * start() launches run(), which fetches each Download through a FileReceiver into its file and
 * then calls the optional check. Each result goes into the m_pending pile through post(), which
 * wakes the window only when the pile was taken since the last post. The window drains the pile
 * with take(), and the job counts as busy until take() returns its end.
 */
#include "main/update/update_download.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "common/file_io.h"
#include "platform/http_client.h"

namespace zmk {
namespace {

// Writes what arrives into a file, up to its limit, and keeps count of it.
class FileReceiver : public HttpReceiver {
  public:
    FileReceiver(std::ofstream& file, std::int64_t limit,
                 std::function<void(std::int64_t, std::optional<std::int64_t>)> progress,
                 const std::atomic<bool>& stopping)
        : m_file(file), m_limit(limit), m_progress(std::move(progress)), m_stopping(stopping)
    {
    }

    // A declared length over the limit marks the file too long at once and reports no progress.
    // Otherwise the first report is 0 of the declared total, which may be unknown.
    void started(std::optional<std::int64_t> contentLength) override
    {
        m_total = contentLength;
        if (m_total && *m_total > m_limit)
            m_tooLong = true;  // refused before a byte is written; the next block stops the download
        else if (m_progress)
            m_progress(0, m_total);
    }

    bool block(const char* data, std::size_t size) override
    {
        if (m_stopping)
            return false;
        // Compares against the room left, not against received plus size, so the sum cannot
        // overflow. With limit 100 and 90 received, a block of 20 is refused (20 > 10), while a
        // block of 10 fills the file exactly.
        if (m_tooLong || static_cast<std::int64_t>(size) > m_limit - m_received) {
            m_tooLong = true;
            return false;
        }
        m_file.write(data, static_cast<std::streamsize>(size));
        // A failed write stops the download and is reported as a file error, not a network one.
        if (!m_file) {
            m_writeFailed = true;
            return false;
        }
        m_received += static_cast<std::int64_t>(size);
        if (m_progress)
            m_progress(m_received, m_total);
        return true;
    }

    bool cancelled() const override { return m_stopping || m_tooLong; }

    bool writeFailed() const { return m_writeFailed; }
    bool tooLong() const { return m_tooLong; }

  private:
    std::ofstream& m_file;
    const std::int64_t m_limit;
    std::function<void(std::int64_t, std::optional<std::int64_t>)> m_progress;
    const std::atomic<bool>& m_stopping;
    std::int64_t m_received = 0;
    std::optional<std::int64_t> m_total;
    bool m_writeFailed = false;
    bool m_tooLong = false;
};

}  // namespace

UpdateDownloader::UpdateDownloader(HttpClient& http, std::function<void()> eventsWaiting)
    : m_http(http), m_eventsWaiting(std::move(eventsWaiting))
{
}

UpdateDownloader::~UpdateDownloader()
{
    // Set before joining, so a running job's receiver refuses its next block and the join does not
    // wait for the whole download.
    m_stopping = true;
    waitForEnd();
}

bool UpdateDownloader::start(std::vector<Download> downloads, Check check)
{
    // m_busy stays true until take() hands over the job's end, so an end that was never taken
    // blocks the next job.
    if (m_busy)
        return false;
    waitForEnd();  // the last job's thread has ended; its end was taken
    m_busy = true;
    m_thread = std::jthread([this, downloads = std::move(downloads), check = std::move(check)] { run(downloads, check); });
    return true;
}

void UpdateDownloader::waitForEnd()
{
    if (m_thread.joinable())
        m_thread.join();
}

UpdateEvents UpdateDownloader::take()
{
    std::lock_guard lock(m_mutex);
    UpdateEvents events = std::move(m_pending);
    m_pending = {};
    m_taken = true;
    // Busy clears only here, on the window thread, when the end itself is handed over; progress
    // alone leaves the job busy.
    if (events.ended)
        m_busy = false;
    return events;
}

void UpdateDownloader::post(const std::function<void(UpdateEvents&)>& change)
{
    bool wasTaken = false;
    {
        std::lock_guard lock(m_mutex);
        change(m_pending);
        wasTaken = m_taken;
        m_taken = false;
    }
    // Only the first post after a take notifies. Later posts change the same pile, so a burst of
    // progress reports queues one delivery, and take() sees the latest values.
    if (wasTaken && m_eventsWaiting)
        m_eventsWaiting();
}

std::optional<UpdateDownloader::Failure> UpdateDownloader::fetch(const Download& download, bool reportProgress)
{
    // The file is made anew before the request: what a broken download leaves is what arrived.
    std::ofstream file(filesystemPath(download.path), std::ios::binary | std::ios::trunc);
    if (!file)
        return Failure{"cannot write " + download.path, true};
    std::function<void(std::int64_t, std::optional<std::int64_t>)> progress;
    if (reportProgress) {
        // The inner lambda takes received and total by reference because post() runs it before
        // returning.
        progress = [this](std::int64_t received, std::optional<std::int64_t> total) {
            post([&](UpdateEvents& events) { events.progress = UpdateEvents::Progress{received, total}; });
        };
    }
    FileReceiver receiver(file, download.limit, std::move(progress), m_stopping);
    const HttpResult result = m_http.get(download.url, receiver);
    file.close();
    // Checked first, so a cut-off transfer is reported as too long, whatever the HTTP result says,
    // and its partial file is deleted.
    if (receiver.tooLong()) {
        std::error_code ignored;
        std::filesystem::remove(filesystemPath(download.path), ignored);
        return Failure{download.url + ": longer than " + std::to_string(download.limit) + " bytes", false, true};
    }
    // After close(), a failed final flush shows as the stream's failure. It counts as a write
    // error only when the transfer itself completed.
    if (receiver.writeFailed() || (result.completed && !file))
        return Failure{"cannot write " + download.path, true};
    if (!result.completed)
        return Failure{download.url + ": " + result.error};
    return std::nullopt;
}

void UpdateDownloader::run(const std::vector<Download>& downloads, const Check& check)
{
    std::optional<Failure> failure;
    // Files go in order, and the first failure skips the rest; only file 0 reports progress.
    for (std::size_t i = 0; i < downloads.size() && !failure; ++i) failure = fetch(downloads[i], i == 0);
    if (check) {
        // The check runs even after a failure, and is then told false. Its verdict is kept only
        // when every file arrived; an earlier failure keeps its own text.
        std::optional<std::string> wrong = check(!failure);
        if (wrong && !failure)
            failure = Failure{*wrong};
    }
    post([&](UpdateEvents& events) {
        events.ended = failure ? UpdateEvents::End{false, failure->fileError, failure->tooLong, failure->text}
                               : UpdateEvents::End{true, false, false, {}};
    });
}

}  // namespace zmk
