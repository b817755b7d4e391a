/*
 * Lays out the "Odzyskiwanie" and "Ignorowania" tab pages with fixed rectangles, naming each
 * control after the logic's control so it can be bound by name later. Only the two ignore lists
 * are handed back through SearchFormWidgets; the restore tab keeps no pointers.
 */
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>

#include "main/window/control_widgets.h"
#include "main/window/search_form/search_form_captions.h"
#include "main/window/search_form/search_form_widgets.h"

// The tabs of the lists kept on disk: "Odzyskiwanie" and "Ignorowania".
namespace zmk::window {

void buildRestoreTab(QWidget& page)
{
    // Each list under its caption, the count at the caption's end.
    placeCaption(&page, captions::kArchivesCaption, {8, 6, 296, 16});
    // Right-aligned so that the count ends at the list's right edge: 304 + 40 = 344 = 8 + 336.
    place<QLabel>(&page, "Label62", {304, 6, 40, 16})->setAlignment(Qt::AlignRight);
    auto* archives = place<QListWidget>(&page, "FileListBox1", {8, 24, 336, 290});
    // ExtendedSelection lets several archives be picked at once with Shift or Ctrl.
    archives->setSelectionMode(QAbstractItemView::ExtendedSelection);
    placeCaption(&page, captions::kLogsCaption, {348, 6, 296, 16});
    place<QLabel>(&page, "Label63", {644, 6, 40, 16})->setAlignment(Qt::AlignRight);
    auto* logs = place<QListWidget>(&page, "FileListBox2", {348, 24, 336, 290});
    logs->setSelectionMode(QAbstractItemView::ExtendedSelection);

    placeButton(&page, "Button3", captions::kRestoreSelected, {8, 320, 336, 26});
    // The two buttons share the list's width: 194 + 4 + 138 = 336, running from x 8 to 344.
    placeButton(&page, "Button2", captions::kAdvancedRestore, {8, 350, 194, 26});
    placeButton(&page, "Button23", captions::kDeleteArchives, {206, 350, 138, 26});
    placeButton(&page, "Button17", captions::kViewLog, {348, 320, 336, 26});
    placeButton(&page, "Button24", captions::kDeleteLogs, {348, 350, 336, 26});
    // Spans both columns: 8 + 676 = 684, the right edge of the logs list.
    place<QProgressBar>(&page, "ProgressBar2", {8, 382, 676, 14});
}

void buildIgnoreTab(QWidget& page, SearchFormWidgets& widgets)
{
    placeWrappedCaption(&page, captions::kIgnoreListsIntro, {8, 4, 680, 62});

    // The counters read as one sentence: "... jest: 12 plików + 3 typów filtrów".
    placeCaption(&page, captions::kIgnoredNow, {8, 70, 236, 16});
    // Right-aligned so that the number sits against the caption after it, as the sentence reads.
    place<QLabel>(&page, "Label_Ignorowan", {244, 70, 44, 16})->setAlignment(Qt::AlignRight);
    placeCaption(&page, captions::kFilesPlus, {292, 70, 60, 16});
    place<QLabel>(&page, "Label_IgnorowanTypy", {352, 70, 36, 16})->setAlignment(Qt::AlignRight);
    placeCaption(&page, captions::kFilterTypes, {392, 70, 120, 16});

    // This is a tree view rather than a list widget, for the long path lists (see pathListView),
    // and the window keeps the pointer.
    widgets.pathIgnoreList = pathListView(&page, "ListaIgnorowania");
    widgets.pathIgnoreList->setGeometry(8, 92, 420, 268);
    place<QLineEdit>(&page, "Edit6", {8, 366, 236, 24});
    placeButton(&page, "Button31", captions::kLoadPath, {248, 366, 66, 24});
    placeButton(&page, "Button5", captions::kAddPath, {318, 366, 110, 24});

    widgets.typeIgnoreList = place<QListWidget>(&page, "ListBoxIgnorujTypy", {436, 92, 252, 268});
    widgets.typeIgnoreList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    markAsCheckList(*widgets.typeIgnoreList);
    place<QLineEdit>(&page, "Edit7", {436, 366, 104, 24});
    placeButton(&page, "Button16", captions::kAddMask, {544, 366, 144, 24});
}

}  // namespace zmk::window
