#pragma once

#include <memory>

#include <QDialog>

#include "main/forms/advanced_restore/advanced_restore_form.h"
#include "main/window/control_binder.h"

class QLineEdit;
class QListWidget;

namespace zmk::window {

class OpenWindows;

// The advanced-restore window TForm9: the archives of the backup folder, the
// chosen one's contents, the restore mode and target, and the hidden panel
// for backups by hand. The archive worker's events reach it through the main
// window, which calls render() after each delivery.
class AdvancedRestoreWindow : public QDialog {
    Q_OBJECT

  public:
    AdvancedRestoreWindow(zmk::TForm9& form, OpenWindows& windows, QWidget* parent);
    ~AdvancedRestoreWindow() override;

    // Shows the window until the logic hides it ("Zamknij", or a cancel
    // while nothing runs) or the user closes it.
    void showModal();
    // Cheap when nothing changed; safe while the window is hidden.
    void render();

    // Escape and the close box act as "Zamknij".
    void reject() override;

    ControlBinder<zmk::TForm9State>& binder() { return *m_binder; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void setupUi();
    void connectHandlers();
    void userChanged(std::string_view control);
    void placeOnScreen();

    template <typename Handler>
    void run(Handler handler)
    {
        handler();
        render();
    }

    zmk::TForm9& m_form;
    OpenWindows& m_windows;
    std::unique_ptr<ControlBinder<zmk::TForm9State>> m_binder;
    QListWidget* m_archives = nullptr;  // FileListBox1
    QLineEdit* m_title = nullptr;       // Edit2
    int m_archiveShown = -1;            // the FileListBox1 row whose information shows
};

}  // namespace zmk::window
