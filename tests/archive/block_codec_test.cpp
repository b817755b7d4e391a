// The block codecs: every deflater's blocks inflate with every inflater (zlib
// is the reference), incompressible pieces are stored as they are, and
// damaged blocks are refused without writing past the block.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "main/archive/archive_format.h"
#include "main/archive/backup_file.h"
#include "main/archive/block_codec.h"

namespace zmk::test {
namespace {

using archive::kBlockSize;

// Full-range bytes from a seeded std::mt19937, so each seed gives the same content on every run
// and in every build.
std::string randomBytes(std::size_t size, unsigned seed)
{
    std::mt19937 generator(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(generator());
    return bytes;
}

// Appends a word from the list, a number below 100000 and a newline until there are at least size
// bytes, then cuts the text to exactly size, so the last line may end mid-word. "błąd " is
// multi-byte UTF-8, so the words differ in byte length. The result compresses well, but not
// trivially.
std::string textLike(std::size_t size, unsigned seed = 3)
{
    static const char* kWords[] = {"kopia ", "zapasowa ", "plik ", "folder ",
                                   "dysk ",  "raport ",   "błąd ", "the "};
    std::mt19937 generator(seed);
    std::string text;
    while (text.size() < size)
        text += std::string(kWords[generator() % 8]) + std::to_string(generator() % 100000) + "\n";
    text.resize(size);
    return text;
}

// A view of the string's bytes for the codec calls; it stays valid only while the string lives and
// is unchanged.
const unsigned char* bytesOf(const std::string& s)
{
    return reinterpret_cast<const unsigned char*>(s.data());
}

// A deflater or inflater of either codec behind one face, so that every pair
// is tried in both builds.
using Compress = std::function<std::optional<std::int32_t>(const std::string&, unsigned char*)>;
using Inflate = std::function<std::optional<std::size_t>(const std::string&, unsigned char*)>;

struct DeflaterKind {
    const char* name;
    std::function<Compress(int zlibLevel)> make;
};
struct InflaterKind {
    const char* name;
    std::function<Inflate()> make;
};

// The deflater is held in a shared_ptr captured by the returned function, so one deflater object
// serves every piece compressed through that function and lives as long as any copy of the
// function.
template <typename Deflater>
DeflaterKind deflaterKind(const char* name)
{
    return {name, [](int level) -> Compress {
                auto deflater = std::make_shared<Deflater>(level);
                return [deflater](const std::string& piece, unsigned char* out) {
                    return deflater->compress(bytesOf(piece), piece.size(), out);
                };
            }};
}

template <typename Inflater>
InflaterKind inflaterKind(const char* name)
{
    // Each call to make() builds a new inflater, while every call to the returned function reuses
    // that same one. The damaged-block test relies on this to show that one inflater still works
    // after many refusals.
    return {name, []() -> Inflate {
                auto inflater = std::make_shared<Inflater>();
                return [inflater](const std::string& block, unsigned char* out) {
                    return inflater->inflate(bytesOf(block), block.size(), out);
                };
            }};
}

// zlib is always present. libdeflate is added only in builds that define ZMK_HAVE_LIBDEFLATE,
// which gives four deflater and inflater pairs there and one pair otherwise.
std::vector<DeflaterKind> deflaters()
{
    std::vector<DeflaterKind> kinds{deflaterKind<archive::ZlibBlockDeflater>("zlib")};
#ifdef ZMK_HAVE_LIBDEFLATE
    kinds.push_back(deflaterKind<archive::LibdeflateBlockDeflater>("libdeflate"));
#endif
    return kinds;
}

std::vector<InflaterKind> inflaters()
{
    std::vector<InflaterKind> kinds{inflaterKind<archive::ZlibBlockInflater>("zlib")};
#ifdef ZMK_HAVE_LIBDEFLATE
    kinds.push_back(inflaterKind<archive::LibdeflateBlockInflater>("libdeflate"));
#endif
    return kinds;
}

// An output buffer of one block with a fence behind it that must stay untouched.
class FencedBlock {
  public:
    // Holds kBlockSize plus 4096 bytes, all set to 0xa5. A codec is handed data() as if it were a
    // single block, so any write past kBlockSize changes a fence byte. Bytes inside the block that
    // the codec never wrote also keep 0xa5.
    FencedBlock() : m_bytes(kBlockSize + kFence, kFenceByte) {}
    unsigned char* data() { return m_bytes.data(); }
    std::string first(std::size_t size) const { return std::string(m_bytes.begin(), m_bytes.begin() + size); }
    bool fenceIntact() const
    {
        // Only the fence, from kBlockSize to the end, is checked; what the codec wrote inside the
        // block is left to the callers to compare.
        for (std::size_t i = kBlockSize; i < m_bytes.size(); ++i) {
            if (m_bytes[i] != kFenceByte)
                return false;
        }
        return true;
    }

  private:
    static constexpr std::size_t kFence = 4096;
    static constexpr unsigned char kFenceByte = 0xa5;
    std::vector<unsigned char> m_bytes;
};

const TCompressionLevel kLevels[] = {clFastest, clNone, clDefault, clMax};

struct Piece {
    const char* what;
    std::string bytes;
    // Whether the deflater should give up and hand the piece back raw, which it signals with a
    // negative length.
    bool storedAsItIs;  // at every level but clNone
};

std::vector<Piece> pieces()
{
    // The second copy of the 8192 noise bytes lies well within deflate's 32 KiB window, so the
    // deflater can encode it as back-references to the first copy even though neither copy
    // compresses alone.
    const std::string noise = randomBytes(8192, 11);
    return {
        {"text, a full piece", textLike(kBlockSize), false},
        {"text, a short last piece", textLike(5000, 4), false},
        {"one byte", "x", true},
        {"zeros, a full piece", std::string(kBlockSize, '\0'), false},
        {"records with zero padding",
         [] {
             std::string records;
             // Each record is a 4-byte counter in host byte order, eight zero bytes and "REC", 15
             // bytes in all, repeated and cut to kBlockSize. The result is regular enough to
             // compress.
             for (std::uint32_t i = 0; records.size() < kBlockSize; ++i)
                 records += std::string(reinterpret_cast<const char*>(&i), 4) + std::string(8, '\0') + "REC";
             return records.substr(0, kBlockSize);
         }(),
         false},
        {"random bytes, a full piece", randomBytes(kBlockSize, 1), true},
        {"random bytes, a short piece", randomBytes(6000, 2), true},
        {"random bytes repeated: strings deflate finds", noise + noise, false},
        {"random bytes then text", randomBytes(12000, 5) + textLike(kBlockSize - 12000), false},
    };
}

TEST(BlockCodec, EveryDeflatersBlocksInflateWithEveryInflaterAtEveryLevel)
{
    for (const DeflaterKind& deflaterKind : deflaters()) {
        for (const TCompressionLevel level : kLevels) {
            // Both codecs are given the same zlib level that zlibLevelOf maps from the archive's
            // level, so the deflaters are compared like for like.
            const Compress compress = deflaterKind.make(archive::zlibLevelOf(level));
            for (const Piece& piece : pieces()) {
                SCOPED_TRACE(testing::Message() << deflaterKind.name << " level " << static_cast<int>(level)
                                                << ", " << piece.what);
                FencedBlock block;
                const auto length = compress(piece.bytes, block.data());
                ASSERT_TRUE(length.has_value());
                EXPECT_TRUE(block.fenceIntact());
                // A negative length means the piece was stored raw, and its size is minus the
                // piece length. For example, the one-byte piece "x" gives -1.
                const bool stored = *length < 0;
                // clNone stores everything: raw when a stored zlib stream does not fit a block.
                const bool expectStored =
                    level == clNone ? piece.bytes.size() > kBlockSize - 11 : piece.storedAsItIs;
                EXPECT_EQ(stored, expectStored);
                if (stored) {
                    EXPECT_EQ(*length, -static_cast<std::int32_t>(piece.bytes.size()));
                    continue;
                }
                // At the other levels a block that was not stored must be strictly shorter than
                // its piece, so compressing has to save at least one byte.
                if (level != clNone) {
                    EXPECT_LT(static_cast<std::size_t>(*length), piece.bytes.size());
                }
                const std::string compressed = block.first(static_cast<std::size_t>(*length));
                // Each compressed block is inflated by every inflater, each one fresh, into its
                // own fenced buffer.
                for (const InflaterKind& inflaterKind : inflaters()) {
                    SCOPED_TRACE(testing::Message() << "inflated by " << inflaterKind.name);
                    FencedBlock out;
                    const auto size = inflaterKind.make()(compressed, out.data());
                    ASSERT_TRUE(size.has_value());
                    EXPECT_EQ(out.first(*size), piece.bytes);
                    EXPECT_TRUE(out.fenceIntact());
                }
            }
        }
    }
}

TEST(BlockCodec, ClNoneWritesOneStoredZlibBlockAsZlibDoes)
{
    // A short piece at level 0: zlib header 78 01, a final stored block with
    // its length and the length's complement, the bytes, Adler-32 big-endian.
    const std::string text = "kopia kopia kopia kopia zapasowa\n";
    const std::string expected = std::string("\x78\x01\x01\x21\x00\xde\xff", 7) + text + "\xd3\xbd\x0c\x41";
    // Every deflater must produce exactly these bytes at clNone, so which codec is built in does
    // not change what clNone writes.
    for (const DeflaterKind& kind : deflaters()) {
        SCOPED_TRACE(kind.name);
        FencedBlock block;
        const auto length = kind.make(archive::zlibLevelOf(clNone))(text, block.data());
        ASSERT_TRUE(length.has_value());
        EXPECT_EQ(block.first(static_cast<std::size_t>(*length)), expected);
    }
}

TEST(BlockCodec, ZlibWritesTheBytesArchivesHaveAlwaysHeld)
{
    // zlib's level 1, as earlier archives hold it; the reference the other codec is read against.
    const std::string text = "kopia kopia kopia kopia zapasowa\n";
    const std::string expected(
        "\x78\x01\xcb\xce\x2f\xc8\x4c\x54\xc8\xc6\x20\xab\x12\x0b\x12\x8b\xf3\xcb\x13\xb9\x00\xd3\xbd\x0c"
        "\x41",
        25);
    archive::ZlibBlockDeflater deflater(archive::zlibLevelOf(clFastest));
    FencedBlock block;
    const auto length = deflater.compress(bytesOf(text), text.size(), block.data());
    // Only zlib's own output is pinned to these 25 bytes; libdeflate's blocks are checked only by
    // inflating them.
    ASSERT_EQ(length, 25);
    EXPECT_EQ(block.first(25), expected);
}

TEST(BlockCodec, ALevelZlibRefusesFailsEveryPiece)
{
    for (const DeflaterKind& kind : deflaters()) {
        SCOPED_TRACE(kind.name);
        FencedBlock block;
        // The deflater must report failure with no length at all, rather than falling back to a
        // stored block.
        EXPECT_EQ(kind.make(archive::zlibLevelOf(7))(textLike(1000), block.data()), std::nullopt);
    }
}

TEST(BlockCodec, DamagedBlocksAreRefusedWithoutWritingPastTheBlock)
{
    const std::string content = textLike(kBlockSize, 9);
    archive::ZlibBlockDeflater deflater(archive::zlibLevelOf(clDefault));
    FencedBlock made;
    const auto length = deflater.compress(bytesOf(content), content.size(), made.data());
    ASSERT_TRUE(length.has_value() && *length > 0);
    const std::string good = made.first(static_cast<std::size_t>(*length));

    // More than a block of output from a few bytes.
    std::string tooLong(kBlockSize + 1, 'z');
    // 16385 bytes of 'z' compressed by zlib itself at level 9 give a short, valid stream whose
    // only fault is that it inflates to one byte more than a block. compressBound leaves room for
    // zlib's worst case.
    std::vector<unsigned char> overflowing(compressBound(static_cast<uLong>(tooLong.size())));
    uLongf overflowingSize = static_cast<uLongf>(overflowing.size());
    ASSERT_EQ(compress2(overflowing.data(), &overflowingSize, bytesOf(tooLong),
                        static_cast<uLong>(tooLong.size()), 9),
              Z_OK);

    struct Case {
        std::string what;
        std::string bytes;
    };
    std::vector<Case> refused = {
        {"empty", ""},
        {"not zlib data", "abcde"},
        {"a preset dictionary asked for", std::string("\x78\xbb", 2) + good.substr(2)},
        {"a window larger than 32 KiB", std::string("\x88\x98", 2) + good.substr(2)},
        {"inflates past the block",
         std::string(reinterpret_cast<const char*>(overflowing.data()), overflowingSize)},
        {"random bytes", randomBytes(3000, 8)},
    };
    // cut grows by 1 + cut / 8: 0, 1, ..., 7, 8, 10, 12 and so on. Every short prefix is tried,
    // and longer ones at steps of about an eighth, so the number of cases stays small. Every
    // truncation, including the empty one, must be refused.
    for (std::size_t cut = 0; cut < good.size(); cut += 1 + cut / 8)
        refused.push_back({"cut to " + std::to_string(cut) + " bytes", good.substr(0, cut)});
    // The header's check bits and the Adler-32 of the content.
    for (const std::size_t at : {std::size_t{0}, std::size_t{1}, good.size() - 4, good.size() - 1}) {
        std::string flipped = good;
        flipped[at] = static_cast<char>(flipped[at] ^ 0x01);
        refused.push_back({"byte " + std::to_string(at) + " flipped", flipped});
    }

    for (const InflaterKind& kind : inflaters()) {
        SCOPED_TRACE(kind.name);
        const Inflate inflate = kind.make();
        for (const Case& c : refused) {
            SCOPED_TRACE(c.what);
            FencedBlock out;
            EXPECT_EQ(inflate(c.bytes, out.data()), std::nullopt);
            EXPECT_TRUE(out.fenceIntact());
        }
        // A flip anywhere in the compressed data is refused, or (in the bits
        // that pad the last byte) changes nothing: never other content.
        std::size_t flipsRefused = 0;
        // Only the deflate data between the two header bytes and the four-byte trailer is flipped,
        // with bit 0x40 changed in each byte in turn.
        for (std::size_t at = 2; at + 4 < good.size(); ++at) {
            std::string flipped = good;
            flipped[at] = static_cast<char>(flipped[at] ^ 0x40);
            FencedBlock out;
            const auto size = inflate(flipped, out.data());
            ASSERT_TRUE(out.fenceIntact()) << "byte " << at;
            // An inflater may accept a flipped block only if it yields exactly the original
            // content; either way the fence must stay intact.
            if (size)
                EXPECT_EQ(out.first(*size), content) << "byte " << at;
            else
                ++flipsRefused;
        }
        // More than nine in ten of the good.size() - 6 flips must be refused. For example, with a
        // 1006-byte block, more than 900 of the 1000 flips must fail.
        EXPECT_GT(flipsRefused, (good.size() - 6) * 9 / 10);
        // The inflater is still good after all that.
        FencedBlock out;
        // The same inflater object that refused everything above must still decode the good block
        // correctly.
        const auto size = inflate(good, out.data());
        ASSERT_TRUE(size.has_value());
        EXPECT_EQ(out.first(*size), content);
    }
}

TEST(BlockCodec, PlainlyIncompressiblePiecesAreToldApart)
{
    const std::string noise = randomBytes(4096, 21);
    struct Case {
        const char* what;
        std::string piece;
        bool incompressible;
    };
    // 4096 bytes is the shortest piece the check looks at, so 4095 random bytes count as not
    // incompressible. Each of the other cases that return false holds structure deflate can use:
    // repeats, a run of zeros, text or smooth samples.
    const Case cases[] = {
        {"random, a full piece", randomBytes(kBlockSize, 20), true},
        {"random, the smallest piece looked at", randomBytes(4096, 22), true},
        {"random, too short to look at", randomBytes(4095, 23), false},
        {"text", textLike(kBlockSize), false},
        {"random bytes repeated four times", noise + noise + noise + noise, false},
        {"random with a run of zeros in the middle",
         randomBytes(7000, 24) + std::string(2384, '\0') + randomBytes(7000, 25), false},
        {"random with text at the end", randomBytes(13000, 26) + textLike(3384), false},
        {"two-byte values of a slow sine",
         [] {
             std::string samples;
             for (int i = 0; samples.size() < kBlockSize; ++i) {
                 // 16-bit samples of a sine with amplitude 8000 and a period of about 251 samples
                 // (2π × 40), stored in host byte order. The individual bytes vary, but the smooth
                 // signal must still not be flagged as incompressible.
                 const auto value = static_cast<std::int16_t>(8000 * std::sin(i / 40.0));
                 samples.append(reinterpret_cast<const char*>(&value), 2);
             }
             return samples;
         }(),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(archive::looksIncompressible(bytesOf(c.piece), c.piece.size()), c.incompressible);
    }
}

}  // namespace
}  // namespace zmk::test
