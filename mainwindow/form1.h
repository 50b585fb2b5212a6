#pragma once

#include "fieldconversions.h"

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <optional>

class Announcement;
class QAction;
class QLabel;
class QInputMethodEvent;
class QKeyEvent;
class QLineEdit;
class Form2;
class Form3;

// The main window: four fields that show one character in four notations, their captions,
// the maker's mark and the "?" picture that opens the Info window. It holds the field
// texts and shows the message boxes of the conversions.
class Form1 : public QWidget, private FieldModel, private MessageSink {
    Q_OBJECT

public:
    explicit Form1(QWidget* parent = nullptr);

    // Enters a code as typing it into Broj and pressing Enter there does: the same
    // conversions, the same boxes. The character table enters the codes chosen in it.
    void EnterCode(int code);

signals:
    // An Enter in a field left a code from 32 to 255 in Broj.
    void codeShown(int code);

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

    // Runs a field's KeyPress handler on a typed code; false where it swallowed it. An Enter
    // is announced to screen readers unless announce is false.
    bool DeliverKeyPress(Field field, std::int16_t& keyAscii, bool announce = true);
    bool FilterKey(Field field, QKeyEvent* event);
    bool FilterCommit(Field field, QInputMethodEvent* event);
    void Image1Click();
    // Opens the character table, or brings it to the front.
    void OpenTable();
    // The code that Broj holds, read as the conversions read it, where it is 32 to 255.
    std::optional<int> CodeInBroj() const;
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
    QAction* openTable_;
    QPointer<Form3> table_;
    FieldConversions conversions_{*this, *this};
};
