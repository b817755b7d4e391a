/*
 * Builds the "Info i Pomoc" tab and the hidden update panel. The tab is laid out as a banner,
 * fading info lines and version text, a database group on the right and link lines on the left.
 * Below these come credits and a small-print banner. Each label gets an object name and a fixed
 * place, and its text is left empty where the shown code gives none. The update panel is centred
 * over the tab area. It carries paired ok and error pictures and a progress bar, all of which
 * start hidden.
 */
#include <QFrame>
#include <QProgressBar>

#include "main/window/search_form/search_form_widgets.h"
#include "main/window/search_form/tab_captions.h"
#include "main/window/text_fader.h"

// The tab "Info i Pomoc" and the update panel that its link opens.
namespace zmk::window {
namespace {

void buildDatabaseGroup(QWidget& page)
{
    QGroupBox* group = placeGroup(&page, "GroupBoxBaza", captions::kDatabaseGroup, {338, 136, 345, 160});
    constexpr int kRow = 17;
    constexpr int kValueX = 146;
    int y = 20;
    // Each row puts the caption and the value label at the running y and moves y down one row. It
    // returns the value so a call can restyle it.
    const auto row = [&](const char* text, const char* name, int valueWidth) {
        placeCaption(group, text, {10, y, kValueX - 10, kRow});
        QLabel* value = place<QLabel>(group, name, {kValueX, y, valueWidth, kRow});
        y += kRow;
        return value;
    };
    row(captions::kDatabaseStatus, "Sygnatura_Status", 190)->setStyleSheet(QStringLiteral("font-weight: bold;"));
    // The version reads code, "-", mode: the mode's label follows the code's.
    row(captions::kDatabaseVersion, "Sygnatura_WersjaCODE", 60)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The row above has already advanced y, so y - kRow places the mode on the version's line,
    // right after the 60-wide code.
    place<QLabel>(group, "Sygnatura_WersjaMODE", {kValueX + 60, y - kRow, 130, kRow});
    row(captions::kDatabaseDate, "Sygnatura_Data", 190);
    // Traced from y = 20: status 20, version 37, date 54, and this line at 71. After the extra
    // 4-pixel gap, the four filter counts fall at 92, 109, 126 and 143, ending at 160, the group's
    // height.
    place<QLabel>(group, "RoznicaDat", {10, y, 326, kRow});
    y += kRow + 4;
    row(captions::kFiltersInUse, "Sygnatura_Uzywane", 80);
    row(captions::kFiltersAll, "Sygnatura_Wszystkie", 80);
    row(captions::kFiltersSpyware, "Sygnatura_Spyware", 80);
    row(captions::kFiltersPornware, "Sygnatura_Pornware", 80);
}

// Each heading over its links, in the left column.
void buildLinks(QWidget& page)
{
    constexpr int kRow = 15;
    int y = 190;
    // Labels are created with an empty geometry and get their place here, one 15-pixel line each,
    // in the order of the calls.
    const auto line = [&](QLabel* label) {
        label->setGeometry(8, y, 322, kRow);
        y += kRow;
    };
    const auto heading = [&](const char* text) {
        QLabel* label = placeCaption(&page, text, {});
        label->setStyleSheet(QStringLiteral("font-weight: bold;"));
        line(label);
    };
    const auto link = [&](const char* name) { line(place<QLabel>(&page, name, {})); };
    // Four headings and seven links make eleven lines, from 190 down to 355, just above the banner
    // at 362.
    heading(captions::kHomePageHeading);
    link("Label7");
    link("Label17");
    heading(captions::kContactHeading);
    link("Label41");
    link("Label60");
    heading(captions::kHelpHeading);
    link("Label76");
    heading(captions::kUpdateHeading);
    link("Label80");
    link("Label77");
}

void buildCredits(QWidget& page)
{
    constexpr int kRow = 17;
    placeCaption(&page, captions::kThanks, {342, 302, 120, kRow});
    place<QLabel>(&page, "LabelCredit1", {466, 302, 70, kRow});
    place<QLabel>(&page, "LabelCredit2", {540, 302, 70, kRow});
    place<QLabel>(&page, "LabelCredit3", {614, 302, 70, kRow});
    placeWrappedCaption(&page, captions::kCreditLine, {342, 322, 341, 34});

    // The banner uses a font one point smaller than the default, wrapped and centred across the
    // page's width.
    QLabel* banner = place<QLabel>(&page, "Label37", {8, 362, 675, 40});
    QFont smaller = banner->font();
    smaller.setPointSizeF(smaller.pointSizeF() - 1);
    banner->setFont(smaller);
    banner->setWordWrap(true);
    banner->setAlignment(Qt::AlignCenter);
}

}  // namespace

void buildInfoTab(QWidget& page, SearchFormWidgets& widgets)
{
    // The page is recorded in the shared widget set before anything is placed on it.
    widgets.infoTab = &page;
    // Mouse tracking delivers move events even with no button held, on the page and on the banner,
    // which covers part of the page.
    page.setMouseTracking(true);
    QLabel* banner = placePicture(&page, "Image1", ":/images/baner_info.svg", {0, 4, 691, 79});
    banner->setMouseTracking(true);

    QStringList lines;
    for (const char* line : captions::kInfoLines) lines.append(QString::fromUtf8(line));
    // The fader is a custom widget, so it is created directly rather than through place.
    auto* info = new TextFader(lines, &page);
    info->setObjectName(QStringLiteral("Info"));
    info->setGeometry(8, 86, 675, 48);

    auto* versionCaptions = placeWrappedCaption(&page, captions::kVersionCaptions, {8, 138, 112, 48});
    versionCaptions->setStyleSheet(QStringLiteral("font-weight: bold;"));
    placeWrappedCaption(&page, captions::kVersionValues, {122, 138, 210, 48});

    buildDatabaseGroup(page);
    buildLinks(page);
    buildCredits(page);
}

void buildUpdatePanel(QWidget& client, QRect tabArea)
{
    const QSize size{374, 273};
    // The panel is centred on the tab area. For example, a centre of (350, 220) puts its corner at
    // (350 - 187, 220 - 136) = (163, 84).
    const QPoint at = tabArea.center() - QPoint(size.width() / 2, size.height() / 2);
    auto* panel = place<QFrame>(&client, "PanelUpdate", {at, size});
    panel->hide();
    // The background picture is the first child, so the later children are drawn over it.
    placePicture(panel, "ImageUpdateTlo", ":/images/aktualizacja_tlo.svg", {0, 0, size.width(), size.height()});

    auto* title = placeCaption(panel, captions::kUpdateTitle, {0, 12, size.width(), 22});
    title->setObjectName(QStringLiteral("Label_Info_Update"));
    title->setAlignment(Qt::AlignCenter);
    // A dark band under the title: white alone does not read on the picture's lighter teal.
    title->setStyleSheet(QStringLiteral("font-family: 'Trebuchet MS'; font-weight: bold; color: white;"
                                        " background-color: rgba(6, 38, 56, 120);"));

    placePicture(panel, "Image_Update2", ":/images/aktualizacja.svg", {8, 48, 32, 32});
    placePicture(panel, "Image_Update3", ":/images/nowosci.svg", {8, 140, 32, 32});
    // Each ok and error pair shares one spot: 70 beside the database line and 162 beside the news
    // line. All four start hidden.
    placePicture(panel, "Image_Update4", ":/images/ok.svg", {26, 70, 16, 16})->hide();
    placePicture(panel, "Image_Update6", ":/images/blad.svg", {26, 70, 16, 16})->hide();
    placePicture(panel, "Image_Update5", ":/images/ok.svg", {26, 162, 16, 16})->hide();
    placePicture(panel, "Image_Update7", ":/images/blad.svg", {26, 162, 16, 16})->hide();

    auto* database = place<QLabel>(panel, "LabelAktualizacjaInfo", {48, 48, 305, 41});
    database->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
    database->setWordWrap(true);
    auto* bar = place<QProgressBar>(panel, "ProgressBar", {48, 96, 313, 17});
    bar->setTextVisible(false);
    bar->hide();
    // Right of the database line's second line, above the bar.
    place<QLabel>(panel, "Label_Postep", {216, 76, 150, 18})->setStyleSheet(QStringLiteral("color: white;"));
    auto* news = place<QLabel>(panel, "Label_News", {48, 140, 313, 85});
    news->setWordWrap(true);
    news->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    news->setStyleSheet(QStringLiteral("color: white;"));

    placeButton(panel, "Sprawdz_Nowosci", captions::kCheckForUpdates, {48, 236, 180, 26});
    placeButton(panel, "Button7", captions::kUpdateClose, {240, 236, 113, 26});
}

}  // namespace zmk::window
