#include "main/window/qt_dialogs.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>

#include "main/window/control_widgets.h"

namespace zmk::window {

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
    box.setDefaultButton(choices.front().button);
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
    if (chosen.isEmpty()) return std::nullopt;
    return utf8(QDir::toNativeSeparators(chosen));
}

std::optional<std::string> QtFileDialogs::saveFile(const FileSaveRequest& request)
{
    m_windows.renderAll();
    QFileDialog dialog(m_windows.topWindow(), qt(request.title), QString(), toolkitFilter(request.filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.selectFile(qt(request.initialName));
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
