#pragma once

#include <string_view>

// Every address of the maker that the programs show, open, mail or store:
// change them here and nowhere else.
namespace zmk {

inline constexpr std::string_view kProductWebPage = "http://www.zamiatek.example/";
// The maker's web host: the product's pages lie under "/zamiatek".
inline constexpr std::string_view kWebHost = "http://www.tarvisoft.example";
// The author: questions, the recommendation's sender and the exit's stored address.
inline constexpr std::string_view kMakerEmail = "kontakt@zamiatek.example";
// Where reports about files the database does not describe go.
inline constexpr std::string_view kReportAddress = "raporty@zamiatek.example";

// The credit links of the "Info i Pomoc" tab: a person, a hosting firm, a forum.
inline constexpr std::string_view kCreditGraphicsAddress = "grafika@zamiatek.example";
inline constexpr std::string_view kCreditHostingPage = "http://www.hosting.example/";
inline constexpr std::string_view kCreditForumPage = "http://forum.example/";

// Not ours: the vendor's article on folders a scan cannot read, in its Polish edition.
inline constexpr std::string_view kScanErrorArticle = "http://support.microsoft.com/kb/309531/pl";

}  // namespace zmk
