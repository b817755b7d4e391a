#include "main/window/control_widgets.h"

#include "main/window/string_list_model.h"

#include <QAbstractButton>
#include <QEvent>
#include <QPointer>
#include <QApplication>
#include <QStyle>
#include <QLabel>
#include <QListView>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTextDocument>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace zmk::window {

// Made for light backgrounds: each reads at 4.5 to 1 or better on the built-in
// look's lightest greys (pure red and a lighter green would not).
QColor screenColour(TextColour colour)
{
    switch (colour) {
    case TextColour::Default: return {};
    case TextColour::Green: return QColor(0, 110, 40);
    case TextColour::Ochre: return QColor(143, 105, 24);
    case TextColour::Red: return QColor(200, 0, 0);
    case TextColour::Blue: return QColor(Qt::blue);
    case TextColour::White: return QColor(Qt::white);
    }
    return {};
}

namespace {

bool isOtherWindow(const QObject& object)
{
    const auto* widget = qobject_cast<const QWidget*>(&object);
    return widget != nullptr && widget->isWindow();
}

QObject* findBelow(QObject& parent, const QString& name)
{
    // Breadth first, so that a window's own control is found before anything deeper.
    std::vector<QObject*> level{&parent};
    while (!level.empty()) {
        std::vector<QObject*> next;
        for (QObject* object : level) {
            for (QObject* child : object->children()) {
                if (isOtherWindow(*child)) continue;
                if (child->objectName() == name) return child;
                next.push_back(child);
            }
        }
        level = std::move(next);
    }
    return nullptr;
}

}  // namespace

QObject* findControl(QObject& root, std::string_view name)
{
    if (root.objectName() == qt(name)) return &root;
    return findBelow(root, qt(name));
}

void renderVisible(QWidget& widget, bool visible)
{
    if (widget.isHidden() == visible) {
        widget.setVisible(visible);
        if (visible) widget.raise();  // panels show over what lies under them
    }
}

void renderEnabled(QWidget& widget, bool enabled)
{
    if (widget.isEnabled() != enabled) widget.setEnabled(enabled);
}

namespace {

constexpr const char* kSpanStart = "zmkSpanStart";
constexpr const char* kSpanEnd = "zmkSpanEnd";
constexpr const char* kSpanShown = "zmkSpanShown";  // the text, font and width last shown

void renderElidedSpan(QLabel& label, const QString& text)
{
    const QString key = text + QChar(0) + label.font().key() + QChar(0) + QString::number(label.contentsRect().width());
    if (label.property(kSpanShown).toString() == key) return;
    label.setProperty(kSpanShown, key);
    const QString shown = elidedSpan(label, text);
    label.setText(shown);
    label.setToolTip(shown == text ? QString() : text);
}

}  // namespace

void elideSpanOf(QLabel& label, const QString& start, const QString& end)
{
    label.setProperty(kSpanStart, start);
    label.setProperty(kSpanEnd, end);
}

QString elidedSpan(const QLabel& label, const QString& text)
{
    const QFontMetrics metrics(label.font());
    const int room = label.contentsRect().width() - 2 * label.margin();
    const QString start = label.property(kSpanStart).toString();
    const qsizetype end = text.lastIndexOf(label.property(kSpanEnd).toString());
    if (metrics.horizontalAdvance(text) <= room || !text.startsWith(start) || end < start.size()) return text;
    const QString rest = text.mid(end);
    const int spanRoom = room - metrics.horizontalAdvance(start) - metrics.horizontalAdvance(rest);
    const QString span = text.mid(start.size(), end - start.size());
    return start + metrics.elidedText(span, Qt::ElideMiddle, std::max(spanRoom, metrics.horizontalAdvance(QStringLiteral("a…a")))) + rest;
}

void renderText(QWidget& widget, const std::string& text)
{
    const QString shown = qt(text);
    if (auto* label = qobject_cast<QLabel*>(&widget)) {
        // Paths and names are text: a "<b>" in a file name stays as it is.
        if (label->textFormat() != Qt::PlainText) label->setTextFormat(Qt::PlainText);
        if (label->property(kSpanStart).isValid())
            renderElidedSpan(*label, shown);
        else if (label->text() != shown)
            label->setText(shown);
    } else if (auto* edit = qobject_cast<QLineEdit*>(&widget)) {
        if (edit->text() != shown) edit->setText(shown);
    } else if (auto* button = qobject_cast<QAbstractButton*>(&widget)) {
        if (button->text() != shown) button->setText(shown);
    }
}

