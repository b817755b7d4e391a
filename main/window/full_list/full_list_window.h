#pragma once

#include <memory>

#include <QDialog>

#include "main/forms/full_list/full_list_form.h"
#include "main/window/control_binder.h"

class QListView;
class QMenu;

namespace zmk::window {

class OpenWindows;

// The full-list window TForm1: every found path in one long list, with the
// menu `PelnaLista` on it.
class FullListWindow : public QDialog {
    Q_OBJECT

  public:
    FullListWindow(zmk::TForm1& form, OpenWindows& windows, QWidget* parent);
    ~FullListWindow() override;

    void showModal();
    void render();

  private:
    void setupUi();

    template <typename Handler>
    void run(Handler handler)
    {
        handler();
        render();
    }

    zmk::TForm1& m_form;
    OpenWindows& m_windows;
    QListView* m_list = nullptr;
    QMenu* m_menu = nullptr;
    std::unique_ptr<ControlBinder<zmk::TForm1State>> m_binder;
};

}  // namespace zmk::window
