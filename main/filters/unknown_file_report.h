#pragma once

#include <string>
#include <string_view>

#include "common/web_addresses.h"

namespace zmk {

inline constexpr std::string_view kReportSubject = "Nowy_typ_pliku_[zmk91]";

// What a report tells about an unknown file, under the names of the labels it
// comes from: the details window's, and the main window's database labels.
struct UnknownFileFacts {
    std::string Label9;   // file name
    std::string Label11;  // size text
    std::string Label12;  // full path
    std::string Label21;  // signature text
    std::string Sygnatura_WersjaMODE;
    std::string Sygnatura_Data;
};

// "Plik=...#Rozm=...#Path=...#Sygn=...#BazaWER=...#BazaDAT=..." with every
// space replaced by "*".
std::string unknownFileReport(const UnknownFileFacts& facts);

// Percent-encodes text as the value of a mailto header field: every byte other
// than letters, digits and - . _ ~ ! $ ' ( ) * , ; : @ becomes %XX (UTF-8
// bytes, capital hex digits). '+' is encoded too, since many mail clients read
// it as a space. The client decodes the value back to the text exactly, so the
// report's own "#" and "=" arrive as they were written.
std::string encodeMailtoValue(std::string_view text);

// "mailto:" + address + "?Subject=Nowy_typ_pliku_[zmk91]&Body=" + the encoded report.
std::string unknownFileMailto(const UnknownFileFacts& facts, std::string_view address = kReportAddress);

}  // namespace zmk