namespace {

// The name a skin gives a colour of the logic in its rules: [zmkColour="blue"].
QString colourName(TextColour colour)
{
    switch (colour) {
    case TextColour::Default: return {};
    case TextColour::Green: return QStringLiteral("green");
    case TextColour::Ochre: return QStringLiteral("ochre");
    case TextColour::Red: return QStringLiteral("red");
    case TextColour::Blue: return QStringLiteral("blue");
    case TextColour::White: return QStringLiteral("white");
    }
    return {};
}

// Whether the look in force shows the logic's colours itself: a dark skin
// cannot use the colours made for light ones.
bool lookNamesColours()
{
    static QString seen;
    static bool names = false;
    const QString sheet = qApp->styleSheet();
    if (!sheet.isSharedWith(seen)) {
        seen = sheet;
        names = sheet.contains(QLatin1String("zmkColour"));
    }
    return names;
}

}  // namespace

namespace {

constexpr const char* kColourId = "zmkColourId";    // the logic's colour last rendered, as a number
constexpr const char* kOwnColour = "zmkOwnColour";  // the window's colour for the text, as a number

// The logic's colour, or the window's own where the logic gives none.
TextColour shownColour(const QObject& widget, TextColour logic)
{
    const QVariant own = widget.property(kOwnColour);
    return logic == TextColour::Default && own.isValid() ? static_cast<TextColour>(own.toInt()) : logic;
}

void showTextColour(QWidget& widget, TextColour colour);

// A change of look (the application's style sheet) reaches every widget as a
// style change; a coloured text is shown again as the new look shows it.
class LookFollower : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::StyleChange) {
            auto* widget = qobject_cast<QWidget*>(watched);
            const QVariant colour = watched->property(kColourId);
            if (widget != nullptr && colour.isValid())
                showTextColour(*widget, shownColour(*widget, static_cast<TextColour>(colour.toInt())));
        }
        return false;
    }
};

void showTextColour(QWidget& widget, TextColour colour)
{
    // A style sheet of the widget's own outranks the skin's, and one without a colour gives the skin's
    // colour back. What the window gave the widget (bold, a colour of its own) is kept under the logic's colour.
    // A skin that has rules for the colours by name ([zmkColour="blue"]) shows them as it likes instead.
    constexpr const char* kBaseStyle = "zmkBaseStyle";
    constexpr const char* kColourName = "zmkColour";
    if (!widget.property(kBaseStyle).isValid()) widget.setProperty(kBaseStyle, widget.styleSheet());
    const QString name = colourName(colour);
    const bool renamed = widget.property(kColourName).toString() != name;
    if (renamed) widget.setProperty(kColourName, name);
    const bool byLook = lookNamesColours();
    const QColor onScreen = screenColour(colour);
    QString sheet = widget.property(kBaseStyle).toString();
    if (onScreen.isValid() && !byLook) sheet += QStringLiteral("color: %1;").arg(onScreen.name());
    if (widget.styleSheet() != sheet) {
        widget.setStyleSheet(sheet);
    } else if (renamed && byLook) {
        // The skin's rules read the property when the widget is polished.
        widget.style()->unpolish(&widget);
        widget.style()->polish(&widget);
        widget.update();
    }
}

}  // namespace

void renderTextColour(QWidget& widget, TextColour colour)
{
    static QPointer<LookFollower> follower;
    if (follower.isNull()) follower = new LookFollower(qApp);
    if (!widget.property(kColourId).isValid()) widget.installEventFilter(follower);
    widget.setProperty(kColourId, static_cast<int>(colour));
    showTextColour(widget, shownColour(widget, colour));
}

void giveTextColour(QWidget& widget, TextColour colour)
{
    widget.setProperty(kOwnColour, static_cast<int>(colour));
    const QVariant logic = widget.property(kColourId);
    renderTextColour(widget, logic.isValid() ? static_cast<TextColour>(logic.toInt()) : TextColour::Default);
}

void renderToolTip(QWidget& widget, const std::string& hint)
{
    // Hints break their lines with "\r\n"; a hint that looks like markup (a path with "<") is shown as text.
    QString shown = qt(hint).remove(QLatin1Char('\r'));
    if (Qt::mightBeRichText(shown))
        shown = QStringLiteral("<p style='white-space:pre'>%1</p>").arg(shown.toHtmlEscaped().replace('\n', "<br>"));
    if (widget.toolTip() != shown) widget.setToolTip(shown);
}

void renderLabel(QWidget& widget, const Label& label)
{
    renderText(widget, label.text);
    renderTextColour(widget, label.colour);
    if (!label.hint.empty()) renderToolTip(widget, label.hint);
    renderVisible(widget, label.visible);
}

void renderButton(QWidget& widget, const Button& button)
{
    if (!button.caption.empty()) renderText(widget, button.caption);
    renderEnabled(widget, button.enabled);
    renderVisible(widget, button.visible);
}

void renderPanel(QWidget& widget, const Panel& panel)
{
    renderVisible(widget, panel.visible);
}

