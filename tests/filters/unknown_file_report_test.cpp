/*
 * Checks that the unknown-file report and its mailto link agree. In the report, every field is
 * keyed and joined with '#' and '=', and spaces become '*'. The mailto link carries an address and
 * subject and then the same report, percent-encoded so that decoding the body gives back exactly
 * the report, whatever characters the path holds.
 */
#include "main/filters/unknown_file_report.h"

#include <gtest/gtest.h>

namespace zmk {
namespace {

// What a mail client does with a header value of a mailto address.
std::string percentDecode(std::string_view text)
{
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A '%' needs two characters after it to be read as a hex byte, so "%3D" becomes '='; a
        // '%' nearer the end is copied as it is.
        if (text[i] == '%' && i + 2 < text.size()) {
            decoded += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

// The default address and subject, up to "Body=": everything after this prefix is the encoded
// report.
constexpr std::string_view kPrefix = "mailto:raporty@zamiatek.example?Subject=Nowy_typ_pliku_[zmk91]&Body=";

UnknownFileFacts exampleFacts(std::string path)
{
    // The fields in order: name, size text, path, signature, version, date; only the path varies
    // between tests.
    return {"my file.tmp", "12 bajtów, 0 KB", std::move(path), "Brak sygnatury", "PRO", "2005-04-05"};
}

TEST(UnknownFileReport, SpacesBecomeStarsInEveryField)
{
    EXPECT_EQ(unknownFileReport(exampleFacts("/home/jan/my file.tmp")),
              "Plik=my*file.tmp#Rozm=12*bajtów,*0*KB#Path=/home/jan/my*file.tmp#Sygn=Brak*sygnatury"
              "#BazaWER=PRO#BazaDAT=2005-04-05");
}

TEST(UnknownFileReport, MailtoBodyDecodesToTheReportWhateverThePath)
{
    const char* paths[] = {
        "/home/jan/my file.tmp",          "C:\\Dokumenty i ustawienia\\Jan\\my file.tmp",
        "/tmp/a&b#c%d+e?f=g/my file.tmp", "/tmp/%41%/my file.tmp",
        "/home/żółw/Łódź ĄĘ/my file.tmp", "/tmp/tab\there/line\nbreak/\x7f/my file.tmp",
        "/tmp/\"<>[]{}|^`/my file.tmp",
    };
    for (const char* path : paths) {
        const UnknownFileFacts facts = exampleFacts(path);
        const std::string mailto = unknownFileMailto(facts);
        ASSERT_EQ(mailto.substr(0, kPrefix.size()), kPrefix) << path;
        const std::string body = mailto.substr(kPrefix.size());

        EXPECT_EQ(percentDecode(body), unknownFileReport(facts)) << path;
        // These 28 characters show '=' as %3D and '#' as %23, with the stars kept: 7 for
        // "Plik%3D", 11 for the name, 3, 4 and 3 more.
        EXPECT_EQ(body.substr(0, 28), "Plik%3Dmy*file.tmp%23Rozm%3D") << path;
        // Nothing that could end the body, start another field or be read
        // differently by a client is left as it is.
        for (const char c : body) {
            const auto byte = static_cast<unsigned char>(c);
            // Printable ASCII other than space, so UTF-8 and control bytes may only appear as %XX.
            EXPECT_TRUE(byte > 0x20 && byte < 0x7f) << path;
            EXPECT_EQ(std::string_view("&#?+= \"<>[]{}|^`\\/").find(c), std::string_view::npos)
                << path << " keeps " << c;
        }
    }
}

TEST(UnknownFileReport, EncodingKeepsStarsAndSafeCharactersAndUsesUtf8Bytes)
{
    EXPECT_EQ(encodeMailtoValue("a*b-c.d_e~f!g$h'i(j)k,l;m:n@o"), "a*b-c.d_e~f!g$h'i(j)k,l;m:n@o");
    // 'ó' is the two UTF-8 bytes C3 B3, each encoded separately.
    EXPECT_EQ(encodeMailtoValue("ó+%#&?="), "%C3%B3%2B%25%23%26%3F%3D");
    EXPECT_EQ(encodeMailtoValue(""), "");
}

TEST(UnknownFileReport, AddressCanBeGiven)
{
    // Empty facts still give every key, each with an empty value.
    EXPECT_EQ(unknownFileMailto({}, "a@b.example"),
              "mailto:a@b.example?Subject=Nowy_typ_pliku_[zmk91]&Body="
              "Plik%3D%23Rozm%3D%23Path%3D%23Sygn%3D%23BazaWER%3D%23BazaDAT%3D");
}

}  // namespace
}  // namespace zmk
