/*
 * Turns a file's attribute bits into the Polish names shown after "Atrybuty:", one name for each
 * set bit that the table knows.
 */
#include "main/results/attribute_names.h"

#include <array>

#include "platform/file_system.h"

namespace zmk {
namespace {

struct AttributeName {
    std::uint32_t bit;
    const char* name;
};

// The names appear in this table's order, not in bit order; read-only with archive gives "Tylko do
// odczytu, Archiwalny".
constexpr std::array<AttributeName, 7> kAttributeNames{{
    {faReadOnly, "Tylko do odczytu"},
    {faHidden, "Ukryty"},
    {faSysFile, "Systemowy"},
    {faArchive, "Archiwalny"},
    {faNormal, kNormalAttributeName},
    {kTemporaryAttribute, "Tymczasowy"},
    {kCompressedAttribute, "Skompresowany"},
}};

}  // namespace

std::optional<std::string> attributeNames(std::uint32_t attributes)
{
    std::string names;
    for (const AttributeName& attribute : kAttributeNames) {
        if ((attributes & attribute.bit) == 0)
            continue;
        if (!names.empty())
            names += ", ";
        names += attribute.name;
    }
    // If the value has bits only outside the table, or none at all, the result is nullopt.
    if (names.empty())
        return std::nullopt;
    return names;
}

}  // namespace zmk
