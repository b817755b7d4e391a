/*
 * Wires one window's widgets to its logic's state. The constructor walks the control table and
 * finds each control's widget by object name. A std::visit on the member pointer picks a capture
 * overload, which connects the user's edits so they write straight into the State and then report
 * the control's name. render() walks the same bound list in table order and hands each member to
 * its renderer, so it can be called any number of times after construction. The State is held by
 * reference and must outlive the binder and every connection it makes.
 */
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QRadioButton>
#include <QWidget>

#include "main/forms/controls.h"
#include "main/window/control_widgets.h"
#include "main/window/path_list_model.h"

namespace zmk::window {

// Merges several lambdas into one visitor, so std::visit in render() calls the lambda whose
// parameter matches the member pointer's type.
template <typename... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};

// Binds the widgets of one window to its logic's state through the logic's
// control table: each control's widget is the child of that object name.
// render() shows the state; what the user changes in an edit, a check box or
// a list goes into the state at once, and the window hears of it through
// userChanged to run the logic's handler for it.
template <typename State>
class ControlBinder {
  public:
    using UserChanged = std::function<void(std::string_view control)>;

    // The connected lambdas keep each control name as a string_view, so the text the table's names
    // view must stay alive for as long as the widgets do.
    ControlBinder(QWidget& root, State& state, std::span<const ControlBinding<State>> table, UserChanged userChanged)
        : m_state(state), m_userChanged(std::move(userChanged))
    {
        for (const ControlBinding<State>& control : table) {
            // findControl checks the root's own name first, then searches breadth first and skips
            // nested windows, so a dialog's same-named control is never taken.
            QObject* object = findControl(root, control.name);
            if (object == nullptr) {
                // A control with no widget is neither rendered nor captured; missing() reports it
                // to the caller.
                m_missing.push_back(control.name);
                continue;
            }
            // A QPointer, so a widget destroyed later turns null and render() skips it instead of
            // touching freed memory.
            m_bound.push_back({control, object});
            // The concrete member type picks the capture overload; show-only kinds fall to the
            // empty template and get no connection.
            std::visit([&](auto member) { capture(control.name, *object, member); }, control.member);
        }
    }

    // The controls of the table that have no widget of their name.
    const std::vector<std::string_view>& missing() const { return m_missing; }

    // Null when the table has no PathList of that name, or when its widget was missing or was not
    // an item view, so capture made no binding.
    PathListBinding* pathList(std::string_view name)
    {
        const auto found = m_pathLists.find(std::string(name));
        return found == m_pathLists.end() ? nullptr : found->second;
    }

    // Each setter skips values the widget already shows, so calling this after every handler
    // repaints only what changed.
    void render()
    {
        for (const Bound& bound : m_bound) {
            // The widget was destroyed after binding.
            if (bound.object.isNull()) continue;
            QObject& object = *bound.object;
            auto* widget = qobject_cast<QWidget*>(&object);
            std::visit(Overloaded{
                           [&](Label State::*m) { if (widget) renderLabel(*widget, m_state.*m); },
                           [&](Button State::*m) { if (widget) renderButton(*widget, m_state.*m); },
                           [&](Panel State::*m) { if (widget) renderPanel(*widget, m_state.*m); },
                           [&](Edit State::*m) { if (widget) renderEdit(*widget, m_state.*m); },
                           [&](Timer State::*m) { renderTimer(object, m_state.*m); },
                           [&](ListBox State::*m) { if (widget) renderListBox(*widget, m_state.*m, m_shownItems[widget]); },
                           [&](PathList State::*) {
                               // The PathListBinding made in capture draws its own view; a null
                               // lookup draws nothing.
                               if (PathListBinding* list = pathList(bound.control.name)) list->render();
                           },
                           [&](ProgressBar State::*m) { if (widget) renderProgressBar(*widget, m_state.*m); },
                           [&](Image State::*m) { if (widget) renderImage(*widget, m_state.*m); },
                           [&](CheckBox State::*m) { if (widget) renderCheckBox(*widget, m_state.*m); },
                           [&](RadioGroup State::*m) { if (widget) renderRadioGroup(*widget, m_state.*m); },
                           [&](FileListBox State::*m) {
                               // operator[] makes an empty cache on a widget's first render, so
                               // the first render fills the whole list.
                               if (widget) renderFileListBox(*widget, m_state.*m, m_shownItems[widget]);
                           },
                       },
                       bound.control.member);
        }
    }

  private:
    struct Bound {
        ControlBinding<State> control;
        QPointer<QObject> object;
    };

    // With no callback, the state is still updated; only the window's handler is skipped.
    void changed(std::string_view name)
    {
        if (m_userChanged) m_userChanged(name);
    }

