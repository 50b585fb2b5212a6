#pragma once

#include <QWidget>

// The Info window: what the program does, in a few lines. A click anywhere on its content
// closes it, and so do Escape, Enter and Space; closing destroys it.
class Form2 : public QWidget {
    Q_OBJECT

public:
    explicit Form2(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    class QLabel* lblFolia;
};
