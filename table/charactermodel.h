#pragma once

#include <QAbstractTableModel>
#include <vector>

// The character table as an item model: 14 rows of 16 codes, each cell answering from the
// code table what it shows (DisplayRole), its details and names (ToolTipRole), its screen
// readers' name (AccessibleTextRole) and the rest of the details (AccessibleDescriptionRole);
// headers "2_" … "F_" and "_0" … "_F" with their decimal codes as tooltips.
class CharacterModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Role {
        CodeRole = Qt::UserRole, // int: the cell's code
        MarkRole,                // bool: DisplayRole is a mark for a character that draws nothing
        UndefinedRole,           // bool: the code page leaves the code undefined
        MatchRole,               // Match: how the cell stands to the search
    };
    enum class Match { NoSearch, Found, NotFound };
    Q_ENUM(Match)

    explicit CharacterModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The codes that a search found, in ascending order; none while there is no search.
    void SetMatches(const std::vector<int>* codes);
    const std::vector<int>* Matches() const { return searching_ ? &matches_ : nullptr; }

    // The cell of a code, invalid outside 32 to 255; the code of a cell, -1 for none.
    QModelIndex indexOf(int code) const;
    static int codeOf(const QModelIndex& index);

private:
    bool searching_ = false;
    std::vector<int> matches_;
};
