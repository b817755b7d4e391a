#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace zmk::test {

// A real HTTP/1.0 server on 127.0.0.1 and a free port, for tests of the
// update client: each path its answer, one request a connection, on a thread
// of its own until the server is destroyed.
class TestHttpServer {
  public:
    struct Answer {
        std::string body;
        int status = 200;
        bool withLength = true;
        // Closes the connection after this many bytes of the body, the
        // Content-Length still announcing the whole.
        std::optional<std::size_t> breakAfter = std::nullopt;
        // The body is sent this many times over (a large answer without
        // holding it in memory); with withLength the length counts them all.
        std::uint64_t repeat = 1;
        // After the first stallAfter bytes of the body nothing more is sent,
        // and the connection stays open until the server is destroyed.
        std::optional<std::size_t> stallAfter = std::nullopt;
        // Announced instead of the body's real length.
        std::optional<std::uint64_t> claimedLength = std::nullopt;
    };

    TestHttpServer();
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    // "http://127.0.0.1:PORT", without a closing slash.
    std::string address() const;
    void serve(const std::string& path, Answer answer);
    // The paths asked for, in order, with their User-Agent headers.
    std::vector<std::string> requests() const;
    std::vector<std::string> agents() const;
    // The bytes of bodies sent so far, over all requests.
    std::uint64_t bodyBytesSent() const { return m_bodyBytesSent; }

  private:
    void acceptLoop();
    void answer(std::intptr_t connection);

    std::intptr_t m_socket = -1;  // the listening socket, of the system's type
    int m_port = 0;
    std::atomic<bool> m_stopping = false;
    std::atomic<std::uint64_t> m_bodyBytesSent = 0;
    mutable std::mutex m_mutex;
    std::map<std::string, Answer> m_answers;
    std::vector<std::string> m_requests;
    std::vector<std::string> m_agents;
    std::thread m_thread;
};

}  // namespace zmk::test
