/*
 * Builds the database payload that is appended to an installer and reads it back. encodePayload
 * writes the records and then the trailer. readPayload finds the trailer from the file's end,
 * checks the offset and the CRC-32, and only then parses the records. packInstaller keeps only the
 * stub's program part, up to its programSize, and appends a fresh payload, so packing an already
 * packed installer replaces its database instead of stacking a second one.
 */
#include "dbupdate/payload.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

#include "dbupdate/database_files.h"

namespace zmk::dbupdate {

namespace {

void appendLe(std::string& out, std::uint64_t value, int bytes)
{
    // Writes the low count bytes of value, least significant first; for example 0x0102 with bytes
    // 4 gives 02 01 00 00.
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::uint64_t readLe(std::string_view bytes, std::size_t at, int count)
{
    std::uint64_t value = 0;
    // Walks from the last byte back to the first, shifting each one in, so 02 01 00 00 gives
    // 0x0102; the caller keeps at+count in range.
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

std::uint32_t crc32Of(std::string_view bytes)
{
    uLong crc = crc32(0L, Z_NULL, 0);
    while (!bytes.empty()) {
        // zlib's crc32 takes a uInt length, so longer views go in pieces, and the running value
        // makes the result the same as one pass.
        const std::size_t chunk = std::min<std::size_t>(bytes.size(), std::numeric_limits<uInt>::max());
        crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(chunk));
        bytes.remove_prefix(chunk);
    }
    return static_cast<std::uint32_t>(crc);
}

PayloadReading damaged(std::string reason)
{
    PayloadReading reading;
    // programSize stays 0 and files stays empty in a damaged reading.
    reading.state = PayloadState::Damaged;
    reading.error = "Baza filtrów w instalatorze jest uszkodzona (" + reason + ").";
    return reading;
}

// The records between the payload offset and the trailer, each read whole.
bool readRecords(std::string_view records, std::uint32_t count, std::vector<PayloadFile>& files,
                 std::string& reason)
{
    std::size_t at = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        // Each test subtracts from the remaining length instead of adding to at, so a huge length
        // field cannot wrap past the check.
        if (records.size() - at < 4) {
            reason = "rekord " + std::to_string(i + 1) + " urwany";
            return false;
        }
        const std::uint64_t nameLength = readLe(records, at, 4);
        at += 4;
        // The first test bounds nameLength by what is left, which keeps the second subtraction
        // from going below zero; 8 is the size field that follows.
        if (records.size() - at < nameLength || records.size() - at - nameLength < 8) {
            reason = "rekord " + std::to_string(i + 1) + " urwany";
            return false;
        }
        PayloadFile file;
        file.name.assign(records.substr(at, static_cast<std::size_t>(nameLength)));
        at += static_cast<std::size_t>(nameLength);
        const std::uint64_t size = readLe(records, at, 8);
        at += 8;
        if (records.size() - at < size) {
            reason = "plik " + file.name + " urwany";
            return false;
        }
        file.bytes.assign(records.substr(at, static_cast<std::size_t>(size)));
        at += static_cast<std::size_t>(size);
        files.push_back(std::move(file));
    }
    // Bytes left after count records mean the count and the data disagree, even though the CRC
    // matched.
    if (at != records.size()) {
        reason = "nadmiarowe dane po ostatnim pliku";
        return false;
    }
    return true;
}

}  // namespace

PayloadReading readPayload(std::string_view installer)
{
    // The 24-byte trailer must fit and must end in the magic; otherwise the file is a plain
    // program whose whole size is the program.
    if (installer.size() < kTrailerSize ||
        installer.substr(installer.size() - kPayloadMagic.size()) != kPayloadMagic) {
        PayloadReading reading;
        reading.state = PayloadState::Missing;
        reading.programSize = installer.size();
        reading.error = "Instalator nie zawiera bazy filtrów albo jest niepełny.";
        return reading;
    }
    const std::size_t trailer = installer.size() - kTrailerSize;
    const std::uint64_t offset = readLe(installer, trailer, 8);
    const auto count = static_cast<std::uint32_t>(readLe(installer, trailer + 8, 4));
    const auto storedCrc = static_cast<std::uint32_t>(readLe(installer, trailer + 12, 4));
    if (offset > trailer)
        return damaged("błędne położenie danych");
    const auto start = static_cast<std::size_t>(offset);
    // Example: a 1000-byte program with one 3-byte record named a gives 1040 bytes, trailer at
    // 1016, CRC over bytes 1000 to 1027.
    if (crc32Of(installer.substr(start, trailer + 12 - start)) != storedCrc)
        return damaged("błędna suma kontrolna");

    PayloadReading reading;
    std::string reason;
    // On failure the partly filled files are dropped along with this reading, since damaged builds
    // a new one.
    if (!readRecords(installer.substr(start, trailer - start), count, reading.files, reason))
        return damaged(reason);
    reading.state = PayloadState::Valid;
    reading.programSize = offset;
    return reading;
}

std::string encodePayload(const std::vector<PayloadFile>& files, std::uint64_t programSize)
{
    std::string payload;
    for (const PayloadFile& file : files) {
        appendLe(payload, file.name.size(), 4);
        payload += file.name;
        appendLe(payload, file.bytes.size(), 8);
        payload += file.bytes;
    }
    appendLe(payload, programSize, 8);
    appendLe(payload, files.size(), 4);
    // Covers exactly the span readPayload checks; with no files the payload is only the trailer
    // and reads back Valid with zero files.
    appendLe(payload, crc32Of(payload), 4);
    payload += kPayloadMagic;
    return payload;
}

PackedInstaller packInstaller(std::string_view stub, const std::vector<PayloadFile>& files)
{
    PackedInstaller packed;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!isPlainFileName(files[i].name)) {
            packed.error = "Niedozwolona nazwa pliku bazy: \"" + files[i].name + "\".";
            return packed;
        }
        // Each name is compared with every earlier one, so the later of two clashing names is the
        // one reported.
        for (std::size_t j = 0; j < i; ++j) {
            if (sameDatabaseName(files[i].name, files[j].name)) {
                packed.error = "Plik bazy " + files[i].name + " występuje dwa razy.";
                return packed;
            }
        }
    }
    const PayloadReading carried = readPayload(stub);
    if (carried.state == PayloadState::Damaged) {
        packed.error = "Program bazowy niesie uszkodzoną bazę: " + carried.error;
        return packed;
    }
    // A Missing stub gives its whole size here, and a Valid one gives its offset, which drops its
    // old records and trailer.
    const std::string_view program = stub.substr(0, static_cast<std::size_t>(carried.programSize));
    packed.bytes.reserve(program.size() + kTrailerSize);
    packed.bytes.assign(program);
    packed.bytes += encodePayload(files, program.size());
    return packed;
}

}  // namespace zmk::dbupdate
