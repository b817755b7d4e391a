#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zmk {

// Windows attribute bits that FileAttribute does not name; the platform passes
// Windows attributes on unchanged, so they can occur there.
inline constexpr std::uint32_t kTemporaryAttribute = 0x100;
inline constexpr std::uint32_t kCompressedAttribute = 0x800;

inline constexpr const char* kNormalAttributeName = "Normalny (ustawiony automatycznie)";

// The text of "Atrybuty:" for a file's attribute value: one name for a single
// attribute, the names joined by ", " for a combination ("Tylko do odczytu,
// Archiwalny"). nullopt when no bit of the value has a name (the field then
// keeps its previous text).
std::optional<std::string> attributeNames(std::uint32_t attributes);

}  // namespace zmk
