#pragma once

#include <utility>

#include <QRect>
#include <QString>
#include <QWidget>

namespace zmk::window {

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
