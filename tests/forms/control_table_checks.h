#pragma once

#include <gtest/gtest.h>

#include <set>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "main/forms/controls.h"

namespace zmk::test {

// The kind of control a binding holds, by its type.
inline std::string_view kindOf(const Label*) { return "Label"; }
inline std::string_view kindOf(const Button*) { return "Button"; }
inline std::string_view kindOf(const Panel*) { return "Panel"; }
inline std::string_view kindOf(const Edit*) { return "Edit"; }
inline std::string_view kindOf(const Timer*) { return "Timer"; }
inline std::string_view kindOf(const ListBox*) { return "ListBox"; }
inline std::string_view kindOf(const PathList*) { return "ListBox"; }
inline std::string_view kindOf(const ProgressBar*) { return "ProgressBar"; }
inline std::string_view kindOf(const Image*) { return "Image"; }
inline std::string_view kindOf(const CheckBox*) { return "CheckBox"; }
inline std::string_view kindOf(const RadioGroup*) { return "RadioGroup"; }
inline std::string_view kindOf(const FileListBox*) { return "FileListBox"; }

// The kind a control's name says it is, where the name says it; empty when not.
inline std::string_view kindNamed(std::string_view name)
{
    const auto starts = [&](std::string_view prefix) { return name.starts_with(prefix); };
    if (starts("Label") || starts("Status"))
        return "Label";
    if (starts("Panel"))
        return "Panel";
    if (starts("Edit"))
        return "Edit";
    if (starts("Timer") || name.ends_with("Timer"))
        return "Timer";
    if (starts("ListBox") || starts("Lista"))
        return "ListBox";
    if (starts("Button") || starts("btn"))
        return "Button";
    return {};
}

// A window's control table binds each name once (none empty), each control once, and a
// control whose name tells its kind to a control of that kind.
template <typename State>
void checkControlTable(std::span<const ControlBinding<State>> table, State& state)
{
    std::set<std::string_view> names;
    std::set<const void*> controls;
    for (const ControlBinding<State>& binding : table) {
        SCOPED_TRACE(std::string(binding.name));
        EXPECT_FALSE(binding.name.empty()) << "a binding without a name";
        EXPECT_TRUE(names.insert(binding.name).second) << "bound twice";
        std::visit(
            [&](auto member) {
                if (member == nullptr) {
                    ADD_FAILURE() << "a binding without a control";
                    return;
                }
                const auto* control = &(state.*member);
                EXPECT_TRUE(controls.insert(control).second) << "shares its control with another name";
                const std::string_view named = kindNamed(binding.name);
                if (!named.empty()) {
                    EXPECT_EQ(kindOf(control), named);
                }
            },
            binding.member);
    }
}

// The control bound under the name, or nullptr when the table has none of that type.
template <typename Control, typename State>
Control* boundControl(std::span<const ControlBinding<State>> table, State& state, std::string_view name)
{
    for (const ControlBinding<State>& binding : table) {
        if (binding.name != name)
            continue;
        if (const auto* member = std::get_if<Control State::*>(&binding.member))
            return &(state.**member);
    }
    return nullptr;
}

}  // namespace zmk::test
