/*
 * Connects three tabs of the search window to the form's logic. Each binding looks up its widgets
 * by control name once and keeps them in QPointers, so a control that is not found, or is
 * destroyed, is skipped both ways. User actions go to the logic through the runner. render() then
 * copies the logic's state back into the widgets, comparing first with what is already shown (mask
 * strings, description rows, selection, check state) so unchanged state leaves the widgets alone.
 * InfoTabBinding is a QObject parented to the root and watches mouse moves over the info tab,
 * banner and skin group as an event filter.
 */
#include "main/window/search_form/tab_bindings.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableWidget>

#include "main/window/control_widgets.h"
#include "main/window/search_form/search_form_widgets.h"
#include "main/window/text_fader.h"

namespace zmk::window {

// ------------------------------------------------------------------ "Wybór trybu"

ModeTabBinding::ModeTabBinding(QWidget& root, TSearchForm& form, Runner run) : m_form(form), m_run(std::move(run))
{
    FilterEditor& editor = form.filterEditor();
    // Of the control names the binder's callback receives, only EditSzukajFiltra leads to a logic
    // call; the editor is captured by reference and must outlive the binding.
    m_editor = std::make_unique<ControlBinder<FilterEditorState>>(
        root, editor.state(), filterEditorControls(), [this, &editor](std::string_view control) {
            // Each change of the search field searches.
            if (control == "EditSzukajFiltra") m_run([&editor] { editor.EditSzukajFiltraChange(); });
        });
    m_masks = qobject_cast<QListWidget*>(findControl(root, "ListBoxFiltry"));
    m_count = qobject_cast<QLabel*>(findControl(root, "Label_LiczbaFiltrow"));
    m_mode = qobject_cast<QLabel*>(findControl(root, "Label_EdytowanyTryb"));
    // Without the mask list no click handlers are wired, but the count and mode labels were
    // already looked up and still render.
    if (m_masks == nullptr) return;
    // A click on an entry, the current one too, copies it into the editor's input field.
    MaskList& masks = form.state().maskList;
    // ItemIndex is set before ListBoxFiltryClick runs inside the same runner call, so the handler
    // sees the clicked row as current.
    const auto click = [this, &masks, &editor](int row) {
        m_run([&masks, &editor, row] {
            masks.ItemIndex = row;
            editor.ListBoxFiltryClick();
        });
    };
    QObject::connect(m_masks, &QListWidget::itemClicked, m_masks,
                     [this, click](QListWidgetItem* item) { click(m_masks->row(item)); });
    // Keyboard moves change the current row without a click. A row already equal to ItemIndex, as
    // after render sets it from the model, is not forwarded again.
    QObject::connect(m_masks, &QListWidget::currentRowChanged, m_masks, [&masks, click](int row) {
        if (row != masks.ItemIndex) click(row);
    });
}

void ModeTabBinding::render()
{
    m_editor->render();
    const MaskList& masks = m_form.state().maskList;
    if (m_masks) renderStrings(*m_masks, masks.ListBoxFiltry, masks.ItemIndex, m_shownMasks);
    if (m_count) renderText(*m_count, masks.Label_LiczbaFiltrow);
    if (m_mode) renderText(*m_mode, masks.Label_EdytowanyTryb);
}

// ------------------------------------------------------------------ "Opisy filtrów"

DescriptionsTabBinding::DescriptionsTabBinding(QWidget& root, TSearchForm& form, Runner run)
    : m_form(form), m_run(std::move(run))
{
    DescriptionTable& table = form.state().descriptionTable;
    m_table = qobject_cast<QTableWidget*>(findControl(root, "ListView"));
    m_sorted = qobject_cast<QAbstractButton*>(findControl(root, "Sorted"));
    m_search = qobject_cast<QWidget*>(findControl(root, "EditWyszukaj"));
    if (m_table) {
        // The top row of the first selected range, or nullopt with no selection, is sent only when
        // it differs from the model's. Render's own selection changes are made under a signal
        // blocker and never reach this handler.
        QObject::connect(m_table, &QTableWidget::itemSelectionChanged, m_table, [this, &table] {
            const QList<QTableWidgetSelectionRange> ranges = m_table->selectedRanges();
            const std::optional<std::size_t> row =
                ranges.isEmpty() ? std::nullopt : std::optional<std::size_t>(ranges.front().topRow());
            if (row != table.selectedRow()) m_run([&table, row] { table.selectRow(row); });
        });
    }
    if (m_sorted) {
        QObject::connect(m_sorted, &QAbstractButton::clicked, m_sorted,
                         [this, &table](bool checked) { m_run([&table, checked] { table.SortedClick(checked); }); });
    }
    if (auto* edit = qobject_cast<QLineEdit*>(m_search.data())) {
        // textEdited fires only on the user's typing, not on renderText, so rendering cannot write
        // back into the model. The text is stored without the runner, so typing does not
        // re-render.
        QObject::connect(edit, &QLineEdit::textEdited, edit,
                         [&table](const QString& text) { table.EditWyszukaj = utf8(text); });
        QObject::connect(edit, &QLineEdit::returnPressed, edit, [this] { search(); });
    }
    if (auto* find = qobject_cast<QAbstractButton*>(findControl(root, "Button11")))
        QObject::connect(find, &QAbstractButton::clicked, find, [this] { search(); });
}

// scrollToFound runs after the runner returns, so it reads the scrollTarget that Button11Click
// just left in the model.
void DescriptionsTabBinding::search()
{
    m_run([this] { m_form.state().descriptionTable.Button11Click(); });
    scrollToFound();
}

void DescriptionsTabBinding::scrollToFound()
{
    const std::optional<std::size_t> row = m_form.state().descriptionTable.scrollTarget();
    if (!m_table || !row) return;
    constexpr int kBelowTop = 100;
    QScrollBar* scroll = m_table->verticalScrollBar();
    // The row's viewport position plus the scroll value gives its position in the content. With a
    // pixel-counting bar, a row at 250 with the value at 400 is at 650, and setting 550 puts it
    // 100 below the top.
    const int rowTop = m_table->rowViewportPosition(static_cast<int>(*row)) + scroll->value();
    scroll->setValue(rowTop - kBelowTop);
    m_table->setFocus();
}

void DescriptionsTabBinding::showRows(const std::vector<DescriptionRow>& rows)
{
    // Without the blocker, setRowCount and setItem could emit itemSelectionChanged and send a
    // selection back to the model mid-rebuild.
    const QSignalBlocker quiet(m_table);
    m_table->setRowCount(static_cast<int>(rows.size()));
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        const DescriptionRow& shown = rows[static_cast<std::size_t>(row)];
        m_table->setItem(row, 0, new QTableWidgetItem(descriptionIcon(shown.icon), qt(shown.type)));
        m_table->setItem(row, 1, new QTableWidgetItem(qt(shown.description)));
    }
    // Kept so render rebuilds the table only when the model's rows differ from these.
    m_shownRows = rows;
}

