#pragma once

#include <QTableView>

// The view of the character table. Its current cell is the code shown: a click, the
// navigation keys or a typed character move it, and each move the user makes is reported as
// chosen; a cell made current by ShowCurrent is not. Left and Right run on across the row
// ends, from one code to the next. A typed character of the code page moves to its cell;
// any other is refused. Ctrl+C asks for the character to be copied; the context menu
// (right click, the Menu key, Shift+F10) is asked for at the pointer or the current cell.
class CharacterGrid : public QTableView {
    Q_OBJECT

public:
    explicit CharacterGrid(QWidget* parent = nullptr);

    // Every cell whole, with the headers and the frame: the grid never scrolls.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // Makes a cell current (or none, for an invalid index) without reporting it as chosen.
    void ShowCurrent(const QModelIndex& index);

signals:
    void chosen(const QModelIndex& index);
    void characterRefused();
    void copyRequested();
    void menuRequested(const QPoint& globalPosition);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    // A typed character: true where the code page has it and its cell became current.
    bool Type(char32_t character);

    bool showing_ = false;
    bool moved_ = false;
};
