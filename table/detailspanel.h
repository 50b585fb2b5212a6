#pragma once

#include <QTextDocument>
#include <QWidget>

class QLabel;
class QPushButton;
class QGridLayout;

// The current cell in every notation, beside the grid: the character drawn large, its names,
// its notes and the characters it is told apart from (links that move the current cell), and
// one line for each notation. A line copies its text when clicked, by Space or Enter when it
// has the focus, and from its context menu; screen readers read each line as a button.
class DetailsPanel : public QWidget {
    Q_OBJECT

public:
    explicit DetailsPanel(QWidget* parent = nullptr);

    // Shows a code's details; -1 shows the prompt to choose a character.
    void Show(int code);
    // The texts in points (the lines, the names) and the large character; the lines in so
    // many columns.
    void SetSizes(qreal textPoints, qreal characterPoints, int columns);
    // The size that its parts ask for and need, whatever size the panel is set to.
    QSize PartsSize() const;

    // Set to a fixed size (as the table sets it), the panel is that size: its labels, which
    // wrap their text anew at each width they are asked about, are not measured for it each
    // time the table's size is measured.
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override;

signals:
    // A line's text is to be copied; label names the notation ("UTF-8").
    void copyRequested(const QString& label, const QString& text);
    // A link to another character was followed.
    void linkFollowed(int code);

private:
    class Character;

    Character* character_;
    QLabel* names_;
    QLabel* notes_;
    QWidget* notesArea_;
    QList<QPushButton*> lines_;
    QGridLayout* linesLayout_;
    QTextDocument namesSample_; // two lines of names, to measure the names' height
    int columns_ = 1;
};
