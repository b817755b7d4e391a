/*
 * Runs the shared HTTP client contract against CurlHttpClient and a local test server.
 */
#include <gtest/gtest.h>

#include "platform/http_client_contract.h"
#include "platform/linux/curl_http_client.h"

namespace zmk {
namespace {

TEST(CurlHttpClient, ReadsAnswersInBlocksAndReportsWhatWentWrong)
{
    CurlHttpClient client;
    test::checkHttpClient(client);
}

}  // namespace
}  // namespace zmk
