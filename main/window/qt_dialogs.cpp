/*
 * Implements the Qt side of the program's modal dialogs. OpenWindows keeps a render callback for
 * each open window and the window that boxes open over. Each message box and file dialog here
 * first renders every registered window, then opens over topWindow() and blocks in exec() until
 * the user answers. Message boxes build their Polish buttons from the requested set, re-break long
 * paragraphs, and map the clicked button back to a MessageResult. File dialogs return paths with
 * the platform's separators, or nothing when the user cancels.
 */
#include "main/window/qt_dialogs.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

#include "main/window/control_widgets.h"

namespace zmk::window {

// Ids start at 1 and only grow, so an id is never handed out twice in a run.
int OpenWindows::add(Render render)
{
    const int id = m_nextId++;
    m_windows.push_back({id, std::move(render)});
    return id;
}

void OpenWindows::remove(int id)
{
    std::erase_if(m_windows, [id](const Entry& entry) { return entry.id == id; });
}

// The previous top is held in a QPointer, so if that window is destroyed while the dialog runs,
// the top comes back as null rather than dangling. The dialog's render is registered only while
// exec() runs; afterwards the window beneath becomes the parent of later boxes again.
void OpenWindows::runModal(QDialog& dialog, Render render)
{
    const QPointer<QWidget> previousTop = m_top;
    const int registration = add(std::move(render));
    m_top = &dialog;
    dialog.exec();
    remove(registration);
    m_top = previousTop;
}

void OpenWindows::renderAll()
{
    const std::vector<Entry> windows = m_windows;  // a render may open or close a window
    // A window added during this pass first renders on the next call, and a window removed during
    // it still renders once in this pass.
    for (const Entry& window : windows) window.render();
}

namespace {

QMessageBox::Icon toolkitIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::None: return QMessageBox::NoIcon;
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Error: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// The toolkit wraps a box's text at a fixed limit, which can leave one word or
// a "!" alone on the last line. A paragraph too long for one line is parted
// here instead, into as few lines as the limit allows, of about equal length;
// the toolkit then has nothing left to wrap.
QStringList partedLines(const QString& paragraph, const QFontMetrics& metrics, int limit)
{
    const QStringList words = paragraph.split(QLatin1Char(' '));
    const auto greedy = [&](int width) {
        QStringList lines;
        QString line;
        for (const QString& word : words) {
            const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (!line.isEmpty() && metrics.horizontalAdvance(longer) > width) {
                lines.append(line);
                line = word;
            } else {
                line = longer;
            }
        }
        lines.append(line);
        return lines;
    };
    // Example: an 900-pixel paragraph with a 390 limit needs count = 3 lines, so widths from 300
    // upward in steps of 4 are tried until greedy wrapping fits in three lines. The lines come out
    // near 300 each instead of roughly 390, 390 and 120.
    const int whole = metrics.horizontalAdvance(paragraph);
    if (whole <= limit) return {paragraph};
    const int count = (whole + limit - 1) / limit;
    for (int width = whole / count; width < limit; width += 4) {
        const QStringList lines = greedy(width);
        if (lines.size() <= count) return lines;
    }
    // When no width below the limit fits in count lines, plain greedy wrapping at the limit is
    // used.
    return greedy(limit);
}

void partLongText(QMessageBox& box)
{
    // The label is found by the toolkit's internal object name; without it the text is left as it
    // is.
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (label == nullptr) return;
    // Polishing first applies the style, so the font measured below is the one the label will draw
    // with.
    box.ensurePolished();
    // What the toolkit leaves the text before it wraps: half the screen, at most 500, less the icon and margins.
    const QScreen* screen = box.screen();
    // With a 1920-wide screen this is min(960, 500) - 110 = 390; with an 800-wide screen it is 400
    // - 110 = 290.
    const int limit = std::min(screen != nullptr ? screen->availableGeometry().width() / 2 : 500, 500) - 110;
    QStringList parted;
    // Existing line breaks are kept, because each paragraph is parted on its own and the results
    // are joined with newlines again.
    for (const QString& paragraph : box.text().split(QLatin1Char('\n')))
        parted.append(partedLines(paragraph, QFontMetrics(label->font()), limit).join(QLatin1Char('\n')));
    box.setText(parted.join(QLatin1Char('\n')));
}

}  // namespace

MessageResult QtUserDialogs::messageBox(const std::string& text, const std::string& title, MessageIcon icon,
                                        MessageButtons buttons)
{
    m_windows.renderAll();
    QMessageBox box(toolkitIcon(icon), qt(title.empty() ? m_programTitle : title), qt(text), QMessageBox::NoButton,
                    m_windows.topWindow());
    box.setObjectName("messageBox");
    struct Choice {
        QPushButton* button;
        MessageResult result;
    };
    std::vector<Choice> choices;
    const auto add = [&](const char* caption, QMessageBox::ButtonRole role, MessageResult result) {
        choices.push_back({box.addButton(QString::fromUtf8(caption), role), result});
    };
    switch (buttons) {
    case MessageButtons::Ok: add("OK", QMessageBox::AcceptRole, MessageResult::Ok); break;
    case MessageButtons::OkCancel:
        add("OK", QMessageBox::AcceptRole, MessageResult::Ok);
        add("Anuluj", QMessageBox::RejectRole, MessageResult::Cancel);
        break;
    case MessageButtons::YesNo:
        add("Tak", QMessageBox::YesRole, MessageResult::Yes);
        add("Nie", QMessageBox::NoRole, MessageResult::No);
        break;
    }
    // The first button, OK or Tak, is the default, so Enter accepts.
    box.setDefaultButton(choices.front().button);
    partLongText(box);
    box.exec();
    for (const Choice& choice : choices) {
        if (box.clickedButton() == choice.button) return choice.result;
    }
    // Closed by Escape or the title bar: the box's "no".
    return choices.size() > 1 ? choices.back().result : choices.front().result;
}

QString toolkitFilter(const std::string& filter)
{
    const QStringList parts = qt(filter).split('|');
    QStringList filters;
    // Parts are read in pairs of description and patterns, and an unpaired last part is dropped.
    // Semicolons between patterns become the spaces the toolkit expects.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(';', ' ');
        filters.append(QStringLiteral("%1 (%2)").arg(parts[i].trimmed(), patterns));
    }
    return filters.join(QStringLiteral(";;"));
}

