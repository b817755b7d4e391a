#pragma once

#include <QApplication>
#include <QIcon>
#include <QScreen>
#include <QString>
#include <QWidget>

namespace zmk::window {

// What every program of the system tells the toolkit first: its name and the
// product's icon.
inline void nameProgram(const char* programName)
{
    QApplication::setApplicationName(QString::fromUtf8(programName));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/zamiatek.svg")));
}

// Places a window in the middle of the screen's work area.
inline void centreOnScreen(QWidget& window)
{
    const QRect screen = QApplication::primaryScreen()->availableGeometry();
    window.move(screen.center() - window.rect().center());
}

}  // namespace zmk::window
