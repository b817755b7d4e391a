#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QObject>
#include <QPointer>

#include "main/forms/search_form/search_form.h"
#include "main/window/control_binder.h"

class QLabel;
class QListWidget;
class QTableWidget;

namespace zmk::window {

class TextFader;

using Runner = std::function<void(const std::function<void()>&)>;

// "Wybór trybu": the mask list with its count and mode label, and the filter
// editor's panel through its own control table.
class ModeTabBinding {
  public:
    ModeTabBinding(QWidget& root, TSearchForm& form, Runner run);
    void render();
    const ControlBinder<FilterEditorState>& editorBinder() const { return *m_editor; }

  private:
    TSearchForm& m_form;
    Runner m_run;
    std::unique_ptr<ControlBinder<FilterEditorState>> m_editor;
    QPointer<QListWidget> m_masks;
    std::vector<std::string> m_shownMasks;
    QPointer<QLabel> m_count;
    QPointer<QLabel> m_mode;
};

// "Opisy filtrów": the rows of the description table, its selection, the
// sort check box and the search.
class DescriptionsTabBinding {
  public:
    DescriptionsTabBinding(QWidget& root, TSearchForm& form, Runner run);
    void render();

  private:
    void showRows(const std::vector<DescriptionRow>& rows);
    void search();
    // Brings the last search's row about 100 pixels below the list's top, the focus on the list.
    void scrollToFound();

    TSearchForm& m_form;
    Runner m_run;
    QPointer<QTableWidget> m_table;
    QPointer<QAbstractButton> m_sorted;
    QPointer<QWidget> m_search;
    std::vector<DescriptionRow> m_shownRows;
};

// "Info i Pomoc": the database status group and the fading text, which
// mouse movement over the banner or the tab starts again.
class InfoTabBinding : public QObject {
  public:
    InfoTabBinding(QWidget& root, QWidget& infoTab, QWidget* skinGroup, TSearchForm& form, Runner run);
    void render();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    TSearchForm& m_form;
    Runner m_run;
    QPointer<QWidget> m_infoTab;
    QPointer<QWidget> m_banner;
    QPointer<QWidget> m_skinGroup;
    QPointer<TextFader> m_fader;
    QPointer<QWidget> m_status;  // Sygnatura_Status
    std::vector<std::pair<QPointer<QWidget>, std::string DatabaseStatus::*>> m_databaseValues;
};

}  // namespace zmk::window
