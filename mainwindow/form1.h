#pragma once

#include "fieldconversions.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

class Announcement;
class QContextMenuEvent;
class QLabel;
class QInputMethodEvent;
class QKeyEvent;
class QLineEdit;
class Form2;

// The main window: four fields that show one character in four notations, their captions,
// the maker's mark and the "?" picture that opens the Info window. It holds the field
// texts and shows the message boxes of the conversions.
class Form1 : public QWidget, private FieldModel, private MessageSink {
    Q_OBJECT

public:
    explicit Form1(QWidget* parent = nullptr);

signals:
    // A typed character was kept out of a field: one the code page lacks, or one the field's
    // filter swallows. Answered with QApplication::beep().
    void characterRefused();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::string text(Field field) const override;
    void setText(Field field, const std::string& text) override;
    void setText3FontSize(float points) override;
    void showMessage(const Message& message) override;

    // Runs a field's KeyPress handler on a typed code; false where it swallowed it.
    bool DeliverKeyPress(Field field, std::int16_t& keyAscii);
    bool FilterKey(Field field, QKeyEvent* event);
    bool FilterCommit(Field field, QInputMethodEvent* event);
    // Whether a shortcut reaches the field rather than being swallowed by its filter.
    bool LetsThrough(Field field, QKeyCombination keys);
    void ShowNumberFieldMenu(Field field, const QContextMenuEvent& event);
    void Image1Click();
    // Tells screen readers what Enter in a field wrote into the other three.
    void AnnounceResults(Field entered);

    QLineEdit* field(Field field) const;

    QImage background_;
    QLineEdit* Text1;
    QLineEdit* Text2;
    QLineEdit* Text3;
    QLineEdit* Text4;
    QLabel* Image1;
    Announcement* results_;
    QPointer<Form2> info_;
    FieldConversions conversions_{*this, *this};
};
