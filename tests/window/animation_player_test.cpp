/*
 * Checks decodeAviClip on the built-in monitor clip. A full decode yields each frame at the clip's
 * size with a 125 ms frame time, and cut or malformed input yields no more frames than the clip
 * holds and does not crash.
 */
#include <QByteArray>

#include <gtest/gtest.h>

#include "main/forms/search_form/monitor_clip.h"
#include "main/window/animation_player.h"

namespace zmk::window {
namespace {

TEST(AnimationClip, TheScanAnimationDecodesIntoItsFrames)
{
    const auto clip = monitorClip();
    const AviClip decoded =
        decodeAviClip(QByteArray(reinterpret_cast<const char*>(clip.data()), static_cast<qsizetype>(clip.size())));
    ASSERT_EQ(decoded.frames.size(), static_cast<std::size_t>(kMonitorClipFrames));
    EXPECT_EQ(decoded.frames.front().size(), QSize(kMonitorClipWidth, kMonitorClipHeight));
    EXPECT_EQ(decoded.frameMs, 125);
    EXPECT_NE(decoded.frames[0], decoded.frames[4]) << "the frames differ: the bar moves";
}

TEST(AnimationClip, ADamagedClipGivesWhatCouldBeReadAndNoCrash)
{
    const auto clip = monitorClip();
    const QByteArray whole(reinterpret_cast<const char*>(clip.data()), static_cast<qsizetype>(clip.size()));
    // Cuts at zero, inside the header, midway and one byte short; each decode must stay within the
    // frame count.
    for (qsizetype cut : {qsizetype{0}, qsizetype{11}, qsizetype{300}, whole.size() / 2, whole.size() - 1}) {
        const AviClip decoded = decodeAviClip(whole.left(cut));
        EXPECT_LE(decoded.frames.size(), static_cast<std::size_t>(kMonitorClipFrames)) << cut;
    }
    // A 16-byte header with no frame data after it gives no frames.
    EXPECT_TRUE(decodeAviClip(QByteArray("RIFF\xff\xff\xff\xff" "AVI LIST", 16)).frames.empty());
}

}  // namespace
}  // namespace zmk::window
