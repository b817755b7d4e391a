#include "platform/windows/wininet_http_client.h"

#include <windows.h>
#include <wininet.h>

#include <cstdlib>
#include <memory>
#include <string_view>
#include <type_traits>

#include "common/wide_text.h"

namespace zmk {
namespace {

struct InternetHandleCloser {
    void operator()(HINTERNET handle) const { InternetCloseHandle(handle); }
};
using UniqueInternetHandle = std::unique_ptr<std::remove_pointer_t<HINTERNET>, InternetHandleCloser>;

std::string lastErrorText(const char* what)
{
    return std::string(what) + " (" + std::to_string(GetLastError()) + ")";
}

// A numeric header of the answer read as decimal text, as HttpQueryInfo gives it.
std::optional<std::int64_t> numericHeader(HINTERNET request, DWORD header)
{
    wchar_t text[1024] = {};
    DWORD size = sizeof(text);
    if (!HttpQueryInfoW(request, header, text, &size, nullptr))
        return std::nullopt;
    wchar_t* end = nullptr;
    const long long value = std::wcstoll(text, &end, 10);
    if (end == text || *end != L'\0' || value < 0)
        return std::nullopt;
    return value;
}

bool fromHttpAddress(HINTERNET request)
{
    wchar_t address[4096] = {};
    DWORD size = sizeof(address);
    if (!InternetQueryOptionW(request, INTERNET_OPTION_URL, address, &size))
        return false;
    const std::wstring_view text(address);
    return text.starts_with(L"http://") || text.starts_with(L"https://") || text.starts_with(L"HTTP://") ||
           text.starts_with(L"HTTPS://");
}

}  // namespace

bool WinInetHttpClient::internetConnected()
{
    DWORD flags = 0;
    return InternetGetConnectedState(&flags, 0) != FALSE;
}

HttpResult WinInetHttpClient::get(const std::string& url, HttpReceiver& receiver)
{
    // Both handles close on every way out.
    const UniqueInternetHandle session(
        InternetOpenW(widen(kAgent).c_str(), INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
    if (!session)
        return {false, lastErrorText("InternetOpen")};
    const UniqueInternetHandle request(InternetOpenUrlW(session.get(), widen(url).c_str(), nullptr, 0, 0, 0));
    if (!request)
        return {false, lastErrorText("InternetOpenUrl")};
    // Where the redirects led: an answer from anything but http or https is refused.
    if (!fromHttpAddress(request.get()))
        return {false, "redirected to another protocol"};
    const std::optional<std::int64_t> status = numericHeader(request.get(), HTTP_QUERY_STATUS_CODE);
    if (status && *status >= 400)
        return {false, "HTTP " + std::to_string(*status)};
    const std::optional<std::int64_t> length = numericHeader(request.get(), HTTP_QUERY_CONTENT_LENGTH);
    receiver.started(length);

    char buffer[kBlockSize];
    std::int64_t received = 0;
    for (;;) {
        // WinINet has no progress callback for a synchronous read: a read that
        // waits for a stalled server ends only by the session's receive timeout.
        if (receiver.cancelled())
            return {false, "stopped"};
        DWORD read = 0;
        if (!InternetReadFile(request.get(), buffer, sizeof(buffer), &read))
            return {false, lastErrorText("InternetReadFile")};
        if (read == 0) {
            // A connection closed before the announced end is a broken download, as libcurl reports it.
            if (length && received != *length)
                return {false, "the answer ended after " + std::to_string(received) + " of " + std::to_string(*length) + " bytes"};
            return {true, {}};
        }
        received += read;
        if (!receiver.block(buffer, read))
            return {false, "stopped"};
    }
}

}  // namespace zmk
