/*
 * Polish texts of the file-details window: the mail-report link with its waiting and ready states,
 * and the errors for a missing filter type, a file that cannot be written and a mail client that
 * will not open.
 */
#pragma once

// The texts of the file-details window TForm8.
namespace zmk::texts {

inline constexpr const char* kUnknownFileLink =
    "Kliknij tutaj, aby wysłać E-mail z raportem dotyczącym tego nowego pliku...";
inline constexpr const char* kPreparingReport = "Czekaj... trwa przygotowanie raportu";
inline constexpr const char* kReportReady = "Gotowe... wyślij klientem poczty ten raport.";
inline constexpr const char* kNoFilterType = "Nie podano żadnego typu filtra !";
inline constexpr const char* kCannotWrite = "Nie można zapisać pliku: ";
inline constexpr const char* kCannotOpenMail = "Nie można otworzyć nowej wiadomości w programie pocztowym !";

}  // namespace zmk::texts
