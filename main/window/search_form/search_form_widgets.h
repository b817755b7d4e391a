#pragma once

#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeView>

#include "main/window/animation_player.h"

namespace zmk::window {

// The widgets of the main window that the window works with beyond binding
// them by name. Everything is a child of the client area, named as the logic's control.
struct SearchFormWidgets {
    QTreeView* folderTree = nullptr;  // DhCheckFolder1
    QTreeView* resultList = nullptr;      // ListBox_ListaWynikow
    QTreeView* pathIgnoreList = nullptr;  // ListaIgnorowania
    QListWidget* typeIgnoreList = nullptr;  // ListBoxIgnorujTypy
    QTabWidget* tabs = nullptr;
    AnimationPlayer* animation = nullptr;
    QLabel* alertIcons[3] = {};  // Alert_Niski, Alert_Sredni, Alert_Wysoki
    // The statistics of the settings model: Label15, Label16, Label20, Label22, Label26.
    QLabel* statistics[5] = {};
};

// The fixed client area of the main window, 939 x 510, with every control.
inline constexpr int kClientWidth = 939;
inline constexpr int kClientHeight = 510;

SearchFormWidgets buildSearchFormWidgets(QWidget& client);

// Creates a child widget with its object name and place.
template <typename Widget, typename... Args>
Widget* place(QWidget* parent, const char* name, QRect geometry, Args&&... args)
{
    auto* widget = new Widget(std::forward<Args>(args)..., parent);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(geometry);
    return widget;
}

}  // namespace zmk::window