std::optional<std::string> QtFileDialogs::openFile(const FileOpenRequest& request)
{
    m_windows.renderAll();
    const QString chosen = QFileDialog::getOpenFileName(m_windows.topWindow(), qt(request.title),
                                                        qt(request.initialFolder), toolkitFilter(request.filter));
    // An empty string is how the toolkit reports a cancelled dialog.
    if (chosen.isEmpty()) return std::nullopt;
    return utf8(QDir::toNativeSeparators(chosen));
}

std::optional<std::string> QtFileDialogs::saveFile(const FileSaveRequest& request)
{
    m_windows.renderAll();
    // No starting folder is passed; only the suggested name is preselected.
    QFileDialog dialog(m_windows.topWindow(), qt(request.title), QString(), toolkitFilter(request.filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.selectFile(qt(request.initialName));
    // Cancel, or an accept with no file selected, gives no result.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return utf8(QDir::toNativeSeparators(dialog.selectedFiles().front()));
}

std::optional<std::string> QtFileDialogs::chooseFolder(const std::string& title)
{
    m_windows.renderAll();
    const QString chosen = QFileDialog::getExistingDirectory(m_windows.topWindow(), qt(title));
    if (chosen.isEmpty()) return std::nullopt;
    return utf8(QDir::toNativeSeparators(chosen));
}

std::optional<std::string> QtFileDialogs::inputText(const std::string& title, const std::string& prompt,
                                                    const std::string& preset)
{
    m_windows.renderAll();
    QInputDialog dialog(m_windows.topWindow());
    dialog.setWindowTitle(qt(title));
    dialog.setLabelText(qt(prompt));
    dialog.setTextValue(qt(preset));
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Anuluj"));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return utf8(dialog.textValue());
}

}  // namespace zmk::window
