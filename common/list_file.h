#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/text_encoding.h"

namespace zmk {

// A list file: one entry per line. Lines end with CR LF, LF or a lone CR; a NUL
// ends the text; a line break at the very end adds no entry; empty lines are
// entries.
std::vector<std::string> splitListText(std::string_view decodedText);
// The entries with CR LF after every one.
std::string joinListText(const std::vector<std::string>& entries);

// False for an entry holding a CR or LF, which would come back as two entries
// each naming something else, or a NUL, which would end the list there.
bool fitsOnOneListLine(std::string_view entry);

// nullopt when the file cannot be read.
std::optional<std::vector<std::string>> readListFile(const std::string& path);
// Replaces the file atomically, in the policy's text form, so that it reads
// back as these entries; an entry that does not fit on one line is left out.
// False when the file cannot be written.
bool writeListFile(const std::string& path, const std::vector<std::string>& entries,
                   TextPolicy policy = nativeTextPolicy());

}  // namespace zmk
