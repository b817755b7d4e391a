/*
 * Serves a list of texts to a list view, one row per text. The list is swapped in with a model
 * reset, and only when it differs from the current one.
 */
#include "main/window/string_list_model.h"

#include "main/window/control_widgets.h"

namespace zmk::window {

QVariant StringListModel::data(const QModelIndex& index, int role) const
{
    // Rows past the end get an empty variant, so a stale index never reads outside m_items.
    if (!index.isValid() || static_cast<std::size_t>(index.row()) >= m_items.size()) return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) return qt(m_items[static_cast<std::size_t>(index.row())]);
    return {};
}

void StringListModel::show(const std::vector<std::string>& items)
{
    if (items == m_items) return;
    beginResetModel();
    m_items = items;
    endResetModel();
}

}  // namespace zmk::window
