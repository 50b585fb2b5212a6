#pragma once

#include <QTableView>

struct TypedKey;

// The view of the character table. Its current cell is the code shown: a click, the
// navigation keys or a typed character move it, and each cell the user moves to, clicks or
// types is reported as chosen, also when it is the current one already; a cell made current
// by ShowCurrent is not. Left and Right run on across the row ends, from one code to the
// next. Keys are read as the main window's fields read them: a typed character of the code
// page moves to its cell; any other is refused. Ctrl+C asks for the character to be copied;
// the context menu (right click, the Menu key, Shift+F10) is asked for at the pointer or the
// current cell.
class CharacterGrid : public QTableView {
    Q_OBJECT

public:
    explicit CharacterGrid(QWidget* parent = nullptr);

    // Every cell whole, with the headers and the frame: the grid never scrolls.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // Makes a cell current (or none, for an invalid index) without reporting it as chosen;
    // showing the current cell again changes nothing.
    void ShowCurrent(const QModelIndex& index);
    // Makes a cell current as the user's choice: chosen, whether or not it was current.
    void Choose(const QModelIndex& index);

signals:
    void chosen(const QModelIndex& index);
    // A double click, Enter or Insert on a cell: its character is to be collected.
    void collected(const QModelIndex& index);
    void characterRefused();
    void copyRequested();
    void menuRequested(const QPoint& globalPosition);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;

private:
    // A typed character: true where the code page has it and its cell was chosen.
    bool Type(const TypedKey& typed);
};
