#include <QAbstractButton>
#include <QButtonGroup>
#include <QFontMetrics>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSlider>

#include <algorithm>

#include "main/scan/scan_options.h"
#include "main/window/search_form/search_form_widgets.h"
#include "main/window/search_form/tab_captions.h"

// The tab "Ustawienia": three inner pages, the scan root under them and the save button.
namespace zmk::window {
namespace {

QCheckBox* option(QWidget* parent, const char* control, QRect geometry)
{
    for (const captions::CheckBoxCaption& box : captions::kCheckBoxCaptions) {
        if (std::string_view(box.control) == control)
            return place<QCheckBox>(parent, control, geometry, QString::fromUtf8(box.text));
    }
    return place<QCheckBox>(parent, control, geometry);
}

QLineEdit* field(QWidget* parent, const char* name, QRect geometry)
{
    return place<QLineEdit>(parent, name, geometry);
}

// What the result list's font looks like at the track bar's size.
constexpr const char* kFontSamples[] = {
#ifdef _WIN32
    "C:\\WINDOWS\\Temp\\~DF3A1B.tmp",
    "C:\\Documents and Settings\\Ania\\Recent\\list.txt.lnk",
    "D:\\Projekty\\kopia\\raport.bak",
    "C:\\Program Files\\Edytor\\debug.log",
#else
    "/tmp/~DF3A1B.tmp",
    "/home/ania/.cache/thumbnails/normal/3f2a.png",
    "/home/ania/Projekty/kopia/raport.bak",
    "/var/tmp/edytor/debug.log",
#endif
};

void buildFontControls(QWidget& page, QRect area)
{
    const int x = area.x();
    const int width = area.width();
    constexpr int kTitle = 44;  // the title takes up to three lines
    placeWrappedCaption(&page, captions::kFontSizeTitle, {x, area.y(), width, kTitle});
    area.adjust(0, kTitle - 30, 0, 0);
    placeCaption(&page, captions::kSmaller, {x, area.y() + 34, 64, 18});
    auto* slider = place<QSlider>(&page, "TrackBar_Czcionka", {x + 64, area.y() + 32, width - 128, 22}, Qt::Horizontal);
    slider->setRange(4, 28);
    slider->setPageStep(1);
    slider->setTickPosition(QSlider::TicksBelow);
    auto* larger = placeCaption(&page, captions::kLarger, {x + width - 64, area.y() + 34, 64, 18});
    larger->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* reset = place<QLabel>(&page, "Label_RozmiarDomyslny", {x + (width - 80) / 2, area.y() + 56, 80, 16},
                                QString::fromUtf8(captions::kDefaultFont));
    reset->setAlignment(Qt::AlignCenter);
    reset->setCursor(Qt::PointingHandCursor);
    auto* samples = place<QListWidget>(&page, "ListBox_Czcionka", {x, area.y() + 76, width, area.height() - 76});
    for (const char* sample : kFontSamples) samples->addItem(QString::fromUtf8(sample));
    samples->setFocusPolicy(Qt::NoFocus);
    samples->setSelectionMode(QAbstractItemView::NoSelection);
}

// A check box or radio button as wide as its caption needs, with its indicator.
int fittedWidth(const QAbstractButton& box)
{
    return QFontMetrics(box.font()).horizontalAdvance(box.text()) + 36;
}

void buildBasicPage(QWidget& page)
{
    // The long options run across the page, with their fields after them.
    QCheckBox* ignoring = option(&page, "CheckBox141", {8, 4, 500, 20});
    ignoring->resize(fittedWidth(*ignoring), ignoring->height());
    const int fieldX = ignoring->geometry().right() + 4;
    field(&page, "EditRozmiarIgnorowania", {fieldX, 3, 64, 22});
    placeCaption(&page, captions::kBytes, {fieldX + 68, 4, 672 - fieldX - 68, 20});
    option(&page, "CheckBoxSpeed", {8, 26, 664, 20});
    // Its caption takes the row: the age field follows below it.
    option(&page, "CheckBoxUpdate", {8, 48, 664, 20});
    field(&page, "EditWiekBazy", {28, 70, 40, 22});
    placeCaption(&page, captions::kDaysAgo, {72, 71, 120, 20});

    constexpr int kRow = 17;
    constexpr int kOptionsWidth = 486;
    int y = 96;
    for (const char* control :
         {"CheckBox122", "CheckBox100", "CheckBox102", "CheckBox103", "CheckBox1", "CheckBoxDzwieki", "CheckBox99", "cbRecursive"}) {
        option(&page, control, {8, y, kOptionsWidth, kRow});
        y += kRow;
    }
    // The attributes a scan takes, in two columns.
    constexpr OptionBox attributes[] = {OptionBox::CheckBox144, OptionBox::CheckBox145, OptionBox::CheckBox146,
                                        OptionBox::CheckBox148, OptionBox::CheckBox149};
    for (int i = 0; i < 5; ++i) {
        const std::string name(controlName(attributes[i]));
        QCheckBox* box = option(&page, name.c_str(), {8 + (i / 3) * 330, y + 4 + (i % 3) * kRow, 326, kRow});
        // An attribute this system's files never carry: the option stays as saved but cannot be changed.
        box->setEnabled(attributeOptionApplies(attributes[i]));
    }

    constexpr int kRightX = 8 + kOptionsWidth + 4;
    // On the age field's row, so that the font controls end above the attributes.
    placeButton(&page, "SpeedButton1", captions::kResetStatistics, {kRightX, 68, 672 - kRightX, 24});
    buildFontControls(page, {kRightX, 96, 672 - kRightX, 136});
}

void buildBackupPage(QWidget& page)
{
    QGroupBox* folders = placeGroup(&page, "GroupBoxFoldery", captions::kFoldersGroup, {4, 4, 669, 118});
    placeCaption(folders, captions::kBackupFolder, {10, 22, 640, 16});
    field(folders, "Edit4", {10, 40, 520, 24});
    placeButton(folders, "Button18", captions::kChangeFolder, {536, 40, 124, 24});
    placeCaption(folders, captions::kLogFolder, {10, 70, 640, 16});
    field(folders, "Edit5", {10, 88, 520, 24});
    placeButton(folders, "Button19", captions::kChangeFolder, {536, 88, 124, 24});

    QGroupBox* compression = placeGroup(&page, "rgCompressionLevel", captions::kCompressionGroup, {4, 128, 669, 52});
    auto* levels = new QButtonGroup(compression);
    levels->setObjectName(QStringLiteral("compressionChoice"));
    int x = 10;
    for (int i = 0; i < 4; ++i) {
        auto* level = place<QRadioButton>(compression, "", {x, 22, 160, 20},
                                          QString::fromUtf8(captions::kCompressionChoices[i]));
        level->setObjectName(QStringLiteral("rgCompressionLevel%1").arg(i));
        level->resize(std::max(120, fittedWidth(*level)), level->height());
        x = level->geometry().right() + 16;
        levels->addButton(level, i);
    }

    QGroupBox* closing = placeGroup(&page, "GroupBoxZamykanie", captions::kClosingGroup, {4, 186, 669, 86});
    for (int i = 0; i < 3; ++i) {
        const captions::CheckBoxCaption& choice = captions::kClosingChoices[i];
        place<QRadioButton>(closing, choice.control, {10, 20 + i * 20, 640, 20}, QString::fromUtf8(choice.text));
    }
}

void buildModulesPage(QWidget& page, SearchFormWidgets& widgets)
{
    // The monitor's option and the interval's caption are long: each has a row of its own.
    QGroupBox* monitor = placeGroup(&page, "GroupBoxMonitor", captions::kMonitorGroup, {4, 4, 669, 140});
    option(monitor, "CheckBox2", {10, 20, 650, 20});
    placeCaption(monitor, captions::kMonitorInterval, {10, 44, 570, 18});
    field(monitor, "EditInterval", {584, 42, 76, 22});
    placeButton(monitor, "Button26", captions::kAnalyseNow, {10, 66, 260, 24});
    placeCaption(monitor, captions::kMonitoredDrive, {10, 94, 124, 16});
    field(monitor, "EditDysk", {10, 112, 124, 22});
    placeCaption(monitor, captions::kMonitoredCache, {140, 94, 390, 16});
    field(monitor, "EditTemporary", {140, 112, 390, 22});
    placeButton(monitor, "Button28", captions::kChangeFolder, {536, 111, 124, 24});

    QGroupBox* look = placeGroup(&page, "GroupBoxWyglad", captions::kLookGroup, {4, 148, 440, 142});
    placeCaption(look, captions::kSkinField, {10, 18, 420, 16});
    field(look, "EditSkin", {10, 36, 276, 22});
    placeButton(look, "Button30", captions::kChangeSkin, {292, 35, 138, 24});
    // A link: its font is the page's, set on the label itself (a label with a style sheet of its own would take the window's).
    auto* moreSkins = place<QLabel>(look, "Label40", {10, 62, 300, 18});
    moreSkins->setFont(page.font());
    placeCaption(look, captions::kAntivirusField, {10, 86, 420, 16});
    field(look, "EditAntywirus", {10, 104, 276, 22});
    placeButton(look, "Button8", captions::kChangeAntivirus, {292, 103, 138, 24});
    look->setMouseTracking(true);
    widgets.skinGroup = look;

    QGroupBox* lists = placeGroup(&page, "GroupBoxLista", captions::kListGroup, {452, 148, 221, 70});
    placeButton(lists, "SpeedButton2", captions::kSaveList, {10, 16, 200, 24});
    placeButton(lists, "SpeedButton3", captions::kLoadList, {10, 42, 200, 24});

    QGroupBox* addOns = placeGroup(&page, "GroupBoxDodatki", captions::kAddOnsGroup, {452, 220, 221, 70});
    placeButton(addOns, "Button35", captions::kSettingsWizard, {10, 16, 200, 24});
    placeButton(addOns, "Button6", captions::kInstallMonitor, {10, 42, 200, 24});
}

}  // namespace

void buildSettingsTab(QWidget& page, SearchFormWidgets& widgets)
{
    auto* pages = place<QTabWidget>(&page, "PageControl2", {4, 4, 683, 322});
    // The options are many and their captions long: the pages take a point less.
    QFont smaller = pages->font();
    smaller.setPointSizeF(smaller.pointSizeF() - 1.5);
    pages->setFont(smaller);
    const auto addPage = [&](int index) {
        auto* inner = new QWidget;
        inner->setObjectName(QStringLiteral("TabSheetUstawienia%1").arg(index + 1));
        pages->addTab(inner, QString::fromUtf8(captions::kSettingsPages[static_cast<std::size_t>(index)]));
        return inner;
    };
    buildBasicPage(*addPage(0));
    buildBackupPage(*addPage(1));
    buildModulesPage(*addPage(2), widgets);
    // Each widget of the pages holds the smaller font itself: a font a widget only
    // inherits gives way to the window's when a skin is applied.
    for (QWidget* widget : pages->findChildren<QWidget*>()) widget->setFont(smaller);

    placeCaption(&page, captions::kScanRootTitle, {8, 330, 470, 16});
    auto* root = field(&page, "SkanujDysk", {8, 348, 470, 24});
    root->setReadOnly(true);
    placeButton(&page, "ZapiszUstawienia", captions::kApplyChanges, {487, 346, 200, 28});
}

}  // namespace zmk::window
