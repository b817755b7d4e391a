/*
 * PathListModel shows a PathList as a flat list of checkable rows, where the check box is an
 * entry's ignored mark. Its row count m_rows changes only when catchUp replays the list's recorded
 * changes, so the view is told of each insert, removal and reset in order. PathListBinding owns
 * the model, sets it on a view, and copies the entries' selected flags and ItemIndex into the
 * view's selection model. While it does so, m_applying is set so the selection signals are not
 * read back as user actions. User changes flow the other way: render first, then write the list.
 */
#include "main/window/path_list_model.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QScopedValueRollback>

#include <algorithm>
#include <optional>

#include "main/window/control_widgets.h"

namespace zmk::window {

PathListModel::PathListModel(PathList& list, QObject* parent) : QAbstractListModel(parent), m_list(list)
{
    // Changes recorded before the model existed are dropped, since m_rows already counts them;
    // replaying them would count those rows twice.
    m_list.takeChanges();
    m_rows = m_list.size();
}

int PathListModel::rowCount(const QModelIndex& parent) const
{
    // The count the view was last told, not the list's size: between a list change and catchUp the
    // two can differ.
    return parent.isValid() ? 0 : static_cast<int>(m_rows);
}

QVariant PathListModel::data(const QModelIndex& index, int role) const
{
    const auto row = static_cast<std::size_t>(index.row());
    // The list may have shrunk before catchUp ran, so a row the view still has can lie past the
    // list's end.
    if (!index.isValid() || row >= m_list.size()) return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: return qt(m_list.path(row));
    case Qt::CheckStateRole: return m_list.entries()[row].ignored ? Qt::Checked : Qt::Unchecked;
    default: return {};
    }
}

Qt::ItemFlags PathListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemNeverHasChildren;
}

bool PathListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const auto row = static_cast<std::size_t>(index.row());
    if (role != Qt::CheckStateRole || !index.isValid() || row >= m_list.size()) return false;
    // Only the check state is editable; it sets the entry's ignored mark and reports the row both
    // to views and through ignoredMarkChanged.
    m_list.setIgnored(row, value.value<Qt::CheckState>() == Qt::Checked);
    emit dataChanged(index, index, {Qt::CheckStateRole});
    emit ignoredMarkChanged(index.row());
    return true;
}

namespace {

// Where a row (or the end of a range) is after the change removed rows.
std::size_t rowAfterRemoval(std::size_t row, const ListChange& removal)
{
    // Example: removing 3 rows from 5 (rows 5 to 7) keeps row 4 at 4, moves row 6 to 5 and row 10
    // to 7.
    if (row < removal.first) return row;
    if (row < removal.first + removal.count) return removal.first;
    return row - removal.count;
}

}  // namespace

PathListModel::Caught PathListModel::catchUp()
{
    Caught caught;
    auto& dirty = caught.changedRows;
    // Rows recorded earlier move with every insert and removal recorded after them.
    const auto shift = [&dirty](std::size_t from, std::ptrdiff_t by) {
        for (auto& [first, end] : dirty) {
            if (first >= from) first = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(first) + by);
            if (end > from) end = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(end) + by);
        }
    };
    for (const ListChange& change : m_list.takeChanges()) {
        const int first = static_cast<int>(change.first);
        const int last = static_cast<int>(change.first + change.count) - 1;
        switch (change.kind) {
        case ListChange::Kind::Reset:
            beginResetModel();
            m_rows = m_list.size();
            endResetModel();
            // A reset reselects every row, so the ranges gathered so far are not needed.
            dirty.clear();
            caught.reset = true;
            break;
        case ListChange::Kind::Inserted:
            beginInsertRows({}, first, last);
            m_rows += change.count;
            endInsertRows();
            shift(change.first, static_cast<std::ptrdiff_t>(change.count));
            // The new range is added after the shift, so it is not moved by its own insert.
            dirty.emplace_back(change.first, change.first + change.count);
            break;
        case ListChange::Kind::Removed:
            beginRemoveRows({}, first, last);
            m_rows -= change.count;
            endRemoveRows();
            // A removal adds no range: the selection of the removed rows leaves with them.
            for (auto& [from, end] : dirty) {  // rows inside the removed block go with it
                from = rowAfterRemoval(from, change);
                end = rowAfterRemoval(end, change);
            }
            break;
        case ListChange::Kind::Changed:
            emit dataChanged(index(first), index(last));
            dirty.emplace_back(change.first, change.first + change.count);
            break;
        }
    }
    // Ranges whose rows were all removed have shrunk to first == end and are dropped.
    std::erase_if(dirty, [](const auto& range) { return range.first >= range.second; });
    return caught;
}

