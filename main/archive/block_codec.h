#pragma once

#include <cstddef>

#include "main/archive/libdeflate_block_codec.h"
#include "main/archive/zlib_block_codec.h"

namespace zmk::archive {

// The archive's codec: every block is one complete zlib stream, or the piece
// as it is. Blocks are compressed and inflated one buffer at a time, one
// codec object per thread.
//
// BlockDeflater(int zlibLevel): compress(piece, size, out) gives the block
// length: the number of compressed bytes written into out (room for
// kBlockSize bytes) when they fit into compressedRoom, otherwise -size (the
// piece is stored as it is, and so is a piece that looksIncompressible);
// nullopt on failure (a level zlib refuses fails every piece).
// BlockInflater: inflate(data, size, out) gives the number of bytes written
// into out (room for kBlockSize); nullopt unless the data is one complete
// zlib stream that fits there.
#ifdef ZMK_HAVE_LIBDEFLATE
using BlockDeflater = LibdeflateBlockDeflater;
using BlockInflater = LibdeflateBlockInflater;
constexpr const char* kBlockCodecName = "libdeflate";
#else
using BlockDeflater = ZlibBlockDeflater;
using BlockInflater = ZlibBlockInflater;
constexpr const char* kBlockCodecName = "zlib";
#endif

// The zlib level of a compression level's ordinal (clFastest, clNone,
// clDefault, clMax).
int zlibLevelOf(int compressionLevelOrdinal);

// The room a compressed piece may take. Stored as it is, a piece takes no more
// than its own size and reads back without inflating, so a compressed form
// must be shorter. Level 0 (clNone) writes a stored zlib stream, longer than
// the piece, for every piece that leaves room for one in a block.
std::size_t compressedRoom(std::size_t pieceSize, bool compressing);

// True when a piece is plainly incompressible: bytes spread almost evenly
// over all 256 values (compressed, encrypted or random data) and no repeated
// strings. Such a piece would only come out of the deflater longer than it
// went in, so it is stored as it is without spending a deflate on it. A cheap
// look (a small part of a deflate at the fastest level); a piece that deflate
// would make noticeably smaller is not taken for incompressible. Pieces
// shorter than 4 KiB are not looked at.
bool looksIncompressible(const unsigned char* piece, std::size_t size);

}  // namespace zmk::archive
