#pragma once

#include <string>
#include <string_view>

namespace zmk {

// UTF-8 <-> wchar_t text for the wide system API: UTF-16 where wchar_t has 16
// bits (Windows), UTF-32 elsewhere.
//
// Windows file names may hold lone surrogates, which no valid UTF-8 can carry.
// narrow writes them as three-byte sequences (the "WTF-8" form) and widen reads
// them back, so that every such name survives the round trip. Other invalid
// input becomes U+FFFD.
std::wstring widen(std::string_view utf8);
std::string narrow(std::wstring_view wide);

}  // namespace zmk
