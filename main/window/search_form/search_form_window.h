#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QElapsedTimer>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>

#include "main/forms/search_form/search_form.h"
#include "main/window/control_binder.h"
#include "main/window/search_form/search_form_widgets.h"

class QMenu;
class QFileSystemModel;

namespace zmk::window {

class AdvancedRestoreWindow;
class DescriptionsTabBinding;
class InfoTabBinding;
class ModeTabBinding;
class SettingsBinding;
class FileDetailsWindow;
class FullListWindow;
class OpenWindows;

// The main window TSearchForm: the widgets of its logic's controls, each
// handler followed by one render of the state, the walk's and the archive
// worker's news queued onto the window thread.
class SearchFormWindow : public QWidget, public SearchFormView {
    Q_OBJECT

  public:
    SearchFormWindow(Platform& platform, UserDialogs& dialogs, FileDialogs& fileDialogs, OpenWindows& windows,
                     SearchFormClock& clock, std::vector<std::string> arguments);
    ~SearchFormWindow() override;

    TSearchForm& form() { return m_form; }
    const SearchFormWidgets& widgets() const { return m_widgets; }
    const ControlBinder<SearchFormState>& binder() const { return *m_binder; }
    // The controls of the tables beside the window's own that have no widget.
    std::vector<std::string_view> missingControls() const;

    // Program start: the main window's creation runs the start-up sequence;
    // the other windows are made in their order.
    StartupResult create();
    void createFileDetailsWindow();
    void createFullListWindow();
    void createAdvancedRestoreWindow();
    // Shows the window; the show sequence runs.
    void showFirstTime();

    // Runs a handler of the logic and renders what it changed.
    void run(const std::function<void()>& handler);
    void render();
    // Renders now, or once a frame's time has passed since the last render.
    void renderSoon();
    static constexpr int kFrameMs = 100;
    static constexpr int kDeliveryMs = 10;

    // SearchFormView, callable from any thread for the two "waiting" calls.
    void walkBatchWaiting() override;
    void archiveEventsWaiting() override;
    void updateEventsWaiting() override;
    void showModal(ModalWindow window) override;
    void openUpdatePanel() override;
    void endProgram() override;
    bool notificationAreaAvailable() const override;

  protected:
    void changeEvent(QEvent* event) override;
    // The title bar's close box ends the program without the closing command's work.
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void wireButtons();
    void wireTimers();
    void wireLists();
    void wireFolderTree();
    void wireLinks();
    void wireTray();
    void collectHintedWidgets();
    void renderWindowState();
    void renderLeftColumn();
    void renderHints();
    void renderLinks();
    void renderLook();
    void renderHintPause();
    // The folder tree follows the scan root: highlighted and in view.
    void renderFolderTree();
    void showScanRootInTree();
    void onButton(const char* name, std::function<void()> handler);
    void onTimer(const char* name, std::function<void()> handler);
    void onContextMenu(QAbstractItemView& view, QMenu& menu);
    void onListClicks(const char* name, std::function<void()> click, std::function<void()> doubleClick);

    OpenWindows& m_windows;
    TSearchForm m_form;
    SearchFormWidgets m_widgets;
    std::unique_ptr<ControlBinder<SearchFormState>> m_binder;
    std::unique_ptr<ControlBinder<UpdatePanelState>> m_updatePanel;
    std::unique_ptr<SettingsBinding> m_settings;
    std::unique_ptr<ModeTabBinding> m_modeTab;
    std::unique_ptr<DescriptionsTabBinding> m_descriptionsTab;
    InfoTabBinding* m_infoTab = nullptr;  // owned by the window
    std::unique_ptr<FileDetailsWindow> m_details;
    std::unique_ptr<FullListWindow> m_fullList;
    std::unique_ptr<AdvancedRestoreWindow> m_advancedRestore;
    QFileSystemModel* m_folders = nullptr;
    QSystemTrayIcon* m_tray = nullptr;
    std::vector<std::pair<QPointer<QWidget>, std::string>> m_hinted;  // widget, control name
    std::vector<std::pair<QPointer<QWidget>, std::string>> m_links;   // link label, control name
    std::string m_renderedLook = "-";  // the skin file last applied; "-" before the first render
    int m_renderedHintPause = -1;      // the hints' time on screen last applied; -1 before the first render
    std::string m_treeRoot;            // the scan root the folder tree shows
    bool m_followingScanRoot = false;  // the tree's current folder is being set to the scan root
    QTimer m_treeScroll;               // brings the scan root back into view after the folders above it moved
    int m_openWindowId = 0;
    void deliverWalkBatchSoon();
    QTimer m_renderTimer;  // a render asked for by renderSoon()
    QTimer m_deliveryTimer;  // the walk's next delivery, kDeliveryMs after the last
    QElapsedTimer m_sinceDelivery;
    QElapsedTimer m_sinceRender;
    bool m_shown = false;  // once shown, the window is hidden only by the logic
};

}  // namespace zmk::window
