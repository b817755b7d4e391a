/*
 * Cuts a chunk into blocks: 2500 bytes go on as 1024, 1024 and 452, and an empty chunk passes
 * nothing and returns true.
 */
#include "platform/http_client.h"

#include <algorithm>

namespace zmk {

bool passInBlocks(HttpReceiver& receiver, const char* data, std::size_t size)
{
    for (std::size_t done = 0; done < size;) {
        const std::size_t block = std::min(HttpClient::kBlockSize, size - done);
        if (!receiver.block(data + done, block))
            return false;
        done += block;
    }
    return true;
}

}  // namespace zmk
