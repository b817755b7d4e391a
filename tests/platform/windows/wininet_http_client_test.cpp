/*
 * Runs the shared HTTP client checks from test::checkHttpClient against the WinInet client.
 */
#include <gtest/gtest.h>

#include "platform/http_client_contract.h"
#include "platform/windows/wininet_http_client.h"

namespace zmk {
namespace {

TEST(WinInetHttpClient, ReadsAnswersInBlocksAndReportsWhatWentWrong)
{
    WinInetHttpClient client;
    test::checkHttpClient(client);
}

}  // namespace
}  // namespace zmk
