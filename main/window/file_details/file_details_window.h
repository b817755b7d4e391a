#pragma once

#include <array>
#include <memory>
#include <optional>

#include <QDialog>
#include <QPixmap>
#include <QPoint>

#include "main/forms/file_details/file_details_form.h"
#include "main/window/control_binder.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace zmk::window {

class OpenWindows;

// The file-details window TForm8: a frameless box over its background
// picture, every control a widget of the control's name, shown modally.
class FileDetailsWindow : public QDialog {
    Q_OBJECT

  public:
    FileDetailsWindow(zmk::TForm8& form, OpenWindows& windows, QWidget* parent);
    ~FileDetailsWindow() override;

    // Shows the window until a handler closes it (the step buttons, the
    // commands, "Zamknij", Escape).
    void showModal();
    void render();

    // Escape and closing the window act as "Zamknij".
    void reject() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void setupUi();
    void connectHandlers();
    void userChanged(std::string_view control);
    void renderCategoryIcon();
    void centreOnScreen();

    template <typename Handler>
    void run(Handler handler)
    {
        handler();
        render();
    }

    zmk::TForm8& m_form;
    OpenWindows& m_windows;
    std::unique_ptr<ControlBinder<zmk::TForm8State>> m_binder;

    QLabel* m_location = nullptr;   // Label12
    QLabel* m_signature = nullptr;  // Label21
    QLabel* m_mailLink = nullptr;   // LabelWyslijRaport
    QLineEdit* m_name = nullptr;    // Nazwa
    QProgressBar* m_commonness = nullptr;
    QPushButton* m_close = nullptr;
    std::array<QLabel*, 3> m_riskIcons{};
    QLabel* m_categoryIcon = nullptr;
    std::optional<zmk::CategoryIcon> m_shownCategory;

    QPixmap m_background;
    std::optional<QPoint> m_dragOffset;  // while the header is dragged by hand
};

}  // namespace zmk::window
