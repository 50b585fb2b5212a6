#include "gridaccessibility.h"

#include <QAccessibleWidget>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPointer>
#include <QTableView>
#include <QWindow>
#include <utility>

#if QT_CONFIG(accessibility_atspi_bridge)

namespace {

// One of the grid's children: a cell (row and column of the model), a column header (row -1),
// a row header (column -1) or the corner between the headers (both -1). Its place among the
// grid's children is the one QTableView gives it in the accessibility events that it sends
// (QAccessible::Focus, SelectionAdd): row by row, the headers' row first and each row headed
// by its row header. A cell has no actions: the keys or a click choose it, where Qt's "toggle"
// would select it without making it the current cell.
class GridPart : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    GridPart(QTableView* grid, int row, int column) : grid_(grid), row_(row), column_(column) {}

    int Index() const { return (row_ + 1) * (grid_->model()->columnCount() + 1) + column_ + 1; }
    bool IsCell() const { return row_ >= 0 && column_ >= 0; }

    bool isValid() const override
    {
        if (!grid_ || !grid_->model())
            return false;
        return row_ < grid_->model()->rowCount() && column_ < grid_->model()->columnCount();
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return grid_->window()->windowHandle(); }
    QAccessibleInterface* parent() const override
    {
        return QAccessible::queryAccessibleInterface(grid_);
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QAccessible::Role role() const override
    {
        if (IsCell())
            return QAccessible::Cell;
        if (row_ < 0 && column_ < 0)
            return QAccessible::Pane;
        return row_ < 0 ? QAccessible::ColumnHeader : QAccessible::RowHeader;
    }

    QString text(QAccessible::Text which) const override
    {
        if (which != QAccessible::Name && which != QAccessible::Description)
            return {};
        const int role =
            which == QAccessible::Name ? Qt::AccessibleTextRole : Qt::AccessibleDescriptionRole;
        const QAbstractItemModel* model = grid_->model();
        const auto data = [&](int role) {
            if (IsCell())
                return Index(row_, column_).data(role).toString();
            if (row_ < 0 && column_ < 0)
                return QString();
            return row_ < 0 ? model->headerData(column_, Qt::Horizontal, role).toString()
                            : model->headerData(row_, Qt::Vertical, role).toString();
        };
        const QString text = data(role);
        return text.isEmpty() && which == QAccessible::Name ? data(Qt::DisplayRole) : text;
    }
    void setText(QAccessible::Text, const QString&) override {}

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!IsCell()) {
            if (const QHeaderView* header = Header()) {
                state.invisible = !header->isVisible();
                state.disabled = !header->isEnabled();
            }
            return state;
        }
        const QModelIndex index = Index(row_, column_);
        state.invisible = !QRect(grid_->mapToGlobal(QPoint()), grid_->size()).intersects(rect());
        state.selected = grid_->selectionModel()->isSelected(index);
        state.focused = grid_->currentIndex() == index;
        if (index.flags() & Qt::ItemIsSelectable)
            state.selectable = state.focusable = true;
        return state;
    }

    QRect rect() const override
    {
        if (IsCell()) {
            const QRect cell = grid_->visualRect(Index(row_, column_));
            return {grid_->viewport()->mapToGlobal(cell.topLeft()), cell.size()};
        }
        const QHeaderView* header = Header();
        if (!header)
            return {};
        const QPoint origin = header->mapToGlobal(QPoint());
        const int section = row_ < 0 ? column_ : row_;
        const int position = header->sectionViewportPosition(section);
        const int size = header->sectionSize(section);
        return row_ < 0 ? QRect(origin.x() + position, origin.y(), size, header->height())
                        : QRect(origin.x(), origin.y() + position, header->width(), size);
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableCellInterface && IsCell())
            return static_cast<QAccessibleTableCellInterface*>(this);
        return nullptr;
    }

    bool isSelected() const override { return state().selected; }
    int columnIndex() const override { return column_; }
    int rowIndex() const override { return row_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QList<QAccessibleInterface*> columnHeaderCells() const override
    {
        return {Table()->child(column_ + 1)};
    }
    QList<QAccessibleInterface*> rowHeaderCells() const override
    {
        return {Table()->child((row_ + 1) * (grid_->model()->columnCount() + 1))};
    }
    QAccessibleInterface* table() const override { return Table(); }

private:
    QModelIndex Index(int row, int column) const
    {
        return grid_->model()->index(row, column, grid_->rootIndex());
    }
    QAccessibleInterface* Table() const { return QAccessible::queryAccessibleInterface(grid_); }
    QHeaderView* Header() const
    {
        if (IsCell() || (row_ < 0 && column_ < 0))
            return nullptr;
        return row_ < 0 ? grid_->horizontalHeader() : grid_->verticalHeader();
    }

    QPointer<QTableView> grid_;
    int row_;
    int column_;
};

