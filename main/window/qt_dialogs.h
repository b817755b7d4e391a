#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include "common/user_dialogs.h"
#include "main/forms/file_dialogs.h"

namespace zmk::window {

// The windows that are open and render their state. Every modal box first
// renders them all, so that what a handler set before asking shows under the box.
class OpenWindows {
  public:
    using Render = std::function<void()>;
    // A window registers while it is open; the returned number takes it out again.
    int add(Render render);
    void remove(int id);
    void renderAll();
    // The window that boxes are shown over: the last one opened.
    void setTopWindow(QWidget* window) { m_top = window; }
    QWidget* topWindow() const { return m_top; }
    // Runs a secondary window modally: open, rendering with the others, the
    // parent of the boxes it causes; the previous top window comes back after.
    void runModal(QDialog& dialog, Render render);

  private:
    struct Entry {
        int id;
        Render render;
    };
    std::vector<Entry> m_windows;
    int m_nextId = 1;
    QPointer<QWidget> m_top;
};

// Message boxes with the program's Polish buttons. A box's title is exactly
// the one asked for; a box asked for without one (a plain message) takes the
// program's title, as the system titles such boxes.
class QtUserDialogs : public UserDialogs {
  public:
    explicit QtUserDialogs(OpenWindows& windows) : m_windows(windows) {}
    void setProgramTitle(std::string title) { m_programTitle = std::move(title); }
    MessageResult messageBox(const std::string& text, const std::string& title, MessageIcon icon,
                             MessageButtons buttons) override;

  private:
    OpenWindows& m_windows;
    std::string m_programTitle;
};

// The toolkit's file, folder and input dialogs.
class QtFileDialogs : public FileDialogs {
  public:
    explicit QtFileDialogs(OpenWindows& windows) : m_windows(windows) {}
    std::optional<std::string> openFile(const FileOpenRequest& request) override;
    std::optional<std::string> saveFile(const FileSaveRequest& request) override;
    std::optional<std::string> chooseFolder(const std::string& title) override;
    std::optional<std::string> inputText(const std::string& title, const std::string& prompt,
                                         const std::string& preset) override;

  private:
    OpenWindows& m_windows;
};

// "Opis|*.a;*.b|Inny|*.c" as the toolkit writes it: "Opis (*.a *.b);;Inny (*.c)".
QString toolkitFilter(const std::string& filter);

}  // namespace zmk::window
