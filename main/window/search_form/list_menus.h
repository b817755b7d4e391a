#pragma once

#include <functional>
#include <span>
#include <string_view>

class QMenu;
class QWidget;

namespace zmk {
class TSearchForm;
}

namespace zmk::window {

// One entry of a list's menu: its caption and the logic's handler; an entry
// without a caption is a separator.
struct MenuEntry {
    std::string_view caption;
    void (*handler)(TSearchForm& form) = nullptr;
};

// The menus of the main window's lists, by the menu's name.
std::span<const MenuEntry> resultListMenu();     // PopupGlowny
std::span<const MenuEntry> pathIgnoreListMenu();  // PopupIgnorujPliki
std::span<const MenuEntry> typeIgnoreListMenu();  // PopupIgnorujTypy

// A menu named name, each entry running its handler through run (which renders after it).
QMenu* buildMenu(QWidget& parent, const char* name, std::span<const MenuEntry> entries, TSearchForm& form,
                 const std::function<void(std::function<void()>)>& run);

}  // namespace zmk::window
