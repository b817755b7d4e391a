#pragma once

#include <memory>

#include <QCoreApplication>
#include <QWidget>

#include "main/window/control_binder.h"
#include "wizard/form_kreator.h"

namespace zmk::window {

// The settings wizard's window FormKreator: ten steps over a picture and
// four buttons along the bottom, 374 x 274.
class KreatorWindow : public QWidget {
    Q_OBJECT

  public:
    KreatorWindow(Platform& platform, UserDialogs& dialogs, FileDialogs& fileDialogs);
    ~KreatorWindow() override;

    TFormKreator& wizard() { return m_wizard; }
    const ControlBinder<KreatorState>& binder() const { return *m_binder; }

    // What ending the wizard does: leaving the event loop, unless a test gives its own.
    void setEnd(std::function<void()> end) { m_end = std::move(end); }

    void run(const std::function<void()>& handler);
    void render();

  protected:
    // Closing the window ends the wizard; nothing is written.
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildSteps();
    void wire();
    void controlChanged(std::string_view control);

    TFormKreator m_wizard;
    std::unique_ptr<ControlBinder<KreatorState>> m_binder;
    std::function<void()> m_end = [] { QCoreApplication::exit(0); };
};

}  // namespace zmk::window