void renderEdit(QWidget& widget, const Edit& edit)
{
    renderText(widget, edit.text);
    renderEnabled(widget, edit.enabled);
}

void renderTimer(QObject& object, const Timer& state)
{
    auto* timer = qobject_cast<QTimer*>(&object);
    if (timer == nullptr) return;
    if (!state.enabled) {
        if (timer->isActive()) timer->stop();
        return;
    }
    if (timer->interval() != state.intervalMs) timer->setInterval(state.intervalMs);
    if (!timer->isActive()) timer->start();
}

namespace {

constexpr const char* kCheckList = "zmkCheckList";

// shown: the texts the list shows, as last rendered. Comparing with them costs
// no conversion, and a list that only grew (the sizes deleted in a run) gets
// only its new rows.
void renderItems(QListWidget& list, const std::vector<std::string>& items, std::vector<std::string>& shown)
{
    if (items == shown && list.count() == static_cast<int>(items.size())) return;
    const bool grew = items.size() > shown.size() && list.count() == static_cast<int>(shown.size()) &&
                      std::equal(shown.begin(), shown.end(), items.begin());
    if (!grew) {
        list.clear();
        shown.clear();
    }
    const int firstNew = list.count();
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(items.size() - shown.size()));
    for (auto item = items.begin() + static_cast<std::ptrdiff_t>(shown.size()); item != items.end(); ++item)
        texts.append(qt(*item));
    list.addItems(texts);
    if (list.property(kCheckList).toBool()) {
        for (int row = firstNew; row < list.count(); ++row) {
            QListWidgetItem* item = list.item(row);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    }
    shown = items;
}

void renderCurrentRow(QListWidget& list, int row)
{
    if (list.currentRow() != row) list.setCurrentRow(row, QItemSelectionModel::NoUpdate);
}

}  // namespace

void markAsCheckList(QWidget& list)
{
    list.setProperty(kCheckList, true);
}

void renderListBox(QWidget& widget, const ListBox& state, std::vector<std::string>& shown)
{
    renderStrings(widget, state.Items, state.ItemIndex, shown);
}

void renderStrings(QWidget& widget, const std::vector<std::string>& items, int itemIndex,
                   std::vector<std::string>& shown)
{
    auto* list = qobject_cast<QListWidget*>(&widget);
    if (list == nullptr) {
        // A long list: a view over a StringListModel.
        auto* view = qobject_cast<QListView*>(&widget);
        auto* model = view != nullptr ? qobject_cast<StringListModel*>(view->model()) : nullptr;
        if (model == nullptr) return;
        model->show(items);
        const int current = view->currentIndex().isValid() ? view->currentIndex().row() : -1;
        if (current != itemIndex) {
            view->setCurrentIndex(itemIndex >= 0 ? model->index(itemIndex) : QModelIndex());
        }
        return;
    }
    const QSignalBlocker quiet(list);
    renderItems(*list, items, shown);
    renderCurrentRow(*list, itemIndex);
}

void renderProgressBar(QWidget& widget, const ProgressBar& state)
{
    if (auto* bar = qobject_cast<QProgressBar*>(&widget)) {
        if (bar->maximum() != state.max) bar->setMaximum(state.max);
        if (bar->value() != state.position) bar->setValue(state.position);
    }
    renderVisible(widget, state.visible);
}

void renderImage(QWidget& widget, const Image& image)
{
    renderVisible(widget, image.visible);
}

void renderCheckBox(QWidget& widget, const CheckBox& box)
{
    if (auto* button = qobject_cast<QAbstractButton*>(&widget)) {
        if (button->isChecked() != box.checked) button->setChecked(box.checked);
    }
    renderEnabled(widget, box.enabled);
}

void renderRadioGroup(QWidget& widget, const RadioGroup& group)
{
    const QList<QRadioButton*> buttons = widget.findChildren<QRadioButton*>();
    if (group.ItemIndex >= 0 && group.ItemIndex < buttons.size() && !buttons[group.ItemIndex]->isChecked())
        buttons[group.ItemIndex]->setChecked(true);
}

void renderFileListBox(QWidget& widget, const FileListBox& state, std::vector<std::string>& shown)
{
    auto* list = qobject_cast<QListWidget*>(&widget);
    if (list == nullptr) return;
    const QSignalBlocker quiet(list);
    renderItems(*list, state.Items, shown);
    for (int row = 0; row < list->count(); ++row) {
        const bool selected = static_cast<std::size_t>(row) < state.Selected.size() && state.Selected[row];
        if (list->item(row)->isSelected() != selected) list->item(row)->setSelected(selected);
    }
    renderCurrentRow(*list, state.ItemIndex);
}

}  // namespace zmk::window
