#pragma once

#include <cstddef>
#include <vector>

#include <QAbstractListModel>

#include "main/results/path_list.h"

class QAbstractItemView;
class QItemSelection;

namespace zmk::window {

// The rows of a PathList for a list view: the path, and the ignored mark as
// the check box. The model follows the list by its change records, so a batch
// of found files becomes one row insert and a million rows cost no copy.
class PathListModel : public QAbstractListModel {
    Q_OBJECT

  public:
    PathListModel(PathList& list, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // The user ticks or clears the ignored mark.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // Brings the rows up to the list. Returns the rows, as they are now,
    // whose marks, selection or content may have changed; all of them after a reset.
    struct Caught {
        bool reset = false;
        std::vector<std::pair<std::size_t, std::size_t>> changedRows;  // [first, end)
    };
    Caught catchUp();

  signals:
    void ignoredMarkChanged(int row);

  private:
    PathList& m_list;
    std::size_t m_rows = 0;
};

// Binds a list view to a PathList: the model, the selection and the current
// entry both ways. What the user does goes into the list at once; what the
// logic does reaches the view at the next render.
class PathListBinding : public QObject {
    Q_OBJECT

  public:
    PathListBinding(QAbstractItemView& view, PathList& list);

    void render();
    PathListModel& model() { return *m_model; }

  signals:
    // The user made another entry current (a click or the keys).
    void currentChangedByUser();

  private:
    void selectRows(std::size_t first, std::size_t end);
    void selectAllAnew();
    void renderCurrent();
    void userSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);

    QAbstractItemView& m_view;
    PathList& m_list;
    PathListModel* m_model;
    bool m_applying = false;
};

}  // namespace zmk::window
