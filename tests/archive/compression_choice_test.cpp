#include "main/archive/compression_choice.h"

#include <gtest/gtest.h>

namespace zmk {
namespace {

// Each caption selects the level it names, not the level of the same ordinal.
TEST(CompressionChoice, TheCaptionsSelectTheLevelsTheyName)
{
    EXPECT_EQ(compressionLevelOfChoice(0), clFastest);  // "Szybka (wydajna)"
    EXPECT_EQ(compressionLevelOfChoice(1), clDefault);  // "Normalna (zalecane)"
    EXPECT_EQ(compressionLevelOfChoice(2), clMax);      // "Najlepsza (ekonomiczna)"
    EXPECT_EQ(compressionLevelOfChoice(3), clNone);     // "Bez kompresji (szybka)"
    EXPECT_EQ(compressionLevelOfChoice(-1), clFastest);
    EXPECT_EQ(compressionLevelOfChoice(4), clFastest);
}

}  // namespace
}  // namespace zmk
