/*
 * Defines one check that any HttpClient implementation runs against a local test server: a whole
 * answer, an answer without a length, a broken answer and a 404. Collected records what the client
 * hands its receiver. The check can then compare the body, the reported length, the number of
 * started calls and each block's size.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/http_client.h"
#include "support/test_http_server.h"

namespace zmk::test {

struct Collected : HttpReceiver {
    void started(std::optional<std::int64_t> contentLength) override { length = contentLength; ++starts; }
    bool block(const char* data, std::size_t size) override
    {
        blocks.push_back(size);
        body.append(data, size);
        return true;
    }
    std::optional<std::int64_t> length;
    int starts = 0;
    std::vector<std::size_t> blocks;
    std::string body;
};

// What every HTTP client of the platform does, against a real server on 127.0.0.1.
inline void checkHttpClient(HttpClient& client)
{
    test::TestHttpServer server;
    const std::string body(2600, 'w');
    server.serve("/whole", {body});
    // The third setting, false, makes the server send no length, so started must get an empty
    // optional. The /broken answer must not count as completed.
    server.serve("/no-length", {body, 200, false});
    server.serve("/broken", {body, 200, true, 1000});

    Collected whole;
    const HttpResult result = client.get(server.address() + "/whole", whole);
    EXPECT_TRUE(result.completed) << result.error;
    EXPECT_EQ(whole.body, body);
    EXPECT_EQ(whole.length, std::optional<std::int64_t>(2600));
    EXPECT_EQ(whole.starts, 1);
    for (std::size_t size : whole.blocks) EXPECT_LE(size, HttpClient::kBlockSize);
    EXPECT_EQ(server.agents().front(), "Fast Download");

    Collected unknown;
    EXPECT_TRUE(client.get(server.address() + "/no-length", unknown).completed);
    EXPECT_EQ(unknown.body, body);
    EXPECT_FALSE(unknown.length.has_value());

    Collected broken;
    EXPECT_FALSE(client.get(server.address() + "/broken", broken).completed);

    Collected missing;
    const HttpResult notFound = client.get(server.address() + "/missing", missing);
    EXPECT_FALSE(notFound.completed);
    EXPECT_EQ(notFound.error, "HTTP 404");
}

}  // namespace zmk::test
