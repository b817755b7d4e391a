#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace zmk {

// Takes what a download brings, in order.
class HttpReceiver {
  public:
    virtual ~HttpReceiver() = default;
    // Once the answer's headers are in: its Content-Length, when it gave one.
    virtual void started(std::optional<std::int64_t> contentLength) = 0;
    // A block of at most HttpClient::kBlockSize bytes; false stops the download.
    virtual bool block(const char* data, std::size_t size) = 0;
    // Asked while the download waits for the network too, at least once a
    // second: true stops the download.
    virtual bool cancelled() const { return false; }
};

struct HttpResult {
    bool completed = false;  // the whole answer was read and handed on
    std::string error;       // why not, when not
};

// Plain HTTP GET, as the update client needs it: the agent name, no extra
// headers, the system's proxy settings, the answer read in blocks of 1024
// bytes. An answer with an error status (400 and above) is an error.
// Redirects are followed to http and https addresses only.
class HttpClient {
  public:
    static constexpr const char* kAgent = "Fast Download";
    static constexpr std::size_t kBlockSize = 1024;

    virtual ~HttpClient() = default;

    // Whether the computer has a connection to the Internet (not the loopback alone).
    virtual bool internetConnected() = 0;
    // Downloads url into the receiver; blocks the calling thread until it ends.
    virtual HttpResult get(const std::string& url, HttpReceiver& receiver) = 0;
};

// Hands a received chunk on in blocks of HttpClient::kBlockSize; false when the receiver stopped.
bool passInBlocks(HttpReceiver& receiver, const char* data, std::size_t size);

}  // namespace zmk
