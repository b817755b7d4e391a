/*
 * Builds the main window's whole fixed-size client area by hand. This covers the left column of
 * scan controls and counters, a seven-page tab widget, a progress bar and status bar below it,
 * hidden floating panels over it, and a hidden holder of working controls. Nearly every widget
 * gets an absolute rectangle and the logic's control name; the few the window handles directly
 * come back in SearchFormWidgets. Qt parenting makes client the owner of every widget. Order
 * matters because later siblings draw over earlier ones.
 */
#include "main/window/search_form/search_form_widgets.h"

#include <QFrame>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "main/window/control_widgets.h"
#include "main/window/search_form/search_form_captions.h"
#include "main/window/search_form/tab_captions.h"

namespace zmk::window {

// The label gets no object name, so nothing can look it up by name; it suits texts that never
// change.
QLabel* placeCaption(QWidget* parent, const char* text, QRect geometry)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setGeometry(geometry);
    return label;
}

QLabel* placeWrappedCaption(QWidget* parent, const char* text, QRect geometry)
{
    QLabel* label = placeCaption(parent, text, geometry);
    // Dropping '\r' leaves "\n", where QLabel breaks a line; with word wrap on, lines also break
    // at the rectangle's width.
    label->setText(label->text().remove(QLatin1Char('\r')));
    label->setWordWrap(true);
    // Top alignment keeps a short text at the top of a tall rectangle instead of centred
    // vertically.
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QPushButton* placeButton(QWidget* parent, const char* name, const char* text, QRect geometry)
{
    auto* button = place<QPushButton>(parent, name, geometry, QString::fromUtf8(text));
    // With autoDefault off, the button does not become the default button that Enter triggers when
    // it has focus inside a dialog.
    button->setAutoDefault(false);
    return button;
}

QLabel* placePicture(QWidget* parent, const char* name, const char* resource, QRect geometry)
{
    auto* label = place<QLabel>(parent, name, geometry);
    // The icon is rendered at the rectangle's size; a picture with another aspect ratio comes out
    // smaller, and the centring keeps it in the middle.
    label->setPixmap(QIcon(QString::fromLatin1(resource)).pixmap(geometry.size()));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QGroupBox* placeGroup(QWidget* parent, const char* name, const char* title, QRect geometry)
{
    return place<QGroupBox>(parent, name, geometry, QString::fromUtf8(title));
}

// With rows of one height a tree view lays out a million rows, and takes
// appended ones, without walking them all.
QTreeView* pathListView(QWidget* parent, const char* name)
{
    auto* view = new QTreeView(parent);
    view->setObjectName(QString::fromLatin1(name));
    view->setUniformRowHeights(true);
    view->setRootIsDecorated(false);
    view->setItemsExpandable(false);
    view->setHeaderHidden(true);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // CustomContextMenu makes a right click emit customContextMenuRequested instead of showing a
    // built-in menu, so the window can pop up its own.
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    return view;
}

namespace {

// Shorter names for the makers, used by this file's builders.
const auto caption = placeCaption;
const auto button = placeButton;
const auto picture = placePicture;

void buildLeftColumn(QWidget& client, SearchFormWidgets& widgets)
{
    auto* column = place<QFrame>(&client, "leftColumn", {0, 0, 232, 466});
    button(column, "RozpocznijSkanowanie", captions::kStartScan, {4, 8, 196, 30});
    auto* quickClean = button(column, "SpeedButton4", "", {202, 8, 26, 30});
    quickClean->setIcon(QIcon(QStringLiteral(":/images/zamiatek.svg")));
    quickClean->setIconSize({22, 22});

    widgets.folderTree = place<QTreeView>(column, "DhCheckFolder1", {8, 44, 216, 134});
    widgets.folderTree->setHeaderHidden(true);
    // The status line: two lines of room, so that its longer messages are read whole.
    auto* status = place<QLabel>(column, "Label12", {8, 180, 216, 32});
    status->setWordWrap(true);
    status->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    // Counters: a caption and its value a row, a point smaller than the column's
    // texts so that a date with its time or a size in kB and MB fits beside its caption.
    QFont small = column->font();
    small.setPointSizeF(small.pointSizeF() - 1);
    const QFontMetrics metrics(small);
    // "Znalazłem:" is Label11's text, set by the logic rather than taken from captions, so it is
    // measured here alongside the nine fixed captions.
    int captionWidth = metrics.horizontalAdvance(QStringLiteral("Znalazłem:"));
    for (const char* text : {captions::kSize, captions::kIgnored, captions::kSuspicious, captions::kDeletedNow,
                             captions::kDeletedFiles, captions::kScans, captions::kDeletedBytes, captions::kTotalSize,
                             captions::kLastScan})
        captionWidth = std::max(captionWidth, metrics.horizontalAdvance(QString::fromUtf8(text)));
    constexpr int kRow = 15;
    // Values start 3 pixels after the widest caption. For example, a widest caption of 100 pixels
    // gives valueX 111 and leaves 229 - 111 = 118 pixels per value, ending 3 pixels short of the
    // 232-pixel column.
    const int valueX = 8 + captionWidth + 3;
    const int valueWidth = 229 - valueX;
    int y = 214;
    // Places one caption and value pair at y, then moves y down 15 pixels. A null text leaves the
    // caption spot empty, and a null value places no label, so the lambda returns null.
    const auto row = [&](const char* text, const char* value) {
        if (text != nullptr) caption(column, text, {8, y, valueX - 8, kRow})->setFont(small);
        QLabel* label = nullptr;
        if (value != nullptr) {
            label = place<QLabel>(column, value, {valueX, y, valueWidth, kRow});
            label->setFont(small);
        }
        y += kRow;
        return label;
    };
    // Placed without advancing y, so the next row, Label50, lands on the same line as this label's
    // value.
    place<QLabel>(column, "Label11", {8, y, valueX - 8, kRow})->setFont(small);  // "Znalazłem:", changed by the logic
    row(nullptr, "Label50");
    row(captions::kSize, "Label57");
    row(captions::kIgnored, "Label48");
    row(captions::kSuspicious, "Label53");
    row(captions::kDeletedNow, "Label24");
    // No caption: this is a second value line under "Usunięto teraz:".
    row(nullptr, "Label18");
    row(captions::kDeletedFiles, "Label15");
    row(captions::kScans, "Label16");
    row(captions::kDeletedBytes, "Label20");
    row(captions::kTotalSize, "Label26");
    // Eleven rows starting at y 214 end at 214 + 11 * 15 = 379, just above the alert line at 384.
    row(captions::kLastScan, "Label22");

    caption(column, captions::kFileTypeAlert, {8, 384, 126, 18});
    place<QLabel>(column, "LabelAlerty", {136, 384, 60, 18});
    const char* icons[3][2] = {{"Alert_Niski", ":/images/alert_niski.svg"},
                               {"Alert_Sredni", ":/images/alert_sredni.svg"},
                               {"Alert_Wysoki", ":/images/alert_wysoki.svg"}};
    // The three alert pictures are stacked on the same 22 by 22 spot, and all of them start
    // hidden.
    for (int i = 0; i < 3; ++i) {
        widgets.alertIcons[i] = picture(column, icons[i][0], icons[i][1], {200, 382, 22, 22});
        widgets.alertIcons[i]->hide();
    }

    button(column, "btnStop", captions::kPause, {8, 408, 64, 24});
    button(column, "Button4", captions::kFullList, {76, 408, 84, 24});
    button(column, "Praca_W_Tle", captions::kBackground, {164, 408, 60, 24});

    widgets.animation = new AnimationPlayer(column);
    widgets.animation->setObjectName(QStringLiteral("Animate1"));
    widgets.animation->setGeometry(8, 436, 26, 26);
    place<QLabel>(column, "Label27", {40, 440, 60, 18});
    place<QLabel>(column, "LabelIloscZnalez", {160, 440, 40, 18});
}

QWidget* tabPage(QTabWidget& tabs, int index)
{
    auto* page = new QWidget;
    // Pages are named TabSheet1 to TabSheet7, one more than their index.
    page->setObjectName(QStringLiteral("TabSheet%1").arg(index + 1));
    // The page was created without a parent; addTab makes the tab widget its parent and owner.
    // index must be 0 to 6 to stay inside kTabs.
    tabs.addTab(page, QString::fromUtf8(captions::kTabs[index]));
    return page;
}

void buildScanTab(QWidget& page, SearchFormWidgets& widgets)
{
    // Unlike the other pages' fixed rectangles, a layout makes the result list fill the page
    // whatever its size.
    auto* layout = new QVBoxLayout(&page);
    layout->setContentsMargins(4, 4, 4, 4);
    widgets.resultList = pathListView(&page, "ListBox_ListaWynikow");
    layout->addWidget(widgets.resultList);
}

QFrame* floatingPanel(QWidget& client, const char* name, QRect geometry)
{
    auto* panel = place<QFrame>(&client, name, geometry);
    panel->setFrameShape(QFrame::StyledPanel);
    // The filled background makes the panel opaque over the controls beneath it.
    panel->setAutoFillBackground(true);
    // Every panel starts hidden; this file only builds them.
    panel->hide();
    return panel;
}

void buildPanels(QWidget& client)
{
    auto* location = floatingPanel(client, "PanelLokalizacja", {300, 160, 560, 120});
    caption(location, captions::kLocationTitle, {12, 10, 536, 18});
    place<QLineEdit>(location, "EditLokalizacja", {12, 36, 536, 24});
    button(location, "Button32", captions::kGoToLocation, {250, 76, 180, 28});
    button(location, "Button33", captions::kCancel, {438, 76, 110, 28});

    auto* error = floatingPanel(client, "PanelError", {268, 90, 620, 290});
    auto* title = caption(error, captions::kScanErrorTitle, {12, 10, 596, 20});
    title->setStyleSheet(QStringLiteral("font-weight: bold;"));
    giveTextColour(*title, TextColour::Red);
    auto* text = caption(error, captions::kScanErrorText, {12, 34, 596, 48});
    text->setWordWrap(true);
    caption(error, captions::kScanErrorStopped, {12, 84, 596, 16});
    auto* path = place<QLabel>(error, "LabelErrorPath", {12, 102, 596, 18});
    path->setStyleSheet(QStringLiteral("font-weight: bold;"));
    place<QLabel>(error, "LabelErrorCount", {12, 122, 596, 18});
    auto* advice = caption(error, captions::kScanErrorAdvice, {12, 148, 596, 34});
    advice->setWordWrap(true);
    auto* link = place<QLabel>(error, "Label93", {12, 186, 596, 18});
    link->setCursor(Qt::PointingHandCursor);
    caption(error, captions::kScanErrorMore, {12, 212, 596, 18});
    button(error, "PanelErrorZamknij", captions::kClose, {508, 248, 100, 28});

    auto* cache = floatingPanel(client, "PanelWskazTemporary", {300, 150, 560, 150});
    auto* cacheTitle = caption(cache, captions::kCacheTitle, {12, 10, 536, 18});
    cacheTitle->setStyleSheet(QStringLiteral("font-weight: bold;"));
    placeWrappedCaption(cache, captions::kCacheText, {12, 32, 536, 36});
    caption(cache, captions::kCacheReminder, {12, 72, 536, 16});
    button(cache, "Autoustawienie", captions::kAutoSet, {12, 108, 170, 28});
    button(cache, "SamWskazeFolder", captions::kChooseMyself, {190, 108, 170, 28});
    button(cache, "AnulujWskazTemporary", captions::kCancel, {438, 108, 110, 28});

    auto* backup = floatingPanel(client, "Panel_Backup", {300, 140, 560, 180});
    place<QLabel>(backup, "Label_Info_Backup", {12, 10, 536, 20});
    place<QLabel>(backup, "LabelBackup_Plik", {12, 36, 536, 18});
    place<QLabel>(backup, "LabelBackup_Lokalizacja", {12, 56, 536, 18});
    // One line: "Kompresowanie 12 plików", each part as wide as its text.
    auto* compressing = place<QWidget>(backup, "backupCountRow", {12, 76, 536, 18});
    auto* compressingRow = new QHBoxLayout(compressing);
    compressingRow->setContentsMargins(0, 0, 0, 0);
    compressingRow->setSpacing(4);
    compressingRow->addWidget(new QLabel(QString::fromUtf8(captions::kCompressing), compressing));
    // Inside the layout, the layout's own sizing replaces the empty rectangle passed to place.
    compressingRow->addWidget(place<QLabel>(compressing, "LabelBackup_PlikowKompresow", {}));
    compressingRow->addWidget(place<QLabel>(compressing, "LabelBackup_Plik_Plikow", {}));
    // The stretch takes the spare width, keeping the three labels together at the left.
    compressingRow->addStretch(1);
    place<QProgressBar>(backup, "ProgressBackup", {12, 108, 536, 16});
    button(backup, "Button_Backup_Anuluj", captions::kCancel, {438, 144, 110, 28});
}

// Lists and fields that hold working values between handlers; never shown.
void buildHiddenControls(QWidget& client)
{
    // Hiding the container also hides every child inside it, while the logic can still read and
    // write them by name.
    auto* hidden = place<QWidget>(&client, "hiddenControls", {0, 0, 10, 10});
    for (const char* name : {"ListBoxLiczbaZnalez", "ListBox2"}) place<QListWidget>(hidden, name, {0, 0, 10, 10});
    for (const char* name : {"EditKBznalezion", "Edit1", "Edit2", "Edit3", "DataSystemowa", "Zaznaczone", "Kopiuj_Do"})
        place<QLineEdit>(hidden, name, {0, 0, 10, 10});
    hidden->hide();
}

}  // namespace

SearchFormWidgets buildSearchFormWidgets(QWidget& client)
{
    // Fixed at 939 by 510, which all the absolute rectangles below assume.
    client.setFixedSize(kClientWidth, kClientHeight);
    SearchFormWidgets widgets;
    buildLeftColumn(client, widgets);

    // Right-aligned: 939 - 134 = 805, so the button ends 4 pixels short of the right edge.
    button(&client, "Zamknij_Zmk", captions::kCloseProgram, {kClientWidth - 134, 4, 130, 24});
    // Placed beside the 232-pixel left column, from x 236 to 935 and from y 30 to 466.
    widgets.tabs = place<QTabWidget>(&client, "PageControl1", {236, 30, 699, 436});
    // The indexes must follow the order of kTabs, since tabPage takes each page's caption and name
    // from its index.
    buildScanTab(*tabPage(*widgets.tabs, 0), widgets);
    buildModeTab(*tabPage(*widgets.tabs, 1));
    buildDescriptionsTab(*tabPage(*widgets.tabs, 2));
    buildRestoreTab(*tabPage(*widgets.tabs, 3));
    buildIgnoreTab(*tabPage(*widgets.tabs, 4), widgets);
    buildSettingsTab(*tabPage(*widgets.tabs, 5), widgets);
    buildInfoTab(*tabPage(*widgets.tabs, 6), widgets);

    // Sits under the tabs (30 + 436 = 466). The 24-pixel status bar at y 486 then ends exactly at
    // the client's height, 510.
    place<QProgressBar>(&client, "ProgressBar_ListaWynikow", {0, 468, kClientWidth, 16})->setTextVisible(true);
    auto* statusBar = place<QFrame>(&client, "statusBar", {0, 486, kClientWidth, 24});
    // StatusSkanowania and StatusGotowe share one rectangle, one lying over the other.
    place<QLabel>(statusBar, "StatusSkanowania", {6, 3, kClientWidth - 12, 18});
    // The details line "Plik: <name>    Rozmiar: ...": a long name gives way, the size, date and alert stay.
    elideSpanOf(*place<QLabel>(statusBar, "StatusGotowe", {6, 3, kClientWidth - 12, 18}), QStringLiteral("Plik: "),
                QStringLiteral("    Rozmiar: "));

    // Built after the tabs so that the floating panels draw above them; the update panel is given
    // the tab area's rectangle.
    buildPanels(client);
    buildUpdatePanel(client, widgets.tabs->geometry());
    buildHiddenControls(client);
    // Returned by value as a struct of pointers; client owns the widgets themselves.
    return widgets;
}

}  // namespace zmk::window