void DescriptionsTabBinding::render()
{
    const DescriptionTable& table = m_form.state().descriptionTable;
    // setChecked emits toggled, not clicked, so syncing the box does not call SortedClick.
    if (m_sorted && m_sorted->isChecked() != table.Sorted()) m_sorted->setChecked(table.Sorted());
    if (m_search) renderText(*m_search, table.EditWyszukaj);
    if (!m_table) return;
    if (table.ListView() != m_shownRows) showRows(table.ListView());
    const std::optional<std::size_t> selected = table.selectedRow();
    const QList<QTableWidgetSelectionRange> ranges = m_table->selectedRanges();
    // A model selection matches only one range starting at that row. No selection matches only an
    // empty selection. Anything else is redrawn.
    const bool same = selected ? (ranges.size() == 1 && ranges.front().topRow() == static_cast<int>(*selected))
                               : ranges.isEmpty();
    if (!same) {
        const QSignalBlocker quiet(m_table);
        m_table->clearSelection();
        if (selected) m_table->selectRow(static_cast<int>(*selected));
    }
}

// ------------------------------------------------------------------ "Info i Pomoc"

InfoTabBinding::InfoTabBinding(QWidget& root, QWidget& infoTab, QWidget* skinGroup, TSearchForm& form, Runner run)
    : QObject(&root), m_form(form), m_run(std::move(run)), m_infoTab(&infoTab), m_skinGroup(skinGroup)
{
    // These look in the info tab only, unlike the other bindings, which search the whole root.
    m_fader = qobject_cast<TextFader*>(findControl(infoTab, "Info"));
    m_banner = qobject_cast<QWidget*>(findControl(infoTab, "Image1"));
    m_status = qobject_cast<QWidget*>(findControl(infoTab, "Sygnatura_Status"));
    // Each label name is paired with a pointer to its DatabaseStatus member, so render reads every
    // value as database.*value without a branch per field.
    const std::pair<const char*, std::string DatabaseStatus::*> values[] = {
        {"Sygnatura_WersjaCODE", &DatabaseStatus::Sygnatura_WersjaCODE},
        {"Sygnatura_WersjaMODE", &DatabaseStatus::Sygnatura_WersjaMODE},
        {"Sygnatura_Data", &DatabaseStatus::Sygnatura_Data},
        {"Sygnatura_Uzywane", &DatabaseStatus::Sygnatura_Uzywane},
        {"Sygnatura_Wszystkie", &DatabaseStatus::Sygnatura_Wszystkie},
        {"Sygnatura_Spyware", &DatabaseStatus::Sygnatura_Spyware},
        {"Sygnatura_Pornware", &DatabaseStatus::Sygnatura_Pornware},
    };
    for (const auto& [name, value] : values)
        m_databaseValues.emplace_back(qobject_cast<QWidget*>(findControl(infoTab, name)), value);
    // Missing widgets are skipped. The filter stays installed as long as this object lives, and
    // that object is a child of root.
    for (QWidget* watched : {m_infoTab.data(), m_banner.data(), m_skinGroup.data()}) {
        if (watched != nullptr) watched->installEventFilter(this);
    }
}

bool InfoTabBinding::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove) {
        WindowCommands& commands = m_form.commands();
        if (watched == m_banner)
            m_run([&commands] { commands.BannerMouseMove(); });
        else if (watched == m_infoTab)
            m_run([&commands] { commands.InfoTabMouseMove(); });
        else if (watched == m_skinGroup)
            m_run([&commands] { commands.SkinGroupMouseMove(); });
    }
    // Returning the base result keeps mouse moves flowing to the watched widgets, so the filter
    // only observes.
    return QObject::eventFilter(watched, event);
}

void InfoTabBinding::render()
{
    const SearchFormState& state = m_form.state();
    if (m_fader) m_fader->setRunning(state.infoFaderRunning);
    const DatabaseStatus& database = state.database;
    for (const auto& [label, value] : m_databaseValues) {
        // Each value's colour is derived from the value itself; the status line uses the
        // database's own statusColour instead.
        if (label) renderLabel(*label, Label(database.*value, DatabaseStatus::valueColour(database.*value)));
    }
    if (m_status) renderLabel(*m_status, Label(database.Sygnatura_Status, database.statusColour()));
}

}  // namespace zmk::window
