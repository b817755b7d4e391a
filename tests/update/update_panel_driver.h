#pragma once

#include <atomic>

#include "main/forms/search_form/update_panel.h"
#include "platform/http_client.h"

namespace zmk::test {

// The window's side of the update downloads, counted.
struct CountingUpdateView : UpdateWorkView {
    void updateEventsWaiting() override { ++waiting; }
    std::atomic<int> waiting = 0;
};

// A real HTTP client on a machine that counts as connected: the test server is on the loopback.
struct LoopbackNetwork : HttpClient {
    explicit LoopbackNetwork(HttpClient& real) : client(real) {}
    bool internetConnected() override { return true; }
    HttpResult get(const std::string& url, HttpReceiver& receiver) override { return client.get(url, receiver); }
    HttpClient& client;
};

// Opens the panel, checks, and hands the end of every download to the panel, as the window thread does.
inline void runCheck(UpdatePanel& panel)
{
    panel.open();
    panel.Sprawdz_NowosciClick();
    while (panel.downloader().busy()) {
        panel.downloader().waitForEnd();
        panel.deliverUpdateEvents();
    }
}

}  // namespace zmk::test
