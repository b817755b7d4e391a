#pragma once

#include <cstdint>
#include <span>


namespace zmk {

// The colours a window shows its texts in.
enum class TextColour { Default, Green, Ochre, Red, Blue, White };
// The alert icons of the main window and of the details window; at most one shows.
enum class RiskIcon { None, Alert_Niski, Alert_Sredni, Alert_Wysoki };

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
};

// One row of the size-based risk table: deleting a large file may leave a
// program unstable, so the bigger the file, the louder the warning.
struct RiskLevel {
    std::int64_t minimumSize;  // the row covers sizes from here to the next row's minimum
    const char* levelName;     // "Poziom ryzyka:" and the details line
    const char* alertText;     // LabelAlerty
    TextColour colour;         // of both texts
    Rgb rgb;                   // what the colour is on screen
    RiskIcon icon;
    const char* description;  // "Komentarz:"
    bool playsAlert;          // "alert.wav" when sounds are on
    bool top;                 // turns the description blue for the rest of the run
};

inline constexpr const char* kAlertSound = "alert.wav";

// The rows in order of size.
std::span<const RiskLevel> riskTable();
// The row of a size in bytes. Sizes are 64-bit, so files of 2 GiB and more get
// the top row like any other large file.
const RiskLevel& riskLevelOf(std::int64_t size);

}  // namespace zmk
