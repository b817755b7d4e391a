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

// One entry of the result list's menu PopupGlowny: its caption and the
// logic's handler; an entry without a caption is a separator.
struct ResultListMenuEntry {
    std::string_view caption;
    void (*handler)(TSearchForm& form) = nullptr;
};

std::span<const ResultListMenuEntry> resultListMenuEntries();

// The menu, each entry running its handler through run (which renders after it).
QMenu* buildResultListMenu(QWidget& parent, TSearchForm& form,
                           const std::function<void(std::function<void()>)>& run);

}  // namespace zmk::window
