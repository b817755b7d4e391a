// The filter database shipped in data/Filtry, as the program will read it.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/case_fold.h"
#include "common/file_io.h"
#include "common/ini_file.h"
#include "common/list_file.h"
#include "common/paths.h"
#include "common/text_encoding.h"
#include "main/filters/description_table.h"
#include "main/filters/file_descriptions.h"
#include "main/filters/filter_database.h"
#include "main/scan/mask_pattern.h"
#include "main/scan/mask_set.h"
#include "support/real_files_platform.h"

namespace zmk {
namespace {

// The Filtry folder inside the test data directory that the build defines as ZMK_TEST_DATA_DIR;
// every path below is joined to it.
const std::string kFolder = joinPath(ZMK_TEST_DATA_DIR, "Filtry");


// The six lists of the everyday scan modes, three full and three express; their case-folded union
// is what the signature must report as filters in use.
constexpr const char* kModeLists[] = {"filtr_a1.dat",     "filtr_a2.dat",     "filtr_a3.dat",
                                      "filtr_exp-a1.dat", "filtr_exp-a2.dat", "filtr_exp-a3.dat"};
// Every mask list the checks walk: the six mode lists plus the user, spyware, pornware and
// ignoraltyp lists.
constexpr const char* kMaskLists[] = {
    "filtr_a1.dat",     "filtr_a2.dat",   "filtr_a3.dat",      "filtr_exp-a1.dat",   "filtr_exp-a2.dat",
    "filtr_exp-a3.dat", "filtr_user.dat", "filtr_spyware.dat", "filtr_pornware.dat", "filtr_ignoraltyp.dat"};

std::string pathOf(std::string_view name)
{
    return joinPath(kFolder, name);
}

// A failed read is recorded as a test failure, but the function still returns an empty list so the
// calling test goes on.
std::vector<std::string> masksOf(std::string_view name)
{
    auto masks = readListFile(pathOf(name));
    EXPECT_TRUE(masks) << name;
    return masks.value_or(std::vector<std::string>{});
}

// Case-folded set, so masks that differ only in case count once in the inclusion and count checks.
std::set<std::string> foldedSetOf(const std::vector<std::string>& masks)
{
    std::set<std::string> folded;
    for (const auto& mask : masks)
        folded.insert(foldCase(mask));
    return folded;
}

// On a failed load this records the error and returns an empty parsed INI, so callers still get an
// IniFile to query, with no sections in it.
IniFile descriptions()
{
    auto ini = IniFile::load(pathOf(kDescriptionFile));
    EXPECT_TRUE(ini);
    return ini.value_or(IniFile::parse(""));
}

// What makes a mask useless or harmful in a shipped list; empty when it is fine.
std::string maskProblem(const std::string& mask)
{
    if (mask.empty())
        return "empty";
    // The checks run in this order and only the first problem is reported: " *" comes back as a
    // blank at an edge, not as matching everything.
    if (mask.front() == ' ' || mask.back() == ' ')
        return "blank at an edge";
    if (mask.find_first_of("/\\") != std::string::npos)
        return "path separator";
    // Each byte is cast to unsigned so that Windows-1250 letters at 0x80 and above, negative as
    // plain char, are not taken for control characters.
    if (std::any_of(mask.begin(), mask.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
        return "control character";
    if (mask == "*" || mask == "*.*")
        return "matches everything";
    // open holds the index of the '[' that starts the current set. A '[' inside a set is an
    // ordinary character and a ']' outside one is ignored, so "[[a]" passes, "x[]" is an empty set
    // and "a[b" is unclosed.
    std::size_t open = std::string::npos;
    for (std::size_t i = 0; i < mask.size(); ++i) {
        if (mask[i] == '[' && open == std::string::npos)
            open = i;
        else if (mask[i] == ']' && open != std::string::npos) {
            if (i == open + 1)
                return "empty set";
            open = std::string::npos;
        }
    }
    return open == std::string::npos ? "" : "unclosed '['";
}

// A name the mask matches: "*" as "abc", "?" as "x", a set as its first
// character, a negated set as the first of "xa0_" it lets through.
std::string sampleOf(std::string_view mask)
{
    std::string sample;
    for (std::size_t i = 0; i < mask.size(); ++i) {
        // close is looked up only at a '['; a '[' with no later ']' falls through to the last
        // branch and is copied as a literal character.
        const std::size_t close = mask[i] == '[' ? mask.find(']', i + 1) : std::string_view::npos;
        if (mask[i] == '*')
            sample += "abc";
        else if (mask[i] == '?')
            sample += 'x';
        else if (close != std::string_view::npos) {
            const std::string_view set = mask.substr(i + 1, close - i - 1);
            if (!set.empty() && set.front() == '!') {
                // The set alone becomes a one-set pattern; "[!x]" rejects 'x' and accepts 'a', so
                // "f[!x]?.log" yields "fax.log". If none of the four characters passes, nothing is
                // appended for this set.
                const MaskPattern oneOf(mask.substr(i, close - i + 1));
                for (const char c : std::string_view("xa0_")) {
                    if (oneOf.matches(std::string(1, c))) {
                        sample += c;
                        break;
                    }
                }
            } else
                sample += set.substr(0, 1);
            // Moves i to the ']' so the loop's increment resumes right after the set.
            i = close;
        } else
            sample += mask[i];
    }
    return sample;
}

bool isDescribed(const IniFile& ini, const std::string& name)
{
    const std::string folded = foldCase(name);
    // The extension keeps its dot and starts at the last dot, so "kopia.tar.gz" gives ".gz"; a
    // name without a dot passes an empty extension.
    const std::size_t dot = folded.rfind('.');
    const std::string extension = dot == std::string::npos ? "" : folded.substr(dot);
    return !describeFile(ini, folded, extension).unknown;
}

// A name the mask finds that the details window describes without falling back
// to "Brak danych": the mask's own sample, a described whole name, or a sample
// with a described extension. Empty when there is none.
std::string describedNameFor(const IniFile& ini, const std::string& mask)
{
    const MaskPattern pattern(mask);
    std::vector<std::string> candidates{sampleOf(mask)};
    const std::size_t dot = mask.rfind('.');
    // The stem is the mask before its last dot, sampled the same way. A dot at index 0, or no dot,
    // keeps the whole mask: "*.tmp" has stem "abc", while ".DS_Store" stays ".DS_Store".
    const std::string stem = sampleOf(dot != std::string::npos && dot > 0 ? mask.substr(0, dot) : mask);
    // Candidates follow the mask's own sample in section order. Each section starting with '.'
    // adds "abc" plus it and the stem plus it; any other section adds its own name. For "*.tmp"
    // with a ".tmp" section this tries "abc.tmp" twice.
    for (const auto& section : ini.sectionNames()) {
        if (section.starts_with('.')) {
            candidates.push_back("abc" + section);
            candidates.push_back(stem + section);
        } else
            candidates.push_back(section);
    }
    // The first candidate that the mask matches and that describeFile knows wins. Every candidate
    // is checked against the mask, since most sections do not fit a given mask.
    for (const auto& candidate : candidates) {
        if (pattern.matches(candidate) && isDescribed(ini, candidate))
            return candidate;
    }
    return "";
}

TEST(ShippedDatabase, AllFilesArePresentAndTheSignaturePassesTheTest)
{
    test::RealFilesPlatform platform;
    // nullopt means no expected database file is missing from the folder, which is given with its
    // trailing separator.
    EXPECT_EQ(firstMissingDatabaseFile(platform.fileSystem(), withTrailingSeparator(kFolder)), std::nullopt);

    const SignatureFile signature = readSignatureFile(pathOf(kSignatureFile));
    // The shipped key must pass against the built-in key, and showing the signature must enable
    // scanning without raising any dialog.
    EXPECT_TRUE(isAuthentic(signature.key, kBuiltInDatabaseKey));
    DatabaseStatus status;
    ScriptedDialogs dialogs;
    EXPECT_TRUE(showSignature(status, signature, kBuiltInDatabaseKey, dialogs));
    EXPECT_TRUE(status.scanningEnabled);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_FALSE(signature.code.empty());
    EXPECT_FALSE(signature.mode.empty());
    const std::string& date = signature.date;
    // Only the shape of the date is checked: ten characters with dashes at index 4 and 7, as in
    // year-month-day.
    EXPECT_TRUE(date.size() == 10 && date[4] == '-' && date[7] == '-') << date;
}

TEST(ShippedDatabase, EveryFileIsWindows1250WithCrLf)
{
    for (const char* name : kDatabaseFiles) {
        SCOPED_TRACE(name);
        const auto bytes = readWholeFile(pathOf(name));
        ASSERT_TRUE(bytes);
        for (std::size_t i = 0; i < bytes->size(); ++i) {
            const char c = (*bytes)[i];
            // Line ends must come as CRLF pairs: each CR needs a following LF and each LF a
            // preceding CR.
            if (c == '\r') {
                ASSERT_TRUE(i + 1 < bytes->size() && (*bytes)[i + 1] == '\n') << "lone CR at " << i;
            }
            if (c == '\n') {
                ASSERT_TRUE(i > 0 && (*bytes)[i - 1] == '\r') << "lone LF at " << i;
            }
        }
        // Read by detection, a file whose Windows-1250 bytes passed for UTF-8
        // would come out garbled: each is plain ASCII or no valid UTF-8.
        EXPECT_EQ(decodeAnsiText(*bytes), windows1250ToUtf8(*bytes));
        // An empty file has no line end to check; any other must end its last line with CRLF.
        if (!bytes->empty()) {
            EXPECT_TRUE(bytes->ends_with("\r\n"));
        }

        // The five bytes Windows-1250 leaves undefined decode to C1 controls;
        // no file may hold those or C0 controls (the table's tabs aside).
        const std::string text = windows1250ToUtf8(*bytes);
        // Only the description table may hold tabs, which separate its fields.
        const bool tabsAllowed = std::string_view(name) == kDescriptionTableFile;
        for (std::size_t i = 0; i < text.size();) {
            const Utf8Char c = decodeUtf8At(text, i);
            // C0 controls below U+0020 and everything from DEL through U+009F count as control
            // characters; CR and LF are allowed in every file.
            const bool control = c.codePoint < 0x20 || (c.codePoint >= 0x7f && c.codePoint < 0xa0);
            const bool allowed =
                c.codePoint == '\r' || c.codePoint == '\n' || (tabsAllowed && c.codePoint == '\t');
            ASSERT_TRUE(!control || allowed) << "control character U+" << std::hex << unsigned(c.codePoint);
            // Steps by the decoded character's byte length so multi-byte letters are read whole.
            i += c.length;
        }
        // Polish text in Windows-1250 is never valid UTF-8; a file that is was
        // written in the wrong encoding.
        const bool ascii = std::all_of(bytes->begin(), bytes->end(),
                                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        EXPECT_TRUE(ascii || !isValidUtf8(*bytes));
    }
    // Both description files hold Polish text, so after decoding each must still contain ą and ł.
    for (const char* name : {kDescriptionFile, kDescriptionTableFile}) {
        const std::string text = windows1250ToUtf8(readWholeFile(pathOf(name)).value_or(""));
        EXPECT_NE(text.find("ą"), std::string::npos) << name << " lost its diacritics";
        EXPECT_NE(text.find("ł"), std::string::npos) << name << " lost its diacritics";
    }
    // The path-ignore file must exist and be empty: a missing file reads as no value, which does
    // not equal the empty string.
    EXPECT_EQ(readWholeFile(pathOf(kPathIgnoreFile)), "");
}

TEST(ShippedDatabase, MaskListsHoldNoMalformedOrRepeatedMasks)
{
    for (const char* name : kMaskLists) {
        // Keyed by the folded mask, with the first spelling kept for the message, so "*.TMP" after
        // "*.tmp" is reported as repeating "*.tmp".
        std::map<std::string, std::string> seen;
        for (const auto& mask : masksOf(name)) {
            EXPECT_EQ(maskProblem(mask), "") << name << ": '" << mask << "'";
            const auto [it, added] = seen.emplace(foldCase(mask), mask);
            EXPECT_TRUE(added) << name << ": '" << mask << "' repeats '" << it->second << "'";
        }
    }
}

TEST(ShippedDatabase, ModesNestAndEachExpressListStaysInsideItsMode)
{
    // Every folded mask of inner must be in outer. The calls below nest a1 inside a2 inside a3,
    // put each express list inside its full mode and inside the next larger express list, and put
    // the user list inside Bezpieczny.
    const auto includes = [](const char* outer, const char* inner) {
        const auto big = foldedSetOf(masksOf(outer));
        for (const auto& mask : foldedSetOf(masksOf(inner)))
            EXPECT_TRUE(big.contains(mask))
                << "'" << mask << "' of " << inner << " is missing from " << outer;
    };
    includes("filtr_a2.dat", "filtr_a1.dat");
    includes("filtr_a3.dat", "filtr_a2.dat");
    includes("filtr_a1.dat", "filtr_exp-a1.dat");
    includes("filtr_a2.dat", "filtr_exp-a2.dat");
    includes("filtr_a3.dat", "filtr_exp-a3.dat");
    includes("filtr_exp-a2.dat", "filtr_exp-a1.dat");
    includes("filtr_exp-a3.dat", "filtr_exp-a2.dat");
    includes("filtr_a1.dat", "filtr_user.dat");
}

TEST(ShippedDatabase, ListSizesFitTheirModes)
{
    struct Range {
        const char* file;
        std::size_t low;
        std::size_t high;
    };
    // The bounds are inclusive: filtr_a1.dat passes with 80 or 150 masks but fails with 151.
    const Range ranges[] = {
        {"filtr_a1.dat", 80, 150},         {"filtr_a2.dat", 150, 250},       {"filtr_a3.dat", 300, 5000},
        {"filtr_exp-a1.dat", 15, 40},      {"filtr_exp-a2.dat", 15, 40},     {"filtr_exp-a3.dat", 15, 40},
        {"filtr_user.dat", 1, 20},         {"filtr_spyware.dat", 100, 5000}, {"filtr_pornware.dat", 40, 5000},
        {"filtr_ignoraltyp.dat", 10, 500},
    };
    for (const auto& [file, low, high] : ranges) {
        const std::size_t size = masksOf(file).size();
        EXPECT_TRUE(size >= low && size <= high)
            << file << ": " << size << " masks, expected " << low << "-" << high;
    }
}

TEST(ShippedDatabase, SignatureCountsAreWhatTheListsHold)
{
    // Masks in use are the union of the six mode lists, case-folded so that a mask shared by
    // several lists counts once.
    std::set<std::string> everyday;
    for (const char* name : kModeLists)
        everyday.merge(foldedSetOf(masksOf(name)));
    // All filters add the user, spyware and pornware lists to that union; the ignoraltyp list is
    // left out.
    std::set<std::string> all = everyday;
    for (const char* name : {"filtr_user.dat", "filtr_spyware.dat", "filtr_pornware.dat"})
        all.merge(foldedSetOf(masksOf(name)));

    const SignatureFile signature = readSignatureFile(pathOf(kSignatureFile));
    // Signature fields are text, so each count is compared as a decimal string.
    EXPECT_EQ(signature.filtersInUse, std::to_string(everyday.size()));
    EXPECT_EQ(signature.allFilters, std::to_string(all.size()));
    // Spyware and pornware are compared by raw line count, not by a folded set.
    EXPECT_EQ(signature.spywareFilters, std::to_string(masksOf("filtr_spyware.dat").size()));
    EXPECT_EQ(signature.pornwareFilters, std::to_string(masksOf("filtr_pornware.dat").size()));
}

TEST(ShippedDatabase, EveryMaskFindsANameTheDetailsWindowDescribes)
{
    const IniFile ini = descriptions();
    for (const char* name : kMaskLists) {
        // The type ignore list is skipped; every mask of the other lists must reach at least one
        // described name.
        if (std::string_view(name) == kTypeIgnoreFile)
            continue;
        for (const auto& mask : masksOf(name))
            EXPECT_NE(describedNameFor(ini, mask), "") << name << ": no description for '" << mask << "'";
    }
}

TEST(ShippedDatabase, EveryDescriptionIsComplete)
{
    const IniFile ini = descriptions();
    const auto sections = ini.sectionNames();
    ASSERT_FALSE(sections.empty());
    // The no-data section must come first and be complete itself: it needs text under its own name
    // and a commonness value that parses.
    EXPECT_EQ(sections.front(), kNoDataSection);
    EXPECT_FALSE(ini.value(kNoDataSection, kNoDataSection).empty());
    EXPECT_TRUE(commonnessOf(ini.value(kNoDataSection, "pos")));

    for (const auto& section : sections) {
        SCOPED_TRACE(section);
        // A section's description is stored under a key equal to the section name; "?" counts as
        // missing.
        const std::string text = ini.value(section, section);
        EXPECT_FALSE(text.empty() || text == "?");
        EXPECT_FALSE(ini.value(section, "sygnatura").empty());
        const std::string pos = ini.value(section, "pos");
        // pos must parse and print back unchanged, so "3" passes while "03" or " 3" fails.
        EXPECT_TRUE(commonnessOf(pos) && std::to_string(*commonnessOf(pos)) == pos) << pos;
        if (section == kNoDataSection)
            continue;
        // Section names must already be in folded case, because describeFile is given names folded
        // first.
        EXPECT_EQ(foldCase(section), section) << "the details window looks names up in lower case";
        const std::string typ = ini.value(section, "typ");
        // typ must be exactly one character that categoryIconOf maps to an icon.
        EXPECT_TRUE(typ.size() == 1 && categoryIconOf(typ)) << typ;
    }
}

TEST(ShippedDatabase, TheDescriptionTableHasARowForEveryDescribedType)
{
    const auto lines = readListFile(pathOf(kDescriptionTableFile));
    ASSERT_TRUE(lines);
    for (const auto& line : *lines) {
        // type TAB description TAB one icon digit of the legend
        const std::size_t first = line.find('\t');
        const std::size_t last = line.rfind('\t');
        // first != last requires at least two tabs; the icon is everything after the last tab.
        ASSERT_TRUE(first != std::string::npos && first != last) << line;
        const std::string icon = line.substr(last + 1);
        // The digit must index the legend: with a legend of n entries, '0' through the digit for
        // n-1 are accepted.
        EXPECT_TRUE(icon.size() == 1 && icon[0] >= '0' &&
                    icon[0] < '0' + static_cast<int>(kDescriptionIconLegend.size()))
            << line;
    }

    const auto rows = readDescriptionTable(pathOf(kDescriptionTableFile));
    ASSERT_TRUE(rows);
    // Equal counts show that the reader dropped or merged no line of the file.
    ASSERT_EQ(rows->size(), lines->size());
    std::set<std::string> types;
    for (const auto& row : *rows) {
        EXPECT_TRUE(types.insert(row.type).second) << "row '" << row.type << "' repeats";
        EXPECT_FALSE(row.description.empty()) << row.type;
    }

    const IniFile ini = descriptions();
    std::set<std::string> rowsInUse;
    for (const auto& section : ini.sectionNames()) {
        if (section == kNoDataSection)
            continue;
        // A row stands for a section when its type equals the section name, or matches it when
        // read as a mask, and its description is the section's text. The first such row is marked
        // as in use.
        const auto standsFor = [&](const DescriptionRow& row) {
            return (row.type == section || MaskPattern(row.type).matches(section)) &&
                   row.description == ini.value(section, section);
        };
        const auto row = std::find_if(rows->begin(), rows->end(), standsFor);
        if (row == rows->end())
            ADD_FAILURE() << "no row of the table stands for '" << section << "'";
        else
            rowsInUse.insert(row->type);
    }
    // The reverse check: a row that no section uses is reported too.
    for (const auto& row : *rows)
        EXPECT_TRUE(rowsInUse.contains(row.type)) << "row '" << row.type << "' describes no section";
}

// Names whose loss would hurt. Bezpieczny and Pośredni must not find any of
// them, by any mask.
constexpr const char* kMustNeverBeFound[] = {
    // documents
    "raport.docx",
    "Umowa.doc",
    "budżet.xlsx",
    "Budzet 2024.xls",
    "prezentacja.pptx",
    "notatki.txt",
    "README.md",
    "LICENSE",
    "praca.odt",
    "arkusz.ods",
    "slajdy.odp",
    "faktura.pdf",
    "list.rtf",
    "dane.csv",
    "Normal.dotm",
    "szablon.dotx",
    "manual.chm",
    "pomoc.hlp",
    "praca.tex",
    "bibliografia.bib",
    "rysunek.vsdx",
    "plan.mpp",
    // pictures
    "IMG_2024.jpg",
    "zdjęcie.jpeg",
    "screenshot.png",
    "logo.svg",
    "skan.tiff",
    "photo.heic",
    "obraz.bmp",
    "animacja.gif",
    "projekt.psd",
    "projekt.xcf",
    "DSC_0001.NEF",
    "IMG_0001.CR2",
    "folder.jpg",
    "ikona.ico",
    "tapeta.webp",
    // music and video
    "piosenka.mp3",
    "nagranie.wav",
    "utwor.flac",
    "audio.ogg",
    "film.mp4",
    "film.mkv",
    "klip.avi",
    "video.mov",
    "podcast.m4a",
    "napisy.srt",
    // source code and build files
    "main.cpp",
    "main.c",
    "util.h",
    "lib.rs",
    "main.go",
    "App.java",
    "script.py",
    "app.js",
    "index.ts",
    "style.css",
    "index.html",
    "Program.cs",
    "unit1.pas",
    "Makefile",
    "CMakeLists.txt",
    "build.gradle",
    "pom.xml",
    "Cargo.toml",
    "Cargo.lock",
    "package.json",
    "package-lock.json",
    "go.mod",
    "requirements.txt",
    "setup.py",
    "Dockerfile",
    ".gitignore",
    ".editorconfig",
    "meson.build",
    "configure.ac",
    "projekt.sln",
    "projekt.vcxproj",
    "projekt.csproj",
    "schema.sql",
    "notebook.ipynb",
    "core.py",
    // settings
    ".bashrc",
    ".profile",
    ".zshrc",
    ".vimrc",
    "config.ini",
    "settings.json",
    ".gitconfig",
    "hosts",
    "fstab",
    "passwd",
    "shadow",
    "sudoers",
    "resolv.conf",
    "nginx.conf",
    "my.cnf",
    ".npmrc",
    ".env",
    "php.ini",
    "desktop.ini",
    "prefs.js",
    "Preferences",
    "Bookmarks",
    "known_hosts",
    "authorized_keys",
    "crontab",
    // databases
    "places.sqlite",
    "places.sqlite-wal",
    "places.sqlite-journal",
    "cookies.sqlite",
    "data.db",
    "photos.db",
    "app.mdb",
    "baza.accdb",
    "History",
    "Login Data",
    "Web Data",
    "ibdata1",
    "ib_logfile0",
    "baza.sqlite3",
    "dane.mdf",
    "dane_log.ldf",
    "000005.ldb",
    "MANIFEST-000001",
    "CURRENT",
    "LOCK",
    "LOG",
    // mail
    "Outlook.pst",
    "archiwum.pst",
    "Outlook.ost",
    "inbox.mbox",
    "Inbox",
    "wiadomosc.eml",
    "list.msg",
    "Inbox.msf",
    "kontakty.vcf",
    "kalendarz.ics",
    // keys, certificates, wallets
    "id_rsa",
    "id_rsa.pub",
    "id_ed25519",
    "id_ecdsa",
    "cert.pem",
    "private.key",
    "server.crt",
    "wallet.dat",
    "hasla.kdbx",
    "sejf.kdb",
    "sekret.gpg",
    "klucz.asc",
    "cert.pfx",
    "keystore.jks",
    ".netrc",
    "credentials",
    "pubring.kbx",
    "trustdb.gpg",
    // version control
    "HEAD",
    "index",
    "ORIG_HEAD",
    "FETCH_HEAD",
    "MERGE_HEAD",
    "packed-refs",
    "config",
    "description",
    "pack-1a2b3c4d.pack",
    "pack-1a2b3c4d.idx",
    "COMMIT_EDITMSG",
    "master",
    ".gitmodules",
    ".gitattributes",
    "pre-commit.sample",
    "e69de29bb2d1d6434b8b29ae775ad8c2e48c53",
    // system
    "ntuser.dat",
    "NTUSER.DAT.LOG1",
    "UsrClass.dat",
    "pagefile.sys",
    "hiberfil.sys",
    "swapfile.sys",
    "boot.ini",
    "bootmgr",
    "BCD",
    "SYSTEM",
    "SOFTWARE",
    "SAM",
    "ntoskrnl.exe",
    "hal.dll",
    "bootx64.efi",
    "io.sys",
    "command.com",
    "autoexec.bat",
    "config.sys",
    "vmlinuz",
    "vmlinuz-6.1.0-13-amd64",
    "initrd.img",
    "initrd.img-6.1.0-13-amd64",
    "grub.cfg",
    "System.map",
    "machine-id",
    "os-release",
    "core",
    // programs and libraries
    "setup.exe",
    "unins000.exe",
    "unins000.dat",
    "libc.so.6",
    "libssl.so.3",
    "ld-linux-x86-64.so.2",
    "kernel32.dll",
    "msvcr100.dll",
    "driver.sys",
    "app.AppImage",
    "instalator.msi",
    "gra.jar",
    "app.apk",
    "pakiet.deb",
    "pakiet.rpm",
    "python3",
    // archives and disk images
    "backup.zip",
    "kopia.tar.gz",
    "projekt.7z",
    "dane.rar",
    "archiwum.tar",
    "kopia.tar.xz",
    "backup.tgz",
    "obraz.iso",
    "dysk.img",
    "maszyna.vdi",
    "maszyna.vmdk",
    "maszyna.qcow2",
    "dysk.vhdx",
    "install.wim",
    "archiwum.zip.001",
    // fonts and ebooks
    "arial.ttf",
    "DejaVuSans.ttf",
    "font.otf",
    "font.woff2",
    "cour.fon",
    "książka.epub",
    "książka.mobi",
    "książka.azw3",
    "książka.fb2",
    "komiks.cbz",
    "podręcznik.djvu",
    // work of other programs
    "scena.blend",
    "model.skp",
    "rysunek.dwg",
    "plytka.kicad_pcb",
    "schemat.kicad_sch",
    "utwor.mscz",
    "rysunek.cdr",
    "mission.sqm",
    "slot1.sav",
    "projekt.prproj",
    "wspornik.SLDPRT",
    "złożenie.SLDASM",
    "szablon.xltx",
    "pokaz.ppsx",
    // backups programs keep of the user's work: the previous version, or the
    // only one left when the original is lost
    "Kopia zapasowa raport.wbk",
    "budżet.xlk",
    "wp{wp}.bk1",
    "scena.blend1",
    "scena.blend2",
    "model.skb",
    "obudowa.3dmbak",
    "wspornik.FCStd1",
    "wspornik.FCBak",
    "plytka.kicad_pcb-bak",
    "schemat.kicad_sch-bak",
    "zasilacz.sch-bak",
    "plytka.b#1",
    "schemat.s#2",
    ".sonata.mscz,",
    "Backup_of_logo.cdr",
    "unit1.~pas",
    "unit1.~h",
    "raport.~final.docx",
    "rysunek.bak",
    "baza.bak",
    "fstab.old",
    "main.c.orig",
    "dane.bkp",
    // database exports
    "EXPDAT.DMP",
    "hr_2024-01-15.dmp",
    "pełny_eksport.dmp",
    // unsaved work that editors and programs recover from
    ".raport.txt.swp",
    ".raport.txt.swo",
    ".raport.txt.swn",
    ".notatki.txt.kate-swp",
    "Main.java.___jb_tmp___",
    "Main.java.___jb_old___",
    "dokument.txt.crswap",
    "scena.blend@",
    "Ubuntu.vbox-tmp",
    "~$$schemat.~vsdx",
    // what CHKDSK rescued from a damaged disk
    "FILE0000.CHK",
    "FILE0042.CHK",
    // dumps kept for analysis
    "java_pid4242.hprof",
    "heapdump-2024-01-15.hprof",
    "serwis.exe.4242.dmp",
    // downloads in progress
    "film.mkv.crdownload",
    "Unconfirmed 123456.crdownload",
    "ubuntu-24.04.iso.part",
    "setup.exe.partial",
    "archiwum.zip.opdownload",
    // files of databases and Git that look like logs and checkpoints
    "fix.log",
    "000123.log",
    "V01.chk",
    "V01.log",
    "V0100042.log",
    "MSS.log",
    "00000000000000000000.log",
    "ddl_recovery.log",
    "tc.log",
    // Zamiatek's own files
    "kopia.zmb",
    "dziennik.zmk",
    "filtr_a1.dat",
    "sygn.dll",
};

TEST(ShippedDatabase, BezpiecznyAndPosredniNeverFindValuableFiles)
{
    // Each mask is tried alone with MaskPattern rather than as a MaskSet, so a failure names the
    // exact mask that finds the file.
    for (const char* list : {"filtr_a1.dat", "filtr_a2.dat"}) {
        const auto masks = masksOf(list);
        ASSERT_FALSE(masks.empty());
        for (const auto& mask : masks) {
            const MaskPattern pattern(mask);
            for (const char* name : kMustNeverBeFound)
                EXPECT_FALSE(pattern.matches(name)) << list << ": '" << mask << "' finds " << name;
        }
    }
}

TEST(ShippedDatabase, BezpiecznyFindsTheCommonJunk)
{
    // Each name must be taken by some Bezpieczny mask; these include alternate-stream names after
    // a colon and Office owner files with the "~$" prefix.
    const char* junk[] = {
        "plik.tmp",
        "~WRL0001.tmp",
        "instalacja.$$$",
        "Thumbs.db",
        "thumbcache_256.db",
        "IconCache.db",
        "ehthumbs.db",
        ".DS_Store",
        "~$raport.docx",
        "~$budzet.xlsx",
        ".~lock.raport.odt#",
        "notatki.txt~",
        "MEMORY.DMP",
        "Mini012324-01.dmp",
        "011524-12345-01.dmp",
        "WATCHDOG-20240115-1307.dmp",
        "4f1c3a2b-9d8e-4c7b-a6f5-0e1d2c3b4a59.dmp",
        "4f1c3a2b-9d8e-4c7b-a6f5-0e1d2c3b4a59.extra",
        "raport.wer",
        "CVR4A2F.tmp.cvr",
        "hs_err_pid4242.log",
        "zdjecie.jpg:Zone.Identifier",
        "Thumbs.db:encryptable",
        "NOTEPAD.GID",
        "windows.chw",
        "sqmdata00.sqm",
        "BrowserMetrics-5F2C.pma",
        "CrashpadMetrics-active.pma",
        "MSI3a1b.LOG",
        "dd_vcredist_x64.log",
        "~$szablon.xltx",
        "~$pokaz.ppsx",
        "~$wspornik.SLDPRT",
        "pspbrwse.jbf",
        "ZbThumbnail.info",
        ".BridgeCache",
        ".BridgeCacheT",
        ".thumbdata4--1967290299",
        "ShellIconCache",
        ":2eDS_Store",
        ".fuse_hidden0000001a00000002",
    };
    // The MaskSet matches a name when any mask of filtr_a1.dat does.
    MaskSet bezpieczny(masksOf("filtr_a1.dat"));
    for (const char* name : junk)
        EXPECT_TRUE(bezpieczny.matches(name)) << name;
}

TEST(ShippedDatabase, PosredniAddsLogsByNameRotatedLogsAndAppleDouble)
{
    const char* junk[] = {
        "setupact.log",  "setupapi.dev.log", "CBS.log",         "Xorg.0.log",     "npm-debug.log",
        "syslog.log.1",  "access.log.2.gz",  "error.log.14.gz", "Xorg.0.log.old", ".xsession-errors.old",
        "._raport.docx", "._.DS_Store",      "._IMG_2024.jpg",
    };
    MaskSet bezpieczny(masksOf("filtr_a1.dat"));
    MaskSet posredni(masksOf("filtr_a2.dat"));
    MaskSet ignored(masksOf(kTypeIgnoreFile));
    // Pośredni must be the first mode to offer each name: its list matches, Bezpieczny's does not,
    // and the type ignore list would not hide it.
    for (const char* name : junk) {
        EXPECT_TRUE(posredni.matches(name)) << name;
        EXPECT_FALSE(bezpieczny.matches(name)) << name;
        EXPECT_FALSE(ignored.matches(name)) << name;
    }
}

// Copies of the user's work and recovery data: only Zaawansowany offers them,
// and the details window says what deleting them can cost.
TEST(ShippedDatabase, OnlyZaawansowanyFindsBackupsAndRecoveryData)
{
    // Names that may be the user's only copy: each must be offered by Zaawansowany alone and
    // described as possibly the only copy.
    const char* mayBeTheOnlyCopy[] = {
        "raport.wbk",
        "Kopia zapasowa umowa.wbk",
        "budżet.xlk",
        "wp{wp}.bk3",
        "scena.blend1",
        "scena.blend@",
        "model.skb",
        "obudowa.3dmbak",
        "wspornik.FCStd1",
        "schemat.kicad_sch-bak",
        "plytka.b#3",
        "utwor.mscz,",
        "Backup_of_logo.cdr",
        "unit1.~pas",
        "~$$schemat.~vsdx",
        "rysunek.bak",
        "fstab.old",
        "main.c.orig",
        "dane.bkp",
        "hr_2024-01-15.dmp",
        ".main.cpp.swp",
        ".main.cpp.swo",
        ".notatki.txt.kate-swp",
        "Main.java.___jb_tmp___",
        "Main.java.___jb_old___",
        "dokument.txt.crswap",
        "Ubuntu.vbox-tmp",
        "FILE0000.CHK",
        "java_pid123.hprof",
    };
    const char* downloads[] = {"film.mkv.crdownload", "ubuntu-24.04.iso.part", "setup.exe.partial",
                               "archiwum.zip.opdownload"};
    const IniFile ini = descriptions();
    MaskSet posredni(masksOf("filtr_a2.dat"));
    MaskSet zaawansowany(masksOf("filtr_a3.dat"));
    MaskSet ignored(masksOf(kTypeIgnoreFile));
    // Zaawansowany must find the name, while Pośredni must not and the type ignore list must not
    // hide it.
    const auto onlyZaawansowany = [&](const std::string& name) {
        EXPECT_TRUE(zaawansowany.matches(name)) << name;
        EXPECT_FALSE(posredni.matches(name)) << name;
        EXPECT_FALSE(ignored.matches(name)) << name;
    };
    for (const std::string name : mayBeTheOnlyCopy) {
        onlyZaawansowany(name);
        const std::string folded = foldCase(name);
        // Every name here has a dot, which this needs: without one, rfind gives npos and substr
        // would throw. The extension keeps its dot.
        const std::string text = describeFile(ini, folded, folded.substr(folded.rfind('.'))).Label17;
        // Label17 must mention the risk; the stem "jedyn" covers the Polish word for "only" in any
        // ending.
        EXPECT_NE(text.find("jedyn"), std::string::npos) << name << ": " << text;
    }
    // Downloads in progress get only the mode check, not the description check.
    for (const char* name : downloads)
        onlyZaawansowany(name);
}

TEST(ShippedDatabase, TheTypeIgnoreListKeepsWhatMasksOfZaawansowanyWouldTake)
{
    // Browser and system databases whose files look like logs, checkpoints
    // and dumps.
    const char* protectedNames[] = {
        "000003.log",
        "000127.log",
        "000123.log",
        "edb.chk",
        "edb00001.log",
        "edbtmp.log",
        "V01.chk",
        "V01.log",
        "V0100042.log",
        "V01tmp.log",
        "MSS.chk",
        "MSS00007.log",
        "SRU.chk",
        "SRU00012.log",
        "ddl_recovery.log",
        "ddl_recovery-backup.log",
        "tc.log",
        "00000000000000000000.log",
        "00000000000001234567.log",
        "expdat.dmp",
        "SYSTEM.LOG",
        "software.log",
        "SAM.LOG",
    };
    // Both must hold for each name: a Zaawansowany mask takes it and the ignore list keeps it. If
    // Zaawansowany stopped matching, the ignore entry would no longer be needed.
    MaskSet zaawansowany(masksOf("filtr_a3.dat"));
    MaskSet ignored(masksOf(kTypeIgnoreFile));
    for (const char* name : protectedNames) {
        EXPECT_TRUE(zaawansowany.matches(name)) << name << ": no longer needs the protection";
        EXPECT_TRUE(ignored.matches(name)) << name;
    }
}

TEST(ShippedDatabase, NoScanModeTakesTheFilesWindowsKeepsForItself)
{
    // Registry hive logs, the resource-usage database, the service log,
    // queued print jobs and the font cache: names that look like junk.
    const char* systemFiles[] = {
        "COMPONENTS.LOG",    "COMPONENTS.LOG1", "DRIVERS.LOG",  "DRIVERS.LOG2", "BCD-Template.LOG",
        "BCD-Template.LOG1", "SRU.log",         "SRU00012.log", "SRUtmp.log",   "SRU.chk",
        "SRUDB.chk",         "Svc.log",         "00002.SPL",    "00002.SHD",    "FP00001.SPL",
        "FP00001.SHD",       "FNTCACHE.DAT",
    };
    MaskSet ignored(masksOf(kTypeIgnoreFile));
    for (const char* mode : {"filtr_a1.dat", "filtr_a2.dat", "filtr_a3.dat", "filtr_exp-a1.dat",
                             "filtr_exp-a2.dat", "filtr_exp-a3.dat"}) {
        MaskSet masks(masksOf(mode));
        for (const char* name : systemFiles)
            EXPECT_TRUE(!masks.matches(name) || ignored.matches(name)) << mode << " takes " << name;
    }
    // Other print and log files stay junk.
    for (const char* junk : {"notatka.spl", "instalacja.log", "drivers.log.old"})
        EXPECT_FALSE(ignored.matches(junk)) << junk;
}

}  // namespace
}  // namespace zmk
