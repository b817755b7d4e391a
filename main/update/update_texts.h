/*
 * Holds the Polish texts the update panel shows while it checks for, downloads and installs a new
 * filter database, as UTF-8 string constants.
 */
#pragma once

// The update panel's texts.
namespace zmk::texts::update {

inline constexpr const char* kChecking = "Sprawdzanie aktualizacji bazy na serwerze";
inline constexpr const char* kCheckingNews = "Sprawdzanie informacji o nowościach na stronie Tarvisoft";
inline constexpr const char* kNoInternet = "Błąd połączenia z internetem\nSprawdź połączenie sieciowe lub modemowe";
inline constexpr const char* kUpdateServerError = "Błąd połączenia z serwerem aktualizacji";
// databaseText returns this when update.dll gave no publication date.
inline constexpr const char* kServerError = "Błąd połączenia z serwerem";
// The three captions end in spaces and are joined straight to their values by databaseText. Those
// spaces are all that separates caption from value.
inline constexpr const char* kDateCaption = "Data bazy:      ";
inline constexpr const char* kVersionCaption = "Wersja bazy:   ";
inline constexpr const char* kSizeCaption = "Rozmiar:         ";
inline constexpr const char* kQuestionTitle = "Aktualizacja bazy        ";
inline constexpr const char* kQuestion = "Jest nowa wersja bazy !\n\nCzy chcesz ją pobrać ?";
inline constexpr const char* kDownloading = "Pobieranie bazy z serwera...\nMoże to chwilę potrwać.";
inline constexpr const char* kDeclined = "Anulowano aktualizację... !";
inline constexpr const char* kCurrent = "Posiadasz aktualną bazę filtrów";
inline constexpr const char* kInstalling = "Instalowanie nowej bazy filtrów...";
inline constexpr const char* kRestart = "Aby można było korzystać z nowej bazy,\nwymagane jest ponowne uruchomienie Zamiatka.";
inline constexpr const char* kDone = "Gotowe";
inline constexpr const char* kLoadedOk = "Bazy załadowane - OK";

}  // namespace zmk::texts::update