    // Controls the user can change by hand; the others only show.
    template <typename Member>
    void capture(std::string_view, QObject&, Member)
    {
    }

    // textEdited fires only for typing, not for setText, so render() writing the text never loops
    // back here.
    void capture(std::string_view name, QObject& object, Edit State::*member)
    {
        if (auto* edit = qobject_cast<QLineEdit*>(&object)) {
            QObject::connect(edit, &QLineEdit::textEdited, edit, [this, name, member](const QString& text) {
                (m_state.*member).text = utf8(text);
                changed(name);
            });
        }
    }

    void capture(std::string_view name, QObject& object, CheckBox State::*member)
    {
        // clicked fires for user clicks and not for setChecked, so render() does not echo into the
        // state.
        if (auto* button = qobject_cast<QAbstractButton*>(&object)) {
            QObject::connect(button, &QAbstractButton::clicked, button, [this, name, member, button] {
                (m_state.*member).checked = button->isChecked();
                changed(name);
            });
        }
    }

    // The index is the button's place in findChildren order, the same order renderRadioGroup uses
    // to check a button from ItemIndex.
    void capture(std::string_view name, QObject& object, RadioGroup State::*member)
    {
        auto* widget = qobject_cast<QWidget*>(&object);
        if (widget == nullptr) return;
        const QList<QRadioButton*> buttons = widget->findChildren<QRadioButton*>();
        for (int index = 0; index < buttons.size(); ++index) {
            QObject::connect(buttons[index], &QAbstractButton::clicked, widget, [this, name, member, index] {
                (m_state.*member).ItemIndex = index;
                changed(name);
            });
        }
    }

    void capture(std::string_view name, QObject& object, ListBox State::*member)
    {
        const auto currentChanged = [this, name, member](int row) {
            // For item views, render() sets the current index with signals live. A row equal to
            // ItemIndex is that echo, not a user choice, so it is ignored.
            if ((m_state.*member).ItemIndex == row) return;  // the render's own
            (m_state.*member).ItemIndex = row;
            changed(name);
        };
        if (auto* list = qobject_cast<QListWidget*>(&object)) {
            QObject::connect(list, &QListWidget::currentRowChanged, list, currentChanged);
        } else if (auto* view = qobject_cast<QAbstractItemView*>(&object); view && view->selectionModel()) {
            QObject::connect(view->selectionModel(), &QItemSelectionModel::currentChanged, view,
                             [currentChanged](const QModelIndex& index) {
                                 // An invalid index, such as after the model is cleared, becomes
                                 // row -1, the "none" value ItemIndex uses.
                                 currentChanged(index.isValid() ? index.row() : -1);
                             });
        }
    }

    void capture(std::string_view name, QObject& object, FileListBox State::*member)
    {
        auto* list = qobject_cast<QListWidget*>(&object);
        if (list == nullptr) return;
        // renderFileListBox blocks the list's signals, so this runs only on a user's selection.
        QObject::connect(list, &QListWidget::itemSelectionChanged, list, [this, name, member, list] {
            FileListBox& files = m_state.*member;
            // Selected is rebuilt to the length of Items. Rows past Items are ignored, and items
            // past the list's rows stay false.
            files.Selected.assign(files.Items.size(), false);
            for (int row = 0; row < list->count() && static_cast<std::size_t>(row) < files.Items.size(); ++row)
                files.Selected[static_cast<std::size_t>(row)] = list->item(row)->isSelected();
            changed(name);
        });
        // No equality guard is needed here, since render() sets the current row with signals
        // blocked.
        QObject::connect(list, &QListWidget::currentRowChanged, list, [this, name, member](int row) {
            (m_state.*member).ItemIndex = row;
            changed(name);
        });
    }

    void capture(std::string_view name, QObject& object, PathList State::*member)
    {
        auto* view = qobject_cast<QAbstractItemView*>(&object);
        if (view == nullptr) return;
        // The binding is told the state member directly, so render() later only calls its
        // render().
        auto* binding = new PathListBinding(*view, m_state.*member);
        m_pathLists.emplace(std::string(name), binding);
        // The view is the connection's context, so the connection ends when the view is destroyed.
        QObject::connect(binding, &PathListBinding::currentChangedByUser, view, [this, name] { changed(name); });
    }

    State& m_state;
    UserChanged m_userChanged;
    std::vector<Bound> m_bound;
    std::vector<std::string_view> m_missing;
    // Raw pointers: an entry whose view is gone is left dangling, and pathList() would hand it
    // out.
    std::map<std::string, PathListBinding*> m_pathLists;  // owned by their views
    // Keyed by widget address and filled by render(); renderItems compares against it so it does
    // not have to read the list back.
    std::map<const QWidget*, std::vector<std::string>> m_shownItems;  // what each plain list shows
};

}  // namespace zmk::window
