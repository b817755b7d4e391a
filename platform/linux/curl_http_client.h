#pragma once

#include "platform/http_client.h"

namespace zmk {

// HTTP through libcurl.
class CurlHttpClient : public HttpClient {
  public:
    CurlHttpClient();
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    // A network interface other than the loopback carries a default route.
    bool internetConnected() override;
    HttpResult get(const std::string& url, HttpReceiver& receiver) override;
};

// Whether the routing table (the text of /proc/net/route) has a default
// route through an interface other than the loopback.
bool hasDefaultRoute(const std::string& routeTable);

}  // namespace zmk
