#include "charactergrid.h"

#include "accessibility.h"
#include "charactermodel.h"
#include "codetable.h"
#include "typedkey.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QStyleOptionHeader>
#include <algorithm>

namespace {

// A header of the grid: fixed sections, which a click leaves alone, and the current cell's
// row or column highlighted. Qt's headers highlight the sections of the selection only where
// a click on them selects (QHeaderView::paintSection, Qt 6.4).
class Header : public QHeaderView {
public:
    Header(Qt::Orientation orientation, QTableView* grid)
        : QHeaderView(orientation, grid), grid_(grid)
    {
        setSectionResizeMode(QHeaderView::Fixed);
        setSectionsClickable(false);
    }

    // Qt measures every section for a header's size, at each new font; the sections differ
    // only in their two-character labels, so the widest few in the face that Qt measures them
    // in (bold) stand for all.
    QSize sizeHint() const override
    {
        if (!model() || count() == 0)
            return QHeaderView::sizeHint();
        // Not measured before the table sets the header's font: Qt asks at each change of the
        // model, and a font measured in bold is loaded for it.
        if (!testAttribute(Qt::WA_SetFont))
            return {};
        if (font() != measuredFont_ || !measured_.isValid()) {
            QFont bold = font();
            bold.setBold(true);
            const QFontMetrics metrics(bold);
            QList<int> advances;
            for (int section = 0; section < count(); ++section) {
                advances.append(metrics.horizontalAdvance(
                    model()->headerData(section, orientation()).toString()));
            }
            const int widest = *std::max_element(advances.cbegin(), advances.cend());
            measured_ = QSize();
            for (int section = 0; section < count(); ++section) {
                if (advances[section] >= widest - 2)
                    measured_ = measured_.expandedTo(sectionSizeFromContents(section));
            }
            measuredFont_ = font();
        }
        return measured_;
    }

protected:
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override
    {
        QHeaderView::initStyleOptionForIndex(option, logicalIndex);
        const QModelIndex current = grid_->currentIndex();
        const int section = orientation() == Qt::Horizontal ? current.column() : current.row();
        if (current.isValid() && section == logicalIndex)
            option->state |= QStyle::State_On;
    }

private:
    QTableView* grid_;
    mutable QFont measuredFont_;
    mutable QSize measured_;
};

} // namespace

CharacterGrid::CharacterGrid(QWidget* parent) : QTableView(parent)
{
    ReadCellByCell(this);
    setHorizontalHeader(new Header(Qt::Horizontal, this));
    setVerticalHeader(new Header(Qt::Vertical, this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setCornerButtonEnabled(false);
}

QSize CharacterGrid::sizeHint() const
{
    const int frame = 2 * frameWidth();
    return {verticalHeader()->sizeHint().width() + horizontalHeader()->length() + frame,
            horizontalHeader()->sizeHint().height() + verticalHeader()->length() + frame};
}

void CharacterGrid::ShowCurrent(const QModelIndex& index)
{
    if (index == currentIndex())
        return;
    // What the program shows is not the user's choice: no chosen() for it.
    const QSignalBlocker quiet(this);
    if (index.isValid())
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    else
        selectionModel()->clear();
}

void CharacterGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    horizontalHeader()->viewport()->update();
    verticalHeader()->viewport()->update();
    if (current.isValid())
        emit chosen(current);
}

void CharacterGrid::Choose(const QModelIndex& index)
{
    if (index == currentIndex())
        emit chosen(index); // chosen again: the main window may show another value now
    else
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

bool CharacterGrid::Type(const TypedKey& typed)
{
    const QModelIndex index = typed.kind == TypedKey::Kind::Character
                                  ? static_cast<const CharacterModel*>(model())->indexOf(typed.code)
                                  : QModelIndex();
    if (!index.isValid())
        return false;
    Choose(index);
    return true;
}

void CharacterGrid::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy)) {
        emit copyRequested();
        return;
    }
    if (IsContextMenuKey(*event)) {
        OpenContextMenuAt(viewport(), visualRect(currentIndex()).center());
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        event->ignore(); // the window's to close
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
         event->key() == Qt::Key_Insert) &&
        event->modifiers() == Qt::NoModifier) {
        if (currentIndex().isValid())
            emit collected(currentIndex());
        return;
    }
    // Enter, Backspace and the Ctrl chords act as the view's keys, as do keys that type
    // nothing; the rest type a character, or are refused.
    const TypedKey typed = TypedKeyOf(*event);
    if (typed.kind == TypedKey::Kind::NoCharacter || typed.kind == TypedKey::Kind::ControlKey)
        QTableView::keyPressEvent(event);
    else if (!Type(typed))
        emit characterRefused();
}

void CharacterGrid::inputMethodEvent(QInputMethodEvent* event)
{
    // Composed characters (dead keys, compose): the last one that the code page has is
    // chosen; any other is refused.
    bool refused = false;
    for (const char32_t character : event->commitString().toUcs4())
        refused |= !Type(TypedCharacter(character));
    if (refused)
        emit characterRefused();
    event->accept();
}

void CharacterGrid::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex before = currentIndex();
    QTableView::mousePressEvent(event);
    // A click on the current cell chooses it again, as typing its character does.
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && index == before && index == currentIndex())
        emit chosen(index);
}

void CharacterGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index.isValid())
        emit collected(index);
}

void CharacterGrid::focusInEvent(QFocusEvent* event)
{
    const bool hadCurrent = currentIndex().isValid();
    QTableView::focusInEvent(event);
    // A screen reader hears the grid and then its current cell, as when the keys move it:
    // the view tells of a current cell only when it changes, so the cell is told once the
    // grid's own focus has been (after this event).
    if (hadCurrent) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (hasFocus() && currentIndex().isValid())
                    QTableView::currentChanged(currentIndex(), currentIndex());
            },
            Qt::QueuedConnection);
    }
}

void CharacterGrid::contextMenuEvent(QContextMenuEvent* event)
{
    if (!currentIndex().isValid())
        return;
    const QPoint at = event->reason() == QContextMenuEvent::Mouse
                          ? event->pos()
                          : visualRect(currentIndex()).center();
    emit menuRequested(viewport()->mapToGlobal(at));
}

QModelIndex CharacterGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    // An item view makes the next cell current when it gets the focus without one (the
    // first): here no cell is current until the main window shows a code or the user chooses
    // one. (Tab does not move between cells, the other use of MoveNext.)
    const QModelIndex current = currentIndex();
    if (action == MoveNext && !current.isValid())
        return {};
    // Left at a row's start and Right at its end go on to the previous and the next code.
    const int code = CharacterModel::codeOf(current);
    const auto* table = static_cast<const CharacterModel*>(model());
    if (code >= 0 && action == MoveLeft && current.column() == 0)
        return code > CodeTable::firstCode ? table->indexOf(code - 1) : current;
    if (code >= 0 && action == MoveRight && current.column() == CodeTable::columns - 1)
        return code < CodeTable::lastCode ? table->indexOf(code + 1) : current;
    return QTableView::moveCursor(action, modifiers);
}

QItemSelectionModel::SelectionFlags CharacterGrid::selectionCommand(const QModelIndex& index,
                                                                    const QEvent*) const
{
    // The current cell is the one selected, whatever the modifiers: a single-selection view
    // would deselect it on Ctrl with a click or Space, and it would lose its tint and frame.
    return index.isValid() ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::NoUpdate;
}
