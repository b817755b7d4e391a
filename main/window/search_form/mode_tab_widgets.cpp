/*
 * Builds the "Wybór trybu" page. On the left is a check list of the current mode's masks. On the
 * right is a group box with one radio button per scan mode and each base mode's description under
 * its row. A hidden filter-editor panel takes the group box's exact rectangle, kModesArea, and is
 * created after it, so when shown it covers the modes. All radio buttons join one QButtonGroup
 * whose ids are the ScanMode values, so the checked button maps back to its mode.
 */
#include <optional>

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

#include "main/filters/scan_modes.h"
#include "main/window/control_widgets.h"
#include "main/window/search_form/search_form_captions.h"
#include "main/window/search_form/search_form_widgets.h"
#include "main/window/search_form/tab_captions.h"

// The tab "Wybór trybu": the mask list of the current mode, the nine modes,
// and the filter editor's panel over them.
namespace zmk::window {
namespace {

// The modes group and the filter editor share this rectangle, so one exactly covers the other. Its
// right edge, 206 + 481 = 687, also lines up the apply button below.
constexpr QRect kModesArea{206, 4, 481, 362};

// A base mode, with its Express variant where it has one, and the mode's description.
struct ModeRow {
    ScanMode mode;
    std::optional<ScanMode> express;
    bool warning;  // the modes that look for traces of malware and sites are captioned in red
};

// Six rows, three of them with an Express variant, give nine radio buttons in all.
constexpr ModeRow kModeRows[] = {
    {ScanMode::Bezpieczny, ScanMode::Bezpieczny_Expres, false},
    {ScanMode::Mniej_bezp, ScanMode::Mniej_bezp_Expres, false},
    {ScanMode::Zaawansowany, ScanMode::Zaawansowany_Expres, false},
    {ScanMode::TrybUsera, std::nullopt, false},
    {ScanMode::Antyspyware, std::nullopt, true},
    {ScanMode::Antypornware, std::nullopt, true},
};

// The caption comes from scanModeInfo and the object name from controlName. The id in choice is
// the mode's enum value, so the group's checked id converts straight back to a ScanMode.
QRadioButton* modeButton(ScanMode mode, QWidget& parent, QButtonGroup& choice)
{
    const ScanModeInfo& info = scanModeInfo(mode);
    auto* button = new QRadioButton(QString::fromUtf8(info.caption), &parent);
    button->setObjectName(qt(controlName(mode)));
    choice.addButton(button, static_cast<int>(mode));
    return button;
}

void buildModesGroup(QWidget& page)
{
    QGroupBox* group = placeGroup(&page, "GroupBoxTryby", captions::kModesGroup, kModesArea);
    auto* rows = new QVBoxLayout(group);
    rows->setContentsMargins(10, 4, 8, 4);
    rows->setSpacing(0);
    // One choice across the rows: the window checks the logic's mode.
    auto* choice = new QButtonGroup(group);
    choice->setObjectName(QStringLiteral("scanModeChoice"));
    for (const ModeRow& row : kModeRows) {
        auto* line = new QHBoxLayout;
        QRadioButton* base = modeButton(row.mode, *group, *choice);
        if (row.warning) giveTextColour(*base, TextColour::Red);
        line->addWidget(base);
        if (row.express) {
            QRadioButton* express = modeButton(*row.express, *group, *choice);
            // The express variant of a mode: set apart by its slant (a grey would not read on every skin).
            QFont slanted = express->font();
            slanted.setItalic(true);
            express->setFont(slanted);
            line->addSpacing(12);
            line->addWidget(express);
        }
        line->addStretch();
        rows->addLayout(line);

        // Removing '\r' turns "\r\n" into "\n", where the label breaks its lines. Only the base
        // mode's description is shown; the Express button in the same row has none of its own.
        auto* description = new QLabel(qt(std::string_view(scanModeInfo(row.mode).description)).remove('\r'), group);
        description->setObjectName(QStringLiteral("Opis_%1").arg(qt(controlName(row.mode))));
        QFont small = description->font();
        small.setPointSizeF(small.pointSizeF() - 1.5);
        description->setFont(small);
        description->setWordWrap(true);
        // The 22-pixel left margin indents each description relative to the buttons of its row.
        description->setContentsMargins(22, 0, 0, 3);
        rows->addWidget(description);
    }
    // The final stretch keeps the rows packed at the top when they need less than the group's
    // height.
    rows->addStretch();
}

void buildFilterEditor(QWidget& page)
{
    auto* panel = place<QFrame>(&page, "PanelEdytorFiltrow", kModesArea);
    panel->setFrameShape(QFrame::StyledPanel);
    // Filling its background makes the panel opaque, so the radio buttons beneath do not show
    // through once it is shown.
    panel->setAutoFillBackground(true);
    panel->hide();
    // 481 - 16 = 465: the usable width, with 8 pixels kept on each side.
    const int width = kModesArea.width() - 16;
    placePicture(panel, "ImageEdytor", ":/images/typ_info.svg", {8, 8, 40, 40});
    placeWrappedCaption(panel, captions::kEditorExplanation, {56, 6, width - 48, 66});
    placeWrappedCaption(panel, captions::kEditorSavesItself, {8, 76, width, 34});

    placeCaption(panel, captions::kEditedMode, {8, 116, 110, 18});
    auto* mode = place<QLabel>(panel, "Label_EdytowanyTryb", {120, 116, width - 112, 18});
    mode->setStyleSheet(QStringLiteral("font-weight: bold;"));
    placeCaption(panel, captions::kSearchFilter, {8, 142, 200, 16});
    place<QLineEdit>(panel, "EditSzukajFiltra", {8, 160, 200, 24});
    placeCaption(panel, captions::kSelectFilter, {8, 192, width, 16});
    place<QLineEdit>(panel, "EditDodajFiltr", {8, 210, 284, 24});

    // Three buttons with 4-pixel gaps share the width: (465 - 8) / 3 = 152, placing them at x 8,
    // 164 and 320, with the last ending at 472.
    const int third = (width - 8) / 3;
    placeButton(panel, "Button10", captions::kAddFilter, {8, 242, third, 26});
    placeButton(panel, "Button27", captions::kRenameFilter, {12 + third, 242, third, 26});
    placeButton(panel, "Button14", captions::kDeleteFilter, {16 + 2 * third, 242, third, 26});
    placeButton(panel, "Button20", captions::kSortFilters, {8, 272, third, 26});
    placeButton(panel, "Button29", captions::kEditDatabaseFile, {12 + third, 272, third, 26});

    placeCaption(panel, captions::kMessages, {8, 308, 80, 16});
    auto* messages = place<QLabel>(panel, "LabelKomunikat", {90, 308, width - 82, 46});
    messages->setWordWrap(true);
    giveTextColour(*messages, TextColour::Red);
    messages->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

}  // namespace

void buildModeTab(QWidget& page)
{
    placeCaption(&page, captions::kModeOffers, {8, 6, 190, 16});
    auto* masks = place<QListWidget>(&page, "ListBoxFiltry", {8, 24, 190, 316});
    markAsCheckList(*masks);
    place<QLabel>(&page, "Label_LiczbaFiltrow", {8, 346, 44, 16})->setAlignment(Qt::AlignRight);
    placeCaption(&page, captions::kFilterTypes, {56, 346, 142, 16});

    buildModesGroup(page);
    buildFilterEditor(page);
    // Its x of 206 is the modes area's left edge, while the apply button ends at 487 + 200 = 687,
    // the area's right edge.
    placeButton(&page, "Button25", captions::kFilterEditor, {206, 372, 200, 28});
    placeButton(&page, "ZapiszWyborTrybu", captions::kApplyChanges, {487, 372, 200, 28});
}

}  // namespace zmk::window
