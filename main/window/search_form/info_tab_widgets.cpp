#include <QFrame>
#include <QProgressBar>

#include "main/window/search_form/search_form_widgets.h"
#include "main/window/search_form/tab_captions.h"
#include "main/window/text_fader.h"

// The tab "Info i Pomoc" and the update panel that its link opens.
namespace zmk::window {
namespace {

QLabel* link(QWidget* parent, const char* name, QRect geometry)
{
    return place<QLabel>(parent, name, geometry);  // caption, cursor and colour come with the link's wiring
}

QLabel* heading(QWidget* parent, const char* text, QRect geometry)
{
    QLabel* label = placeCaption(parent, text, geometry);
    label->setStyleSheet(QStringLiteral("font-weight: bold;"));
    return label;
}

void buildDatabaseGroup(QWidget& page)
{
    QGroupBox* group = placeGroup(&page, "GroupBoxBaza", captions::kDatabaseGroup, {8, 152, 675, 82});
    constexpr int kRow = 18;
    const auto value = [&](const char* text, const char* name, int x, int y, int captionWidth, int valueWidth) {
        placeCaption(group, text, {x, y, captionWidth, kRow});
        return place<QLabel>(group, name, {x + captionWidth, y, valueWidth, kRow});
    };
    value(captions::kDatabaseStatus, "Sygnatura_Status", 10, 20, 126, 200)->setStyleSheet(QStringLiteral("font-weight: bold;"));
    placeCaption(group, captions::kDatabaseVersion, {10, 20 + kRow, 126, kRow});
    place<QLabel>(group, "Sygnatura_WersjaCODE", {136, 20 + kRow, 70, kRow})->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    place<QLabel>(group, "Sygnatura_WersjaMODE", {206, 20 + kRow, 130, kRow});
    value(captions::kDatabaseDate, "Sygnatura_Data", 10, 20 + 2 * kRow, 126, 200);

    value(captions::kFiltersInUse, "Sygnatura_Uzywane", 346, 20, 126, 40);
    value(captions::kFiltersAll, "Sygnatura_Wszystkie", 512, 20, 120, 40);
    value(captions::kFiltersSpyware, "Sygnatura_Spyware", 346, 20 + kRow, 126, 40);
    value(captions::kFiltersPornware, "Sygnatura_Pornware", 512, 20 + kRow, 120, 40);
    place<QLabel>(group, "RoznicaDat", {346, 20 + 2 * kRow, 320, kRow});
}

void buildLinks(QWidget& page)
{
    // A heading a row, its links beside it.
    constexpr int kRow = 17;
    constexpr int kLinksX = 270;
    int y = 240;
    heading(&page, captions::kHomePageHeading, {8, y, 258, kRow});
    link(&page, "Label7", {kLinksX, y, 190, kRow});
    link(&page, "Label17", {kLinksX + 196, y, 220, kRow});
    y += kRow;
    heading(&page, captions::kContactHeading, {8, y, 258, kRow});
    link(&page, "Label41", {kLinksX, y, 190, kRow});
    link(&page, "Label60", {kLinksX + 196, y, 220, kRow});
    y += kRow;
    heading(&page, captions::kHelpHeading, {8, y, 258, kRow});
    link(&page, "Label76", {kLinksX, y, 190, kRow});
    y += kRow;
    heading(&page, captions::kUpdateHeading, {8, y, 258, kRow});
    link(&page, "Label80", {kLinksX, y, 190, kRow});
    link(&page, "Label77", {kLinksX + 196, y, 220, kRow});
    y += kRow + 6;

    placeCaption(&page, captions::kThanks, {8, y, 120, kRow});
    link(&page, "LabelCredit1", {130, y, 70, kRow});
    link(&page, "LabelCredit2", {204, y, 70, kRow});
    link(&page, "LabelCredit3", {278, y, 70, kRow});
    placeCaption(&page, captions::kCreditLine, {356, y, 330, kRow});

    QLabel* banner = link(&page, "Label37", {8, 352, 675, 46});
    banner->setWordWrap(true);
    banner->setAlignment(Qt::AlignCenter);
}

}  // namespace

void buildInfoTab(QWidget& page, SearchFormWidgets& widgets)
{
    widgets.infoTab = &page;
    page.setMouseTracking(true);
    QLabel* banner = placePicture(&page, "Image1", ":/images/baner_info.svg", {0, 4, 691, 79});
    banner->setMouseTracking(true);

    QStringList lines;
    for (const char* line : captions::kInfoLines) lines.append(QString::fromUtf8(line));
    auto* info = new TextFader(lines, &page);
    info->setObjectName(QStringLiteral("Info"));
    info->setGeometry(8, 88, 430, 58);

    auto* versionCaptions = placeWrappedCaption(&page, captions::kVersionCaptions, {446, 90, 100, 52});
    versionCaptions->setStyleSheet(QStringLiteral("font-weight: bold;"));
    placeWrappedCaption(&page, captions::kVersionValues, {548, 90, 140, 52});

    buildDatabaseGroup(page);
    buildLinks(page);
}

void buildUpdatePanel(QWidget& client, QRect tabArea)
{
    const QSize size{374, 273};
    const QPoint at = tabArea.center() - QPoint(size.width() / 2, size.height() / 2);
    auto* panel = place<QFrame>(&client, "PanelUpdate", {at, size});
    panel->hide();
    placePicture(panel, "ImageUpdateTlo", ":/images/aktualizacja_tlo.svg", {0, 0, size.width(), size.height()});

    auto* title = placeCaption(panel, captions::kUpdateTitle, {0, 12, size.width(), 22});
    title->setObjectName(QStringLiteral("Label_Info_Update"));
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("font-family: 'Trebuchet MS'; font-weight: bold; color: white;"));

    placePicture(panel, "Image_Update2", ":/images/aktualizacja.svg", {8, 48, 32, 32});
    placePicture(panel, "Image_Update3", ":/images/nowosci.svg", {8, 140, 32, 32});
    placePicture(panel, "Image_Update4", ":/images/ok.svg", {26, 70, 16, 16})->hide();
    placePicture(panel, "Image_Update6", ":/images/blad.svg", {26, 70, 16, 16})->hide();
    placePicture(panel, "Image_Update5", ":/images/ok.svg", {26, 162, 16, 16})->hide();
    placePicture(panel, "Image_Update7", ":/images/blad.svg", {26, 162, 16, 16})->hide();

    auto* database = place<QLabel>(panel, "LabelAktualizacjaInfo", {48, 48, 305, 41});
    database->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
    auto* bar = place<QProgressBar>(panel, "ProgressBar", {48, 96, 313, 17});
    bar->setTextVisible(false);
    bar->hide();
    // Under the bar, where the database line leaves it room.
    place<QLabel>(panel, "Label_Postep", {48, 116, 313, 18})->setStyleSheet(QStringLiteral("color: white;"));
    auto* news = place<QLabel>(panel, "Label_News", {48, 140, 313, 85});
    news->setWordWrap(true);
    news->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    news->setStyleSheet(QStringLiteral("color: white;"));

    placeButton(panel, "Sprawdz_Nowosci", captions::kCheckForUpdates, {48, 236, 180, 26});
    placeButton(panel, "Button7", captions::kUpdateClose, {240, 236, 113, 26});
}

}  // namespace zmk::window
