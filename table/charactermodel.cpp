/*
 * Answers a view's questions about the character table by turning the index into a code with
 * codeOf and asking CodeTable what belongs to that code for the role. The model keeps no cell
 * texts of its own: its state is the result of the last search, copied in by SetMatches and read
 * back cell by cell through MatchRole. CodeTable converts between positions and codes in both
 * directions, so the shape of the grid is settled there.
 */
#include "charactermodel.h"

#include "codetable.h"
#include "systemcodepages.h"

#include <algorithm>

namespace {

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

// On Windows the Alt codes that type a character belong to its details. The system's code
// pages change only with a restart: they are read once, when the table first shows details.
std::optional<CodePages> AltCodePages()
{
    // Filled by the first call and kept, also when it holds no code pages, so the lookup is not
    // repeated for each tooltip.
    static const std::optional<CodePages> pages = SystemCodePages();
    return pages;
}

} // namespace

CharacterModel::CharacterModel(QObject* parent) : QAbstractTableModel(parent) {}

int CharacterModel::rowCount(const QModelIndex& parent) const
{
    // Cells have no children, which a Qt table model tells by a count of 0 under a valid parent.
    return parent.isValid() ? 0 : CodeTable::rows;
}

int CharacterModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : CodeTable::columns;
}

QVariant CharacterModel::data(const QModelIndex& index, int role) const
{
    const int code = codeOf(index);
    if (code < 0)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return Text(CodeTable::CellText(code));
    case Qt::ToolTipRole:
        return Text(CodeTable::Details(code, AltCodePages()) + "\n" + CodeTable::NamesLine(code));
    case Qt::AccessibleDescriptionRole:
        return Text(CodeTable::CellDescription(code, AltCodePages()));
    case Qt::AccessibleTextRole:
        return Text(CodeTable::CellName(code));
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    case CodeRole:
        return code;
    case MarkRole:
        return CodeTable::IsMark(code);
    case UndefinedRole:
        return CodeTable::IsUndefined(code);
    case MatchRole:
        // No search gives NoSearch, while a search without hits gives NotFound for each cell. The
        // binary search relies on matches_ being in ascending order.
        if (!searching_)
            return QVariant::fromValue(Match::NoSearch);
        return QVariant::fromValue(std::binary_search(matches_.begin(), matches_.end(), code)
                                       ? Match::Found
                                       : Match::NotFound);
    default:
        return {};
    }
}

QVariant CharacterModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    const bool rows = orientation == Qt::Vertical;
    if (section < 0 || section >= (rows ? CodeTable::rows : CodeTable::columns))
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return Text(rows ? CodeTable::RowHeader(section) : CodeTable::ColumnHeader(section));
    case Qt::ToolTipRole:
        return Text(rows ? CodeTable::RowRange(section) : CodeTable::ColumnCodes(section));
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    default:
        return {};
    }
}

void CharacterModel::SetMatches(const std::vector<int>* codes)
{
    // A null pointer ends the search; an empty list is a search that found nothing. The codes are
    // copied, so the caller's list need not outlive the call. The whole grid is reported as
    // changed, since cells may also have stopped matching.
    searching_ = codes != nullptr;
    matches_ = codes ? *codes : std::vector<int>();
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {MatchRole});
}

QModelIndex CharacterModel::indexOf(int code) const
{
    const auto position = CodeTable::PositionOf(code);
    return position ? index(position->row, position->column) : QModelIndex();
}

int CharacterModel::codeOf(const QModelIndex& index)
{
    // -1 cannot be mistaken for a code, as the table starts at 32; data() answers it with an empty
    // value.
    if (!index.isValid())
        return -1;
    return CodeTable::CodeAt({index.row(), index.column()}).value_or(-1);
}
