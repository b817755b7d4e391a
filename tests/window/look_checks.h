#pragma once

// Whether the texts of a window can be read: every visible label and button
// with a text is measured as drawn, its colour against what lies under it
// (WCAG's contrast ratio) and its text against the room it has.

#include <QAbstractButton>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

namespace zmk::test {

inline double relativeLuminance(const QColor& colour)
{
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

// From 1 (the same) to 21 (black on white).
inline double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What a text in an area is drawn on: the commonest colour there, after the
// text's own pixels. Pixels are counted in bins of near colours, so that a
// gradient counts as the one background it is; when nearly all of the area has
// the text's colour, that is its background.
inline QColor backgroundUnder(const QImage& image, const QRect& area, const QColor& ink)
{
    struct Bin {
        int count = 0;
        long red = 0, green = 0, blue = 0;
    };
    std::unordered_map<int, Bin> bins;
    int all = 0;
    int likeInk = 0;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            ++all;
            if (std::abs(pixel.red() - ink.red()) + std::abs(pixel.green() - ink.green()) +
                    std::abs(pixel.blue() - ink.blue()) <
                60) {
                ++likeInk;
                continue;
            }
            Bin& bin = bins[(pixel.red() / 24) * 10000 + (pixel.green() / 24) * 100 + pixel.blue() / 24];
            ++bin.count;
            bin.red += pixel.red();
            bin.green += pixel.green();
            bin.blue += pixel.blue();
        }
    }
    if (all == 0) return {};
    if (likeInk * 10 >= all * 7 || bins.empty()) return ink;
    const auto most = std::max_element(bins.begin(), bins.end(),
                                       [](const auto& a, const auto& b) { return a.second.count < b.second.count; });
    const Bin& bin = most->second;
    return QColor(static_cast<int>(bin.red / bin.count), static_cast<int>(bin.green / bin.count),
                  static_cast<int>(bin.blue / bin.count));
}

struct LookFault {
    std::string widget;  // object name, or the text for a widget without one
    std::string fault;
};

inline std::string describe(const std::vector<LookFault>& faults)
{
    std::string text;
    for (const LookFault& f : faults) text += "  " + f.widget + ": " + f.fault + "\n";
    return text;
}

namespace detail {

inline bool largeText(const QFont& font)
{
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 0.75;
    return points >= 18 || (font.bold() && points >= 14);
}

inline int widestLine(const QFontMetrics& metrics, const QString& text)
{
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// Where a button draws its text (inside its border and padding).
inline QRect buttonContents(QAbstractButton& button)
{
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    QStyle::SubElement element = QStyle::SE_PushButtonContents;
    if (qobject_cast<QCheckBox*>(&button) != nullptr) element = QStyle::SE_CheckBoxContents;
    if (qobject_cast<QRadioButton*>(&button) != nullptr) element = QStyle::SE_RadioButtonContents;
    return button.style()->subElementRect(element, &option, &button);
}

}  // namespace detail

// Every fault of the visible texts of window (or of the part of it below within).
inline std::vector<LookFault> lookFaults(QWidget& window, QWidget* within = nullptr)
{
    std::vector<LookFault> faults;
    const QImage picture = window.grab().toImage();
    QWidget& root = within != nullptr ? *within : window;
    for (QWidget* widget : root.findChildren<QWidget*>()) {
        if (!widget->isVisible() || !widget->isEnabled() || widget->window() != &window) continue;
        auto* label = qobject_cast<QLabel*>(widget);
        auto* button = qobject_cast<QAbstractButton*>(widget);
        QString text;
        if (label != nullptr) {
            text = label->text();
            const bool rich = label->textFormat() == Qt::RichText ||
                              (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
            if (rich) continue;  // its own colours and layout
        } else if (button != nullptr) {
            text = button->text().remove(QRegularExpression(QStringLiteral("&(?!&)")));
        }
        if (text.trimmed().isEmpty()) continue;

        const std::string name =
            widget->objectName().isEmpty() ? "\"" + text.left(40).toStdString() + "\"" : widget->objectName().toStdString();
        const QFontMetrics metrics(widget->font());
        QRect textArea = widget->rect();
        if (button != nullptr) textArea = detail::buttonContents(*button);

        const QColor ink = widget->palette().color(QPalette::Active, widget->foregroundRole());
        const QColor ground = backgroundUnder(picture, QRect(widget->mapTo(&window, textArea.topLeft()), textArea.size()), ink);
        const double ratio = contrastRatio(ink, ground);
        if (ratio < (detail::largeText(widget->font()) ? 3.0 : 4.5)) {
            faults.push_back({name, QStringLiteral("contrast %1:1, %2 on %3")
                                        .arg(ratio, 0, 'f', 2)
                                        .arg(ink.name(), ground.name())
                                        .toStdString()});
        }

        if (label != nullptr && label->wordWrap()) {
            const int needed = label->heightForWidth(label->width());
            if (needed > label->height())
                faults.push_back({name, "wraps to " + std::to_string(needed) + " px in a height of " +
                                            std::to_string(label->height())});
        } else if (label != nullptr) {
            const int indent = label->indent() >= 0 ? label->indent() : (label->frameWidth() > 0 ? metrics.horizontalAdvance(QLatin1Char('x')) / 2 : 0);
            const int room = label->contentsRect().width() - 2 * label->margin() - indent;
            const int needed = detail::widestLine(metrics, text);
            if (needed > room)
                faults.push_back({name, "needs " + std::to_string(needed) + " px, has " + std::to_string(room)});
        } else if (button != nullptr) {
            int needed = detail::widestLine(metrics, text);
            if (!button->icon().isNull()) needed += button->iconSize().width() + 4;
            const int room = textArea.width();
            if (needed > room)
                faults.push_back({name, "needs " + std::to_string(needed) + " px, has " + std::to_string(room)});
        }
    }
    return faults;
}

}  // namespace zmk::test
