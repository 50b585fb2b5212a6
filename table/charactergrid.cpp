#include "charactergrid.h"

#include "charactermodel.h"
#include "codepage1250.h"
#include "codetable.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>

CharacterGrid::CharacterGrid(QWidget* parent) : QTableView(parent)
{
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
    showing_ = true;
    if (index.isValid())
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    else
        selectionModel()->clear();
    showing_ = false;
}

void CharacterGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (showing_ || !current.isValid())
        return;
    moved_ = true;
    emit chosen(current);
}

bool CharacterGrid::Type(char32_t character)
{
    const auto code = CodeOf1250(character);
    const QModelIndex index =
        code ? static_cast<const CharacterModel*>(model())->indexOf(*code) : QModelIndex();
    if (!index.isValid())
        return false;
    moved_ = false;
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    if (!moved_) // typed where it already stood: chosen again, as a click on it is
        emit chosen(index);
    return true;
}

void CharacterGrid::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy)) {
        emit copyRequested();
        return;
    }
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        const QPoint at = visualRect(currentIndex()).center();
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, viewport()->mapToGlobal(at));
        contextMenuEvent(&menu);
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        event->ignore(); // the window's to close
        return;
    }
    // A key that types a character (not a Ctrl chord, not an editing key's control code).
    const QList<uint> text = event->text().toUcs4();
    const bool chord =
        (event->modifiers() & Qt::ControlModifier) && !(event->modifiers() & Qt::AltModifier);
    if (!chord && !text.isEmpty() && text.front() >= 0x20 && text.front() != 0x7F) {
        if (!Type(text.front()))
            emit characterRefused();
        return;
    }
    QTableView::keyPressEvent(event);
}

void CharacterGrid::inputMethodEvent(QInputMethodEvent* event)
{
    // Composed characters (dead keys, compose): the last one that the code page has is
    // taken; any other is refused.
    bool refused = false;
    for (const char32_t character : event->commitString().toUcs4())
        refused |= !Type(character);
    if (refused)
        emit characterRefused();
    event->accept();
}

void CharacterGrid::mousePressEvent(QMouseEvent* event)
{
    moved_ = false;
    QTableView::mousePressEvent(event);
    // A click on the current cell chooses it again: the main window may show another value.
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!moved_ && index.isValid() && index == currentIndex())
        emit chosen(index);
}

void CharacterGrid::focusInEvent(QFocusEvent* event)
{
    // An item view makes its first cell current when it gets the focus without one: here no
    // cell is current until the main window shows a code or the user chooses one.
    const bool hadCurrent = currentIndex().isValid();
    showing_ = true;
    QTableView::focusInEvent(event);
    if (!hadCurrent && currentIndex().isValid())
        selectionModel()->clear();
    showing_ = false;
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
    // Left at a row's start and Right at its end go on to the previous and the next code.
    const QModelIndex current = currentIndex();
    const int code = CharacterModel::codeOf(current);
    const auto* table = static_cast<const CharacterModel*>(model());
    if (code >= 0 && action == MoveLeft && current.column() == 0)
        return code > CodeTable::firstCode ? table->indexOf(code - 1) : current;
    if (code >= 0 && action == MoveRight && current.column() == CodeTable::columns - 1)
        return code < CodeTable::lastCode ? table->indexOf(code + 1) : current;
    return QTableView::moveCursor(action, modifiers);
}
