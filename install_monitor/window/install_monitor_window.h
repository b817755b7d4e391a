#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include <QCoreApplication>
#include <QWidget>

#include "install_monitor/install_monitor_form.h"
#include "main/window/control_binder.h"

namespace zmk::window {

// The installation monitor's window: the watched folders, the two steps, the
// three result lists and the list file for the cleaner.
class InstallMonitorWindow : public QWidget, public install_monitor::InstallMonitorView {
    Q_OBJECT

  public:
    InstallMonitorWindow(Platform& platform, UserDialogs& dialogs, FileDialogs& fileDialogs);
    ~InstallMonitorWindow() override;

    install_monitor::InstallMonitorForm& form() { return *m_form; }
    const ControlBinder<install_monitor::InstallMonitorState>& binder() const { return *m_binder; }

    // What ending the program does: leaving the event loop, unless a test gives its own.
    void setEnd(std::function<void()> end) { m_end = std::move(end); }

    void run(const std::function<void()>& handler);
    void render();

    void workNewsWaiting() override;  // any thread
    void endProgram() override { m_end(); }
    std::vector<std::string> toolkitFiles() const override;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildWidgets();
    void wire();
    void controlChanged(std::string_view control);

    std::unique_ptr<install_monitor::InstallMonitorForm> m_form;
    std::unique_ptr<ControlBinder<install_monitor::InstallMonitorState>> m_binder;
    std::function<void()> m_end = [] { QCoreApplication::exit(0); };
};

}  // namespace zmk::window
