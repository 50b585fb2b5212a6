/*
 * Sends the same text down two routes and compares the outcome: through a real Form1 with
 * clipboard, menu and Return key, and through FieldKeyPress on a HeadlessForm. The memory side
 * starts from what the field really holds after pasting, so both begin alike.
 */
#include "boxwatcher.h"
#include "fonts.h"
#include "form1.h"
#include "garbage.h"
#include "headlessform.h"
#include "keyhandlers.h"
#include "placement.h"
#include "testsupport.h"

#include <QAction>
#include <QClipboard>
#include <QMenu>
#include <QPointer>
#include <QTest>

using namespace Qt::StringLiterals;

// Garbage pasted through the context menu's Paste, the path that no key filter sees, then
// Enter: the window ends exactly as the cascade on fields in memory does, with the same
// boxes, and goes on answering.
class TestPaste : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { RegisterFonts(); }
    void pasteThenEnter_data();
    void pasteThenEnter();
};

void TestPaste::pasteThenEnter_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("kind");
    for (int field = 1; field <= 4; ++field) {
        for (const QString& kind : garbage::Kinds())
            QTest::addRow("Text%d, %s", field, qPrintable(kind)) << field << kind;
    }
}

void TestPaste::pasteThenEnter()
{
    QFETCH(int, field);
    QFETCH(QString, kind);

    Form1 form;
    ShowCentred(&form);
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Finds a field by object name, Text1 to Text4; a renamed field would give a null pointer,
    // which the callers do not check.
    const auto edit = [&](int number) {
        return form.findChild<QLineEdit*>(u"Text%1"_s.arg(number));
    };
    QLineEdit* target = edit(field);
    target->setFocus();

    // Must come before the menu is made, because Paste is enabled or disabled at that moment.
    QGuiApplication::clipboard()->setText(garbage::Of(kind));
    // The caller owns this menu.
    std::unique_ptr<QMenu> menu(target->createStandardContextMenu());
    QAction* paste = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->text().startsWith(u"&Paste"_s)) // Qt 6.4 names no menu action
            paste = action;
    }
    QVERIFY(paste && paste->isEnabled());
    paste->trigger();
    // Read back because a line edit may alter pasted text, for instance its line breaks.
    const QString pasted = target->text();
    QVERIFY(!pasted.isEmpty());

    // What the logic alone makes of the same text.
    HeadlessForm expected;
    QStringList before(4);
    before[field - 1] = pasted;
    expected.fill(before);
    std::int16_t key = 13;
    QString failure =
        FailureOf([&] { FieldKeyPress(Field(field - 1), expected, expected.conversions, key); });

    // Set up before Return is sent, so that it is there when the boxes open.
    BoxWatcher watcher(&form);
    QTest::keyClick(target, Qt::Key_Return);
    QStringList texts;
    for (int number = 1; number <= 4; ++number)
        texts << edit(number)->text();
    QCOMPARE(texts, expected.texts());

    QStringList expectedBoxes = expected.boxes();
    // A marker for one more box, matched below by its beginning only.
    if (!failure.isEmpty())
        expectedBoxes << u"failure"_s;
    // Equal sizes keep the indexing below in range.
    QCOMPARE(watcher.boxes.size(), expectedBoxes.size());
    for (qsizetype i = 0; i < expectedBoxes.size(); ++i) {
        if (expectedBoxes[i] == u"failure"_s)
            QVERIFY2(watcher.boxes[i].startsWith(u"%1|Pogreška|"_s.arg(QMessageBox::Critical)) ||
                         watcher.boxes[i].startsWith(u"tooBig:"_s),
                     qPrintable(watcher.boxes[i].left(80)));
        else
            QCOMPARE(watcher.boxes[i], expectedBoxes[i]);
    }
    // Only Text2 may lose its own text, as its cascade can empty it.
    QVERIFY(target->text() == pasted || (field == 2 && target->text().isEmpty()));

    // The window still answers.
    edit(1)->setFocus();
    // A is 65, hexadecimal 41.
    edit(1)->setText(u"A"_s);
    QTest::keyClick(edit(1), Qt::Key_Return);
    QCOMPARE(edit(4)->text(), u"41"_s);
}

// Widgets and clipboard need the application object this creates.
QTEST_MAIN(TestPaste)
#include "tst_paste.moc"
