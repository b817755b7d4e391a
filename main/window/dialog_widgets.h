#pragma once

#include <QLabel>
#include <QPushButton>
#include <QString>

namespace zmk::window {

// Small makers for the widgets of the secondary windows, which lay them out
// in layouts (the main window places its own by hand).

template <typename Widget>
Widget* named(Widget* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}


// A fixed caption beside a field; the style sheets style it by its role.
inline QLabel* caption(const char* text, QWidget* parent)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setProperty("role", "caption");
    return label;
}

// A command button that Enter in a field never presses.
inline QPushButton* button(const char* name, const char* text, QWidget* parent)
{
    auto* pushButton = named(new QPushButton(QString::fromUtf8(text), parent), name);
    pushButton->setAutoDefault(false);
    return pushButton;
}

}  // namespace zmk::window
