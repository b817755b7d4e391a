#pragma once

#include <string>
#include <vector>

#include <QAbstractListModel>

namespace zmk::window {

// A long list of texts for a list view (the full-list window holds every
// found path): reset only when the texts changed, read row by row as painted.
class StringListModel : public QAbstractListModel {
    Q_OBJECT

  public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_items.size());
    }
    QVariant data(const QModelIndex& index, int role) const override;

    void show(const std::vector<std::string>& items);

  private:
    std::vector<std::string> m_items;
};

}  // namespace zmk::window
