/*
 * Declares the WinINet HTTP client: a connection-state check and a streamed GET.
 */
#pragma once

#include "platform/http_client.h"

namespace zmk {

// HTTP through WinINet.
class WinInetHttpClient : public HttpClient {
  public:
    bool internetConnected() override;
    HttpResult get(const std::string& url, HttpReceiver& receiver) override;
};

}  // namespace zmk
