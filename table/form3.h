#pragma once

#include "codetable.h"

#include <QWidget>
#include <optional>

class Announcement;
class CharacterDelegate;
class CharacterGrid;
class CharacterModel;
class DetailsPanel;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// The character table: the codes 32 to 255 of code page 1250 at a glance, a search field
// above them, the current cell in every notation beside them, and a field that collects
// characters to copy below. Not modal and without an owner; closing destroys it. Its current
// cell is the main window's value: the window reports each code the user chooses
// (codeChosen) and is told which code the main window now shows (ShowCode).
class Form3 : public QWidget {
    Q_OBJECT

public:
    explicit Form3(QWidget* parent = nullptr);

    // The main window shows this code: its cell becomes current, nothing is chosen. A code
    // outside 32 to 255 changes nothing.
    void ShowCode(int code);
    // The current cell's code, or -1 while no cell is current.
    int CurrentCode() const;

    // The sizes the window can take, the first the largest (the desktop's font size, the
    // characters as large as in the main window's fields), the last the smallest at which a
    // character stays clearly legible, each with the details beside the grid and then below
    // it; SetSize lays the window out at one of them.
    int Sizes() const;
    void SetSize(int size);
    // A size that the window at one of its sizes is no smaller than, found without laying it
    // out: its grid's cells and the details beside them, within its margins.
    QSize SizeAtLeast(int size) const;

    // Shown before SetSize, the window takes its largest size.
    void setVisible(bool visible) override;

signals:
    void codeChosen(int code);
    // A typed character that the code page lacks: answered with QApplication::beep().
    void characterRefused();
    // F1: the Info window, as in the main window.
    void infoRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Copy(CodeTable::CopyAs what);
    // Puts a text on the clipboard and tells screen readers what was copied.
    void CopyText(const QString& what, const QString& text);
    void ShowMenu(const QPoint& globalPosition);
    void ShowDetails();
    void Search(const QString& query);
    // The search field's clear button, made when the field is first used.
    void EnableClearButton();
    // Moves the current cell to the next match after it (or the previous one before it).
    void NextMatch(bool backwards);
    void Collect(int code);

    CharacterModel* model_;
    CharacterGrid* grid_;
    CharacterDelegate* delegate_;
    DetailsPanel* details_;
    QLineEdit* search_;
    QLabel* matches_;
    QLineEdit* collected_;
    QPushButton* copyCollected_;
    Announcement* announcement_;
    QGridLayout* layout_;
    // The texts', the characters' and the codes' sizes in points at one of the window's
    // sizes, and whether the details are below the grid.
    struct Measures {
        qreal text = 0;
        qreal character = 0;
        qreal code = 0;
        bool below = false;
        bool operator==(const Measures&) const = default;
    };
    Measures MeasuresAt(int size) const;
    // What SetSize laid the window out at.
    std::optional<Measures> laidOut_;
};
