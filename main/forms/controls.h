#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "main/results/path_list.h"
#include "main/results/risk_level.h"

namespace zmk {

// What a window's controls hold, one type per kind of control. A window's
// state is made of these under the controls' own names; the window layer
// renders each from its control table (see ControlBinding below).

struct Label {
    Label(std::string caption = {}, TextColour textColour = TextColour::Default, bool shown = true)
        : text(std::move(caption)), colour(textColour), visible(shown)
    {
    }

    std::string text;
    TextColour colour = TextColour::Default;
    bool visible = true;
    std::string hint;  // shown on hovering; empty: none
};

// A button's caption is the window's own unless the logic gives one.
struct Button {
    bool enabled = true;
    bool visible = true;
    std::string caption = {};  // empty: the window's own
};

struct Panel {
    bool visible = false;
};

struct Edit {
    std::string text;
    bool enabled = true;
};

// The window calls the timer's handler each intervalMs while it is enabled.
struct Timer {
    bool enabled = false;
    int intervalMs = 0;
};

// A list of texts; ItemIndex is the current entry, -1 for none.
struct ListBox {
    std::vector<std::string> Items;
    int ItemIndex = -1;
    bool Sorted = false;
};

struct Image {
    bool visible = false;
};

struct ProgressBar {
    int position = 0;
    int max = 100;
    bool visible = true;
};

// A check box or a radio button.
struct CheckBox {
    bool checked = false;
    bool enabled = true;
};

// A group of radio buttons: ItemIndex is the checked one.
struct RadioGroup {
    int ItemIndex = 0;
};

// The files of one folder whose names match Mask ("*.zmb;*.backup"), by
// name; several may be selected, one is current. The logic reads the folder
// (rereadFileList), so that counts and selections are its own.
struct FileListBox {
    std::string Directory;  // ends with its separator
    std::string Mask;
    std::vector<std::string> Items = {};  // bare names
    std::vector<bool> Selected = {};      // beside Items
    int ItemIndex = -1;
    // The current file's full path; empty when none is current.
    std::string FileName() const;
};

// One control of a window's state: its object name in the window layer and
// where the state keeps it. A window's table of these lists every control
// the window layer binds to a widget of that object name.
template <typename State>
struct ControlBinding {
    using Member = std::variant<Label State::*, Button State::*, Panel State::*, Edit State::*, Timer State::*,
                                ListBox State::*, PathList State::*, ProgressBar State::*, Image State::*,
                                CheckBox State::*, RadioGroup State::*, FileListBox State::*>;
    std::string_view name;
    Member member;
};

}  // namespace zmk
