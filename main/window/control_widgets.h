#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <QColor>
#include <QObject>
#include <QString>

#include "main/forms/controls.h"

class QLabel;
class QWidget;

namespace zmk::window {

inline QString qt(const std::string& text) { return QString::fromStdString(text); }
inline QString qt(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
inline std::string utf8(const QString& text) { return text.toStdString(); }

// What a text colour of the logic is on screen; invalid for the default.
QColor screenColour(TextColour colour);

// The child of root with that object name, not looking into other windows
// (dialogs made with root as their parent have controls of the same names).
QObject* findControl(QObject& root, std::string_view name);

// Each kind of control onto its widget. Every setter leaves alone what the
// widget already shows, so rendering an unchanged state costs no repaint.
void renderVisible(QWidget& widget, bool visible);
void renderEnabled(QWidget& widget, bool enabled);
void renderText(QWidget& widget, const std::string& text);  // a label, a line edit or a button
// The colour follows every change of look: a skin may show the colours in shades of its own.
void renderTextColour(QWidget& widget, TextColour colour);
// A colour the window gives a text for good, shown where the logic gives none, as the logic's are.
void giveTextColour(QWidget& widget, TextColour colour);
void renderToolTip(QWidget& widget, const std::string& hint);

// A label whose text may be too long for it: the part between start (where the
// text begins) and the last end is cut in the middle, the rest stays whole, so
// that a details line "Plik: <name>    Rozmiar: ..." keeps its size, date and
// alert in sight. A cut text has the whole one as its hint.
void elideSpanOf(QLabel& label, const QString& start, const QString& end);
// What such a label shows of a text in its font and width.
QString elidedSpan(const QLabel& label, const QString& text);

void renderLabel(QWidget& widget, const Label& label);
void renderButton(QWidget& widget, const Button& button);
void renderPanel(QWidget& widget, const Panel& panel);
void renderEdit(QWidget& widget, const Edit& edit);
void renderTimer(QObject& timer, const Timer& state);
// shown: what the widget shows of the list, kept by the caller between renders.
void renderListBox(QWidget& widget, const ListBox& list, std::vector<std::string>& shown);
void renderStrings(QWidget& widget, const std::vector<std::string>& items, int itemIndex,
                   std::vector<std::string>& shown);
// A check list: every entry the list is given shows a check box of its own,
// which the user may tick and no command reads.
void markAsCheckList(QWidget& list);
void renderProgressBar(QWidget& widget, const ProgressBar& bar);
void renderImage(QWidget& widget, const Image& image);
void renderCheckBox(QWidget& widget, const CheckBox& box);
void renderRadioGroup(QWidget& widget, const RadioGroup& group);
void renderFileListBox(QWidget& widget, const FileListBox& list, std::vector<std::string>& shown);

}  // namespace zmk::window
