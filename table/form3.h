#pragma once

#include "codetable.h"

#include <QWidget>

class CharacterGrid;
class CharacterModel;
class QLabel;

// The character table: the codes 32 to 255 of code page 1250 at a glance, a line with every
// notation of the current cell under them. Not modal and without an owner; closing destroys
// it. Its current cell is the main window's value: the window reports each code the user
// chooses (codeChosen) and is told which code the main window now shows (ShowCode).
class Form3 : public QWidget {
    Q_OBJECT

public:
    explicit Form3(QWidget* parent = nullptr);

    // The main window shows this code: its cell becomes current, nothing is chosen. A code
    // outside 32 to 255 changes nothing.
    void ShowCode(int code);
    // The current cell's code, or -1 while no cell is current.
    int CurrentCode() const;

signals:
    void codeChosen(int code);
    // A typed character that the code page lacks: answered with QApplication::beep().
    void characterRefused();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Copy(CodeTable::CopyAs what);
    void ShowMenu(const QPoint& globalPosition);
    void ShowDetails();

    CharacterModel* model_;
    CharacterGrid* grid_;
    QLabel* details_;
};
