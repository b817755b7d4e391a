/*
 * Maps a file size in bytes to one row of a fixed five-row table. riskTable exposes the rows, and
 * riskLevelOf picks the last row whose minimum the size reaches.
 */
#include "main/results/risk_level.h"

#include <array>

namespace zmk {
namespace {

constexpr Rgb kGreen{22, 135, 62};
constexpr Rgb kOchre{143, 105, 24};
constexpr Rgb kRed{255, 0, 0};

// Rows must stay in ascending minimumSize order, because riskLevelOf scans from the end and stops
// at the first match. Only the last row sets top.
constexpr std::array<RiskLevel, 5> kRiskTable{{
    {0, "Niski", "Niski", TextColour::Green, kGreen, RiskIcon::Alert_Niski,
     "Plik jest pusty (0 bajtów). Utworzony po zamknięciu programu i nie został skasowany.", false, false},
    {1, "Niski", "Niski", TextColour::Green, kGreen, RiskIcon::Alert_Niski, "-", false, false},
    {670000, "Średni", "Średni", TextColour::Ochre, kOchre, RiskIcon::Alert_Sredni,
     "Plik jest z przedziału 650KB - 4,5MB i klasyfikuje się do zwrócenia uwagi ze względu na swój rozmiar",
     true, false},
    {4750000, "Wysoki", "Wysoki", TextColour::Red, kRed, RiskIcon::Alert_Wysoki,
     "Plik jest z przedziału 4,5 MB - 10 MB i jest podejrzanie duży. Przeczytaj dostępny opis.", true, false},
    {10200000, "Wysoki", "Wysoki !", TextColour::Red, kRed, RiskIcon::Alert_Wysoki,
     "Podejrzany, duży rozmiar pliku - ponad 10 MB. Zaleca się utworzenie kopii zapasowej tego pliku.", true,
     true},
}};

}  // namespace

std::span<const RiskLevel> riskTable()
{
    return kRiskTable;
}

const RiskLevel& riskLevelOf(std::int64_t size)
{
    // The last row whose minimum the size reaches; a negative size cannot come
    // from the file system and reads as empty.
    for (auto row = kRiskTable.rbegin(); row != kRiskTable.rend(); ++row) {
        // For example, 700000 fails the last two rows and reaches 670000, giving the third row. A
        // size of 0 passes only the first row.
        if (size >= row->minimumSize)
            return *row;
    }
    return kRiskTable.front();
}

}  // namespace zmk
