#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>


namespace zmk {

// The legend of the "Opisy filtrów" tab; a row's icon index names one of
// these, in this order.
inline constexpr std::array<std::string_view, 8> kDescriptionIconLegend{
    "Pliki tymczasowe",
    "Pliki internetowe",
    "Pliki informacyjne",
    "Kopie zapasowe zmian w rejestrze",
    "Pliki tymczasowe nieznanych aplikacji",
    "Pliki LOG i raportów",
    "Pliki o niebezpieczeństwie przy usuwaniu",
    "Kopie zapasowe programów",
};

struct DescriptionRow {
    std::string type;         // column "Typ pliku"
    std::string description;  // column "Opis rozszerzenia używanego przez aplikację"
    int icon = 0;             // index into kDescriptionIconLegend

    bool operator==(const DescriptionRow&) const = default;
};

// filtr_opisy.dat is a list file with one row per line:
//   type text TAB description TAB icon index 0-7
// The type ends at the first tab and the icon follows the last one, so a tab
// inside a description costs nothing. A damaged line still shows what it has:
// a missing description reads as empty, and a missing, non-numeric or
// out-of-range icon as 0. Empty lines carry nothing and are left out.
std::optional<DescriptionRow> parseDescriptionRow(std::string_view line);
std::vector<DescriptionRow> parseDescriptionRows(const std::vector<std::string>& lines);
// nullopt when the file cannot be read.
std::optional<std::vector<DescriptionRow>> readDescriptionTable(const std::string& path);

// The list `ListView` of the "Opisy filtrów" tab with the check box `Sorted`,
// the search field `EditWyszukaj` and its button `Button11`. The list allows
// one selected row.
class DescriptionTable {
  public:
    // Replaces the rows; in loaded order unless the list is kept sorted.
    void load(std::vector<DescriptionRow> rows);

    const std::vector<DescriptionRow>& ListView() const { return m_rows; }
    bool Sorted() const { return m_sorted; }

    // Checking sorts by type text alphabetically without case and keeps the
    // rows sorted; unchecking keeps the present order.
    void SortedClick(bool checked);

    std::string EditWyszukaj;
    // "Szukaj pliku": selects the last row whose type text contains the
    // search text (with case); an empty search or no match leaves nothing
    // selected.
    void Button11Click();

    std::optional<std::size_t> selectedRow() const { return m_selected; }
    // A click of the user on a row (nullopt: on no row).
    void selectRow(std::optional<std::size_t> row);
    // The row the last search asks to bring into view (about 100 pixels below
    // the top) with the focus on the list; nullopt when it matched nothing.
    std::optional<std::size_t> scrollTarget() const { return m_scrollTarget; }

  private:
    void sortRows();

    std::vector<DescriptionRow> m_rows;
    bool m_sorted = false;
    std::optional<std::size_t> m_selected;
    std::optional<std::size_t> m_scrollTarget;
};

}  // namespace zmk
