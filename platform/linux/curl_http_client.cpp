/*
 * Implements HttpClient with one libcurl easy handle per download. A Transfer on get()'s stack
 * links both callbacks to the receiver: the write callback calls started() once and then passes
 * data on in blocks, and the progress callback polls cancelled(). Either callback can set stopped,
 * which get() checks after the transfer so that it reports "stopped". The connection check reads
 * the kernel routing table.
 */
#include "platform/linux/curl_http_client.h"

#include <curl/curl.h>

#include <fstream>
#include <memory>
#include <sstream>

namespace zmk {
namespace {

struct Transfer {
    CURL* handle = nullptr;
    HttpReceiver* receiver = nullptr;
    bool started = false;
    bool stopped = false;  // the receiver asked to stop

    void start()
    {
        // started() is due exactly once, either from the first write or from get() when the answer
        // had no body.
        if (started)
            return;
        started = true;
        // curl gives -1 when the length is unknown, as when no Content-Length came, and that
        // becomes nullopt.
        curl_off_t length = -1;
        if (curl_easy_getinfo(handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK)
            length = -1;
        receiver->started(length >= 0 ? std::optional<std::int64_t>(length) : std::nullopt);
    }
};

std::size_t received(char* data, std::size_t size, std::size_t count, void* context)
{
    auto& transfer = *static_cast<Transfer*>(context);
    transfer.start();
    const std::size_t bytes = size * count;
    // A refused block marks the transfer stopped, so that get() can tell it apart from a network
    // error.
    if (!passInBlocks(*transfer.receiver, data, bytes)) {
        transfer.stopped = true;
        return 0;  // makes curl end the transfer with an error
    }
    return bytes;
}

// Called by curl about once a second even while nothing arrives.
int progressed(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    auto& transfer = *static_cast<Transfer*>(context);
    if (!transfer.receiver->cancelled())
        return 0;
    transfer.stopped = true;
    return 1;  // makes curl end the transfer with an error
}

struct CurlHandleDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

}  // namespace

CurlHttpClient::CurlHttpClient()
{
    curl_global_init(CURL_GLOBAL_DEFAULT);
}

CurlHttpClient::~CurlHttpClient()
{
    curl_global_cleanup();
}

// Each row's first two columns are the interface and the destination in hex. An all-zero
// destination is the default route: a row "eth0 00000000 ..." counts, while "lo 00000000 ..." does
// not.
bool hasDefaultRoute(const std::string& routeTable)
{
    std::istringstream lines(routeTable);
    std::string line;
    std::getline(lines, line);  // the heading
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string interfaceName;
        std::string destination;
        if (fields >> interfaceName >> destination && destination == "00000000" && interfaceName != "lo")
            return true;
    }
    return false;
}

bool CurlHttpClient::internetConnected()
{
    std::ifstream table("/proc/net/route");
    std::ostringstream text;
    text << table.rdbuf();
    return hasDefaultRoute(text.str());
}

HttpResult CurlHttpClient::get(const std::string& url, HttpReceiver& receiver)
{
    const std::unique_ptr<CURL, CurlHandleDeleter> handle(curl_easy_init());
    if (!handle)
        return {false, "libcurl: no handle"};
    Transfer transfer{handle.get(), &receiver};
    // curl writes its detailed message here when a transfer fails; it starts empty so that its
    // first byte shows whether curl wrote anything.
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(handle.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle.get(), CURLOPT_USERAGENT, kAgent);
    curl_easy_setopt(handle.get(), CURLOPT_FOLLOWLOCATION, 1L);
    // Not left to the library's defaults: a redirect never leads to a file or another protocol.
    curl_easy_setopt(handle.get(), CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle.get(), CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Statuses of 400 and above end the transfer as CURLE_HTTP_RETURNED_ERROR, instead of handing
    // the error page to the receiver.
    curl_easy_setopt(handle.get(), CURLOPT_FAILONERROR, 1L);
    // Keeps libcurl from installing or raising signals, which are unsafe in a threaded program.
    curl_easy_setopt(handle.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle.get(), CURLOPT_CONNECTTIMEOUT, 30L);
    // A server that stops sending for a minute is as good as gone.
    curl_easy_setopt(handle.get(), CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(handle.get(), CURLOPT_LOW_SPEED_TIME, 60L);
    curl_easy_setopt(handle.get(), CURLOPT_WRITEFUNCTION, &received);
    curl_easy_setopt(handle.get(), CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(handle.get(), CURLOPT_ERRORBUFFER, errorText);
    // Progress callbacks are off by default; turning them on lets progressed() poll for
    // cancellation.
    curl_easy_setopt(handle.get(), CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle.get(), CURLOPT_XFERINFOFUNCTION, &progressed);
    curl_easy_setopt(handle.get(), CURLOPT_XFERINFODATA, &transfer);
    const CURLcode code = curl_easy_perform(handle.get());
    if (code != CURLE_OK) {
        // A stop the receiver asked for is checked first, because curl then reports only a write
        // or callback error.
        if (transfer.stopped)
            return {false, "stopped"};
        if (code == CURLE_HTTP_RETURNED_ERROR) {
            long status = 0;
            curl_easy_getinfo(handle.get(), CURLINFO_RESPONSE_CODE, &status);
            return {false, "HTTP " + std::to_string(status)};
        }
        return {false, errorText[0] != '\0' ? std::string(errorText) : std::string(curl_easy_strerror(code))};
    }
    transfer.start();  // an empty answer calls no write
    return {true, {}};
}

}  // namespace zmk
