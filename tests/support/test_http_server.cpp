/*
 * Listens on the loopback address with a port the system chooses, and runs one thread that accepts
 * connections and answers them one at a time. Each request's path and User-Agent are recorded
 * under the mutex, and the configured Answer for the path is sent. Answers can be cut off,
 * stalled, repeated or given a false length. The destructor sets m_stopping, which ends the accept
 * loop and any stall or repeat, and then joins the thread before closing the listening socket.
 */
#include "support/test_http_server.h"

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstring>
#include <stdexcept>

namespace zmk::test {
namespace {

#ifdef _WIN32
using Socket = SOCKET;
// Windows sockets raise no signal on a closed peer.
constexpr int kSendFlags = 0;
void closeSocket(Socket socket) { ::closesocket(socket); }
// The 50 ms timeout lets acceptLoop check m_stopping again at least that often.
int waitForConnection(Socket socket)
{
    WSAPOLLFD waiting{socket, POLLRDNORM, 0};
    return ::WSAPoll(&waiting, 1, 50);
}
struct Winsock {
    Winsock()
    {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
    }
    ~Winsock() { WSACleanup(); }
};
#else
using Socket = int;
// A send to a peer that has closed returns an error instead of raising SIGPIPE.
constexpr int kSendFlags = MSG_NOSIGNAL;
void closeSocket(Socket socket) { ::close(socket); }
int waitForConnection(Socket socket)
{
    pollfd waiting{socket, POLLIN, 0};
    return ::poll(&waiting, 1, 50);
}
#endif

// send may take only part of the data, so the loop goes on until all is sent; 0 or an error gives
// false.
bool sendAll(Socket connection, const char* data, std::size_t size)
{
    while (size > 0) {
        const auto sent = ::send(connection, data, static_cast<int>(size), kSendFlags);
        if (sent <= 0)
            return false;
        data += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

// The leading "\r\n" keeps the request line from matching. The name must match case for case. The
// value starts after the colon and any spaces: "\r\nUser-Agent: x\r\n" gives "x". An absent header
// gives "".
std::string headerValue(const std::string& request, const std::string& name)
{
    const std::size_t at = request.find("\r\n" + name + ":");
    if (at == std::string::npos)
        return {};
    const std::size_t start = request.find_first_not_of(' ', at + name.size() + 3);
    return request.substr(start, request.find("\r\n", start) - start);
}

}  // namespace

TestHttpServer::TestHttpServer()
{
#ifdef _WIN32
    // Winsock is started once per process, by the first server.
    static Winsock winsock;
#endif
    m_socket = static_cast<std::intptr_t>(::socket(AF_INET, SOCK_STREAM, 0));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port, which getsockname reads back.
    address.sin_port = 0;
    const Socket listening = static_cast<Socket>(m_socket);
    if (::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || ::listen(listening, 16) != 0)
        throw std::runtime_error("test server: cannot listen");
    socklen_t length = sizeof(address);
    ::getsockname(listening, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    // The thread starts only after the socket listens and the port is known.
    m_thread = std::thread([this] { acceptLoop(); });
}

TestHttpServer::~TestHttpServer()
{
    // The loop sees the flag within one wait; the socket is closed only after the join, because
    // the thread uses it until then.
    m_stopping = true;
    m_thread.join();
    closeSocket(static_cast<Socket>(m_socket));
}

std::string TestHttpServer::address() const
{
    return "http://127.0.0.1:" + std::to_string(m_port);
}

void TestHttpServer::serve(const std::string& path, Answer answer)
{
    std::lock_guard lock(m_mutex);
    m_answers[path] = std::move(answer);
}

std::vector<std::string> TestHttpServer::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

std::vector<std::string> TestHttpServer::agents() const
{
    std::lock_guard lock(m_mutex);
    return m_agents;
}

void TestHttpServer::acceptLoop()
{
    const Socket listening = static_cast<Socket>(m_socket);
    while (!m_stopping) {
        // A timeout or an error simply rechecks m_stopping.
        if (waitForConnection(listening) <= 0)
            continue;
        const Socket connection = ::accept(listening, nullptr, nullptr);
#ifdef _WIN32
        if (connection == INVALID_SOCKET)
            continue;
#else
        if (connection < 0)
            continue;
#endif
        // Connections are answered one after another, so a stalled answer holds back every later
        // connection.
        answer(static_cast<std::intptr_t>(connection));
        closeSocket(connection);
    }
}

void TestHttpServer::answer(std::intptr_t socket)
{
    const Socket connection = static_cast<Socket>(socket);
    std::string request;
    char buffer[4096];
    // Only the header block is read; any request body is ignored.
    while (request.find("\r\n\r\n") == std::string::npos) {
        const auto got = ::recv(connection, buffer, sizeof(buffer), 0);
        if (got <= 0)
            return;
        request.append(buffer, static_cast<std::size_t>(got));
    }
    // The path is the request line's second word: "GET /a HTTP/1.0" gives "/a".
    const std::size_t pathStart = request.find(' ') + 1;
    const std::string path = request.substr(pathStart, request.find(' ', pathStart) - pathStart);
    // A path with no answer gets an empty 404, and it is still recorded.
    Answer answer{"", 404};
    {
        std::lock_guard lock(m_mutex);
        m_requests.push_back(path);
        m_agents.push_back(headerValue(request, "User-Agent"));
        if (const auto found = m_answers.find(path); found != m_answers.end())
            answer = found->second;
    }
    std::string head = "HTTP/1.0 " + std::to_string(answer.status) + (answer.status < 400 ? " OK" : " Error") + "\r\n";
    if (answer.withLength)
        head += "Content-Length: " +
                std::to_string(answer.claimedLength.value_or(answer.body.size() * answer.repeat)) + "\r\n";
    head += "Connection: close\r\n\r\n";
    if (!sendAll(connection, head.data(), head.size()))
        return;
    if (answer.stallAfter) {
        // The stall cuts the body after stallAfter bytes; the connection then stays open until the
        // server is stopped.
        const std::size_t sent = std::min(*answer.stallAfter, answer.body.size());
        if (sendAll(connection, answer.body.data(), sent))
            m_bodyBytesSent += sent;
        while (!m_stopping) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return;
    }
    // With breakAfter, each repetition is cut to that many bytes.
    const std::size_t sent = answer.breakAfter ? std::min(*answer.breakAfter, answer.body.size()) : answer.body.size();
    for (std::uint64_t i = 0; i < answer.repeat && !m_stopping; ++i) {
        if (!sendAll(connection, answer.body.data(), sent))
            return;
        // Only fully sent pieces are counted.
        m_bodyBytesSent += sent;
    }
}

}  // namespace zmk::test
