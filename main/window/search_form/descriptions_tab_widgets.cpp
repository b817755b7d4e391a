/*
 * Builds the filter descriptions tab. At the top is a read-only two-column table of types and
 * descriptions. Below it is a legend group that pairs each category picture with its text, next to
 * a sort check box and a search field with its button. descriptionIcon turns a legend index into
 * the same picture the legend shows.
 */
#include <array>

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>

#include "main/filters/description_table.h"
#include "main/window/control_widgets.h"
#include "main/window/search_form/search_form_widgets.h"
#include "main/window/search_form/tab_captions.h"

// The tab "Opisy filtrów": the description table, its legend, sorting and search.
namespace zmk::window {
namespace {

// The pictures of the legend's categories, in its order.
constexpr std::array<const char*, kDescriptionIconLegend.size()> kLegendPictures{
    ":/images/typ_temp.svg",     ":/images/typ_internet.svg", ":/images/typ_info.svg",
    ":/images/typ_rejestr.svg",  ":/images/typ_nieznane.svg", ":/images/typ_raport.svg",
    ":/images/typ_niebezpieczne.svg", ":/images/typ_kopia.svg",
};

// This is the width of the type column; the description column takes the rest, because the last
// section stretches.
constexpr int kTypeColumnWidth = 150;

void buildLegend(QWidget& page)
{
    QGroupBox* legend = placeGroup(&page, "GroupBoxLegenda", captions::kLegendGroup, {4, 272, 683, 130});
    constexpr int kRow = 20;
    for (std::size_t i = 0; i < kLegendPictures.size(); ++i) {
        // The pictures fill columns of four, top to bottom. For example, i = 5 lands in the second
        // column, second row: x = 10 + 240 = 250 and y = 22 + 20 = 42.
        const int x = 10 + static_cast<int>(i / 4) * 240;
        const int y = 22 + static_cast<int>(i % 4) * kRow;
        auto* icon = new QLabel(legend);
        icon->setPixmap(descriptionIcon(static_cast<int>(i)).pixmap(16, 16));
        icon->setGeometry(x, y, 18, 18);
        placeCaption(legend, "", {x + 22, y, 258, 18})->setText(qt(kDescriptionIconLegend[i]));
    }
    // The check box sits below the fourth row, whose top is 22 + 3 * 20 = 82.
    place<QCheckBox>(legend, "Sorted", {10, 104, 500, 20}, QString::fromUtf8(captions::kSortDescriptions));

    placeWrappedCaption(legend, captions::kTypeNameOrExtension, {534, 18, 140, 32});
    place<QLineEdit>(legend, "EditWyszukaj", {534, 52, 140, 24});
    placeButton(legend, "Button11", captions::kFindFile, {534, 82, 140, 26});
}

}  // namespace

QIcon descriptionIcon(int index)
{
    // An index outside the legend gives a null icon instead of reading past the array.
    if (index < 0 || index >= static_cast<int>(kLegendPictures.size())) return {};
    return QIcon(QString::fromLatin1(kLegendPictures[static_cast<std::size_t>(index)]));
}

void buildDescriptionsTab(QWidget& page)
{
    // The table starts with no rows and two columns.
    auto* table = place<QTableWidget>(&page, "ListView", {4, 4, 683, 264}, 0, 2);
    table->setHorizontalHeaderLabels(
        {QString::fromUtf8(captions::kTypeColumn), QString::fromUtf8(captions::kDescriptionColumn)});
    table->setColumnWidth(0, kTypeColumnWidth);
    table->horizontalHeader()->setStretchLastSection(true);
    table->verticalHeader()->hide();
    table->setShowGrid(true);
    table->setIconSize({16, 16});
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    table->setFocusPolicy(Qt::NoFocus);  // no tab stop; the search gives it the focus
    table->setWordWrap(false);
    // The row height follows the font, six pixels taller than a line of text, so the 16-pixel
    // icons fit.
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    buildLegend(page);
}

}  // namespace zmk::window