// The grid itself: Qt's table (QAccessibleTable, Qt 6.4) but for its role, which is a layered
// pane, as GTK's icon views are. Orca 43 (Debian 12) reads the whole row of a table at each
// change of row, every cell that is showing, where the table is in no document (its setting
// readFullRowInGUITable, on by default); only a table in a spreadsheet document is read one cell
// at a time, and Qt 6.4 has no role for such a document. Orca takes for a cell's table only an
// ancestor whose role is a table, tree table or tree, but it finds the cell's row, column and
// headers through any ancestor with the table interface: in a layered pane that keeps the
// interface it reads the cell and, where the row or the column changes, its header
// ("E_ row header _8 column header č, 232 …"), and flat review still reads every cell. What is
// lost is Orca's "table with 14 rows 16 columns" and the cell's place in Where Am I. e2e_orca's
// row-change cases hear it; should a later Orca read a table's row changes cell by cell, the
// grid can be Qt's table again.
class GridAccessibility : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit GridAccessibility(QTableView* grid) : QAccessibleWidget(grid, QAccessible::LayeredPane)
    {
    }

    ~GridAccessibility() override
    {
        for (const QAccessible::Id id : std::as_const(parts_))
            QAccessible::deleteAccessibleInterface(id);
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    int childCount() const override
    {
        const QAbstractItemModel* model = grid()->model();
        return model ? (model->rowCount() + 1) * (model->columnCount() + 1) : 0;
    }

    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        const int columns = grid()->model()->columnCount() + 1;
        const std::pair place(index / columns - 1, index % columns - 1);
        if (QAccessibleInterface* known = QAccessible::accessibleInterface(parts_.value(place)))
            return known;
        auto* part = new GridPart(grid(), place.first, place.second);
        parts_.insert(place, QAccessible::registerAccessibleInterface(part));
        return part;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const auto* part = dynamic_cast<const GridPart*>(child);
        return part && part->parent() == this && part->isValid() ? part->Index() : -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        const QModelIndex index = grid()->indexAt(grid()->viewport()->mapFromGlobal(QPoint(x, y)));
        return index.isValid() ? cellAt(index.row(), index.column()) : nullptr;
    }

    QAccessibleInterface* focusChild() const override
    {
        const QModelIndex current = grid()->currentIndex();
        return current.isValid() ? cellAt(current.row(), current.column()) : nullptr;
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }

    QAccessibleInterface* cellAt(int row, int column) const override
    {
        if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
            return nullptr;
        return child((row + 1) * (columnCount() + 1) + column + 1);
    }

    int columnCount() const override
    {
        return grid()->model() ? grid()->model()->columnCount() : 0;
    }
    int rowCount() const override { return grid()->model() ? grid()->model()->rowCount() : 0; }

    QString columnDescription(int column) const override
    {
        return grid()->model() ? grid()->model()->headerData(column, Qt::Horizontal).toString()
                               : QString();
    }
    QString rowDescription(int row) const override
    {
        return grid()->model() ? grid()->model()->headerData(row, Qt::Vertical).toString()
                               : QString();
    }

    int selectedCellCount() const override { return int(Selected().size()); }
    QList<QAccessibleInterface*> selectedCells() const override
    {
        QList<QAccessibleInterface*> cells;
        for (const QModelIndex& index : Selected())
            cells.append(cellAt(index.row(), index.column()));
        return cells;
    }
    // One cell is selected at a time: never a whole row or column.
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }

    // The parts stand for places in the grid, which rows or columns that come and go leave as
    // they are.
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

private:
    QTableView* grid() const { return static_cast<QTableView*>(widget()); }
    QModelIndexList Selected() const
    {
        return grid()->selectionModel() ? grid()->selectionModel()->selectedIndexes()
                                        : QModelIndexList();
    }

    // The parts made so far by their row and column (-1 for the headers).
    mutable QHash<std::pair<int, int>, QAccessible::Id> parts_;
};

} // namespace

QAccessibleInterface* GridInterface(QTableView* grid)
{
    return new GridAccessibility(grid);
}

#endif