PathListBinding::PathListBinding(QAbstractItemView& view, PathList& list)
    : QObject(&view), m_view(view), m_list(list), m_model(new PathListModel(list, this))
{
    // Held until the constructor ends, so the selection signals from setModel and the first
    // selection are not taken as the user's.
    const QScopedValueRollback applying(m_applying, true);
    m_view.setModel(m_model);
    connect(m_view.selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &PathListBinding::userSelectionChanged);
    connect(m_view.selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (m_applying) return;
                m_list.ItemIndex = current.isValid() ? current.row() : -1;
                emit currentChangedByUser();
            });
    selectAllAnew();
    renderCurrent();
}

void PathListBinding::render()
{
    const QScopedValueRollback applying(m_applying, true);
    const PathListModel::Caught caught = m_model->catchUp();
    if (caught.reset) {
        selectAllAnew();
    } else {
        // Example: with first 2, end 6 and flags T,T,F,T for rows 2 to 5, selectRows selects 2–3,
        // deselects 4 and selects 5.
        for (const auto& [first, end] : caught.changedRows) selectRows(first, std::min(end, m_list.size()));
    }
    renderCurrent();
}

void PathListBinding::selectRows(std::size_t first, std::size_t end)
{
    // The view's selection of these rows as the list has it: runs of selected rows become ranges.
    QItemSelection selected;
    QItemSelection deselected;
    std::size_t runStart = first;
    for (std::size_t row = first; row <= end; ++row) {
        const bool runEnds = row == end || m_list.entries()[row].selected != m_list.entries()[runStart].selected;
        if (!runEnds) continue;
        const QItemSelectionRange range(m_model->index(static_cast<int>(runStart)),
                                        m_model->index(static_cast<int>(row) - 1));
        (m_list.entries()[runStart].selected ? selected : deselected).append(range);
        runStart = row;
    }
    QItemSelectionModel& model = *m_view.selectionModel();
    if (!deselected.isEmpty()) model.select(deselected, QItemSelectionModel::Deselect);
    if (!selected.isEmpty()) model.select(selected, QItemSelectionModel::Select);
}

void PathListBinding::selectAllAnew()
{
    const QScopedValueRollback applying(m_applying, true);
    // Clears and then adds every run of selected entries in one select call.
    m_view.selectionModel()->clearSelection();
    QItemSelection selected;
    std::size_t row = 0;
    std::optional<std::size_t> runStart;
    for (const PathList::Entry& entry : m_list.entries()) {
        if (entry.selected && !runStart) runStart = row;
        if (!entry.selected && runStart) {
            selected.append({m_model->index(static_cast<int>(*runStart)), m_model->index(static_cast<int>(row) - 1)});
            runStart.reset();
        }
        ++row;
    }
    // Closes a run that reaches the last entry.
    if (runStart) selected.append({m_model->index(static_cast<int>(*runStart)), m_model->index(static_cast<int>(row) - 1)});
    if (!selected.isEmpty()) m_view.selectionModel()->select(selected, QItemSelectionModel::Select);
}

void PathListBinding::renderCurrent()
{
    // An ItemIndex past the list's end counts as no current row.
    const int wanted = m_list.ItemIndex < static_cast<int>(m_list.size()) ? m_list.ItemIndex : -1;
    const QModelIndex current = m_view.selectionModel()->currentIndex();
    if ((current.isValid() ? current.row() : -1) == wanted) return;
    const QModelIndex target = wanted >= 0 ? m_model->index(wanted) : QModelIndex();
    // NoUpdate moves the current row without touching the selection; the early return above spares
    // a scroll when nothing moved.
    m_view.selectionModel()->setCurrentIndex(target, QItemSelectionModel::NoUpdate);
    if (target.isValid()) m_view.scrollTo(target);
}

void PathListBinding::userSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    if (m_applying) return;
    const auto apply = [this](const QItemSelection& ranges, bool value) {
        for (const QItemSelectionRange& range : ranges) {
            // Rows past the list's end are skipped.
            for (int row = range.top(); row <= range.bottom(); ++row) {
                if (static_cast<std::size_t>(row) < m_list.size()) m_list.setSelected(static_cast<std::size_t>(row), value);
            }
        }
    };
    render();  // whatever the logic changed before is in the view first
    apply(deselected, false);
    apply(selected, true);
    // The view shows these already; only a record that overflowed into a reset needs the selection again.
    if (m_model->catchUp().reset) {
        selectAllAnew();
        renderCurrent();
    }
}

}  // namespace zmk::window
