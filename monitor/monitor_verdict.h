#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace zmk::monitor {

// The three level pictures of the monitor window.
enum class LevelIcon { Ikona_Niski, Ikona_Sredni, Ikona_Wysoki };

// What the monitor says of a drive after counting its junk files.
struct Verdict {
    std::string headline;            // Label_Info1
    std::vector<std::string> lines;  // the fading lines of Label_Info2
    LevelIcon icon = LevelIcon::Ikona_Niski;
};

// found: the files of both passes, a file once per mask it matches; drive:
// the monitored drive as the settings hold it, quoted in the lines.
Verdict verdictFor(std::size_t found, const std::string& drive);

}  // namespace zmk::monitor
