#include "platform/file_system.h"

#include <gtest/gtest.h>

namespace zmk {
namespace {

// Where a look could not tell identity and change time (a file system that
// keeps none, a listing that gives none), size and date alone decide, and
// each of them still does.
TEST(UnchangedSince, SizeAndDateDecideWhereIdentityIsUnknown)
{
    using namespace std::chrono_literals;
    const FileTime date = FileTime{} + 1000h;
    const SeenFile seen{100, date};
    SeenFile identified = seen;
    identified.device = 8;
    identified.fileIndex = 42;
    identified.changeTime = date;
    SeenFile rewritten = identified;
    rewritten.changeTime += 1s;

    const struct {
        const char* what;
        SeenFile now;
        bool unchanged;
    } cases[] = {
        {"the same size and date", SeenFile{100, date}, true},
        {"another date", SeenFile{100, date + 2s}, false},
        {"another size", SeenFile{101, date}, false},
        {"identified now only", identified, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(unchangedSince(seen, c.now), c.unchanged);
    }
    EXPECT_TRUE(unchangedSince(identified, identified));
    EXPECT_FALSE(unchangedSince(identified, rewritten));  // both identified: the change time counts too
}

}  // namespace
}  // namespace zmk
