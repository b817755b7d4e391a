#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeView>

#include "main/window/animation_player.h"
#include "main/window/place_widget.h"

namespace zmk::window {

// The widgets of the main window that the window works with beyond binding
// them by name. Everything is a child of the client area, named as the logic's control.
struct SearchFormWidgets {
    QTreeView* folderTree = nullptr;      // DhCheckFolder1
    QTreeView* resultList = nullptr;      // ListBox_ListaWynikow
    QTreeView* pathIgnoreList = nullptr;  // ListaIgnorowania
    QListWidget* typeIgnoreList = nullptr;  // ListBoxIgnorujTypy
    QTabWidget* tabs = nullptr;
    AnimationPlayer* animation = nullptr;
    QLabel* alertIcons[3] = {};  // Alert_Niski, Alert_Sredni, Alert_Wysoki
    QWidget* infoTab = nullptr;   // its background and banner start the fading text
    QWidget* skinGroup = nullptr;  // "Ustawienia - Interfejs i antywirus", which holds Label40
};

// The fixed client area of the main window, 939 x 510, with every control.
inline constexpr int kClientWidth = 939;
inline constexpr int kClientHeight = 510;

SearchFormWidgets buildSearchFormWidgets(QWidget& client);

// The tabs after "Skanowanie...", each built on its page.
void buildModeTab(QWidget& page);
void buildDescriptionsTab(QWidget& page);
void buildRestoreTab(QWidget& page);
void buildIgnoreTab(QWidget& page, SearchFormWidgets& widgets);
void buildSettingsTab(QWidget& page, SearchFormWidgets& widgets);
void buildInfoTab(QWidget& page, SearchFormWidgets& widgets);
// The picture of a category of the description table's legend; none for another index.
QIcon descriptionIcon(int index);
// The update panel over the tab area.
void buildUpdatePanel(QWidget& client, QRect tabArea);


// Makers of the hand-placed widgets.
QLabel* placeCaption(QWidget* parent, const char* text, QRect geometry);  // a fixed text
QLabel* placeWrappedCaption(QWidget* parent, const char* text, QRect geometry);  // "\r\n" breaks its lines
QPushButton* placeButton(QWidget* parent, const char* name, const char* text, QRect geometry);
QLabel* placePicture(QWidget* parent, const char* name, const char* resource, QRect geometry);
QGroupBox* placeGroup(QWidget* parent, const char* name, const char* title, QRect geometry);
// A list of paths as a one-column tree without branches (see the .cpp).
QTreeView* pathListView(QWidget* parent, const char* name);

}  // namespace zmk::window
