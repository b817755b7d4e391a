/*
 * Maps the number of junk files found on the monitored drive to the verdict the monitor window
 * shows: a headline, the lines the window fades through, and one of the three level icons. The
 * buckets are tested in ascending order, so each bound is an inclusive upper limit of its range.
 * The drive text is spliced into the lines exactly as it is passed.
 */
#include "monitor/monitor_verdict.h"

namespace zmk::monitor {

Verdict verdictFor(std::size_t found, const std::string& drive)
{
    const std::string& D = drive;
    // Only a count of exactly zero gets the clean verdict, which has a single line.
    if (found == 0)
        return {"Dysk jest czysty", {"Monitorowany dysk " + D + " nie wymaga oczyszczenia."}, LevelIcon::Ikona_Niski};
    // The range is 1 to 49. It keeps the low icon but adds a second line.
    if (found <= 49)
        return {"Dysk ma mało plików tymczasowych",
                {"Monitorowany dysk " + D + " jeszcze nie wymaga oczyszczenia.",
                 "Na dysku mogą być także inne typy plików tymczasowych rzadziej występujące."},
                LevelIcon::Ikona_Niski};
    // This is tested only after the 49 bound, so the range is 50 to 399. For example, 50 files
    // give the medium icon and three lines.
    if (found <= 399)
        return {"Dysk wymaga oczyszczenia !",
                {"Na monitorowanym dysku " + D +
                     " nazbierało się dużo plików tymczasowych. Zaleca się ich usunięcie !",
                 "Występuje także kilkadziesiąt innych typów plików tymczasowych od programów i systemu.",
                 "Dlatego liczba ta może być o wiele większa podczas pełnego skanowania."},
                LevelIcon::Ikona_Sredni};
    // The range is 400 to 900 inclusive. It gets the high icon, and the drive is quoted twice in
    // the lines.
    if (found <= 900)
        return {"Dysk wymaga natychmiastowego oczyszczenia !",
                {"Monitorowany dysk " + D +
                     " zawiera bardzo dużo plików tymczasowych. Powodują one ogólne spowalnianie systemu. Należy je "
                     "usunąć !",
                 "Oprócz standardowych plików tymczasowych, na dysku jest kilkaset mniej popularnych śmieci !",
                 "Pozostawienie ich powoduje fragmentację spowolnienie pracy dysku " + D +
                     ". Uruchom Zamiatek, aby przeprowadzić pełne skanowanie !"},
                LevelIcon::Ikona_Wysoki};
    // Anything above 900, such as 901, keeps the same headline and icon as the bucket before it
    // but gets four lines.
    return {"Dysk wymaga natychmiastowego oczyszczenia !",
            {"Monitorowany dysk " + D +
                 " zawiera ogromne ilości plików tymczasowych. Jest to krytyczna ilość powodująca spowolnienie "
                 "systemu. Należy je jak najszybciej usunąć !",
             "Jest także kilkaset innych, mniej popularnych śmieci, więc wynik pełnego skanowania będzie o wiele "
             "większy.",
             "Pozostawienie tak dużej ilości zbędnych plików na dysku " + D +
                 " powoduje fragmentację i spowolnienie pracy, także całego systemu.",
             "Uruchom Zamiatek, aby przeprowadzić pełne skanowanie i usunąć krytyczną ilość śmieci z tego dysku !"},
            LevelIcon::Ikona_Wysoki};
}

}  // namespace zmk::monitor
