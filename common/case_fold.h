#pragma once

#include <string>
#include <string_view>

namespace zmk {

// Case folding for names that match without regard to case (settings, INI
// sections and keys, file-name masks): ASCII, Latin-1 and Latin Extended-A,
// which covers Polish and the other languages of code page 1250. Other
// characters and invalid UTF-8 bytes are kept as they are.
char32_t foldCodePoint(char32_t codePoint);

std::string foldCase(std::string_view utf8);
// Appends the folded text to out, so that a caller can reuse one buffer.
void appendFoldedCase(std::string& out, std::string_view utf8);

bool equalsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace zmk
