/*
 * Each test gets a fresh main window and opens the table from it with F2, as a user would, then
 * works it with keys and mouse clicks. Results are read back from the widgets, the grid model's
 * roles, the clipboard and the main window's fields, which follow the chosen cell. The helpers
 * look widgets up by object name through two guarded pointers that init() fills, so they work only
 * while the table is open. Tests share no window state, since cleanup() closes everything after
 * each one.
 */
#include "accessibility.h"
#include "colourschemes.h"
#include "fonts.h"
#include "form1.h"
#include "form2.h"
#include "form3.h"
#include "shownwindows.h"

#include <QAccessible>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;

// What the character table offers beyond the grid: the search field, the details' lines that
// copy themselves, the characters collected to copy, and its keys.
class TestTableTools : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before any window is made, whereas init() and cleanup() run around every test and
    // every data row.
    void initTestCase()
    {
        RegisterFonts();
        RegisterAccessibility();
    }
    // A failed check here keeps the test itself from running, so the tests use form and table
    // without checking them again.
    void init()
    {
        form = ShowMainWindow();
        QVERIFY(form);
        // The key goes to the window, not to a chosen widget, so it takes the route of a real key
        // press.
        QTest::keyClick(form->windowHandle(), Qt::Key_F2);
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* found = qobject_cast<Form3*>(window))
                table = found;
        }
        QVERIFY(table);
        QVERIFY(QTest::qWaitForWindowExposed(table));
        // Keyboard focus needs an active window: without this, setFocus() in the tests would not
        // make a field or the grid the application's focus widget.
        table->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(table));
    }
    void cleanup()
    {
        // Closing comes first. If it has already destroyed the main window, the guarded pointer is
        // null and the delete does nothing.
        CloseEveryWindow();
        delete form;
    }

    // Qt Test pairs a slot with the one of the same name ending in _data and runs it once for each
    // row added there.
    void searchMarksTheMatches_data();
    void searchMarksTheMatches();
    void searchSaysAGarblingOrNothing_data();
    void searchSaysAGarblingOrNothing();
    void enterAndF3GoFromMatchToMatch();
    void escapeClearsTheSearchThenCloses();
    void ctrlFFindsTheSearchField();
    void aDetailsLineCopiesItsText();
    void cellsAreCollectedToCopy();
    void aSeeAlsoLinkMovesTheCurrentCell();
    void currentCellStandsOut_data();
    void currentCellStandsOut();
    void f1OpensTheInfoWindow();
    void closingReturnsTheFocusToTheMainWindow();

private:
    QLineEdit* Search() const { return table->findChild<QLineEdit*>(u"search"_s); }
    QTableView* Grid() const { return table->findChild<QTableView*>(u"grid"_s); }
    QString Field(const QString& name) const { return form->findChild<QLineEdit*>(name)->text(); }
    // The codes whose cells the search marks found.
    QList<int> Marked() const
    {
        // The cells are read row by row, so the codes come out in grid order; the expected lists
        // must be in that order too, as comparing lists is sensitive to it.
        QList<int> codes;
        const QAbstractItemModel* model = Grid()->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            for (int column = 0; column < model->columnCount(); ++column) {
                const QModelIndex cell = model->index(row, column);
                // MatchRole: 1 found, 2 not found.
                if (cell.data(Qt::UserRole + 3).toInt() == 1)
                    codes << cell.data(Qt::UserRole).toInt();
            }
        }
        return codes;
    }
    // Types a text, a key for each character, as the keyboard does.
    static void Type(QWidget* widget, const QString& text)
    {
        // The key code is left unknown and the text carries the character, so letters outside
        // ASCII such as "č" can be typed too.
        for (const QChar character : text)
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(character),
                                Qt::NoModifier);
    }
    void TypeIntoSearch(const QString& text)
    {
        // Clearing first makes the query exactly the given text, whatever the field held before.
        Search()->setFocus();
        Search()->clear();
        Type(Search(), text);
    }

    // These pointers turn null when their window is destroyed, which is how tests see that the
    // table has really gone and not merely been hidden.
    QPointer<Form1> form;
    QPointer<Form3> table;
};

void TestTableTools::searchMarksTheMatches_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QList<int>>("codes");
    QTest::addColumn<QString>("said");
    QTest::newRow("'kvacica': every letter with a caron, and the caron")
        << u"kvacica"_s << QList<int>{138, 141, 142, 154, 157, 158, 161, 188, 190, 200,
                                      204, 207, 210, 216, 232, 236, 239, 242, 248}
        << u"19 znakova"_s;
    QTest::newRow("'degree': the degree sign") << u"degree"_s << QList<int>{176} << u"1 znak"_s;
    QTest::newRow("'U+00B0'") << u"U+00B0"_s << QList<int>{176} << u"1 znak"_s;
    QTest::newRow("'&deg;'") << u"&deg;"_s << QList<int>{176} << u"1 znak"_s;
    QTest::newRow("'C2 B0': its UTF-8") << u"C2 B0"_s << QList<int>{176} << u"1 znak"_s;
    // "č" is C4 8D in UTF-8, and code page 1250 reads those two bytes as "Ä" and "Ť"; the cell to
    // mark is therefore 232, the code of "č".
    QTest::newRow("'ÄŤ': UTF-8 read as code page 1250")
        << u"ÄŤ"_s << QList<int>{232}
        << u"Iskrivljen zapis znaka č: UTF-8 pročitan kao Windows-1250"_s;
}

void TestTableTools::searchMarksTheMatches()
{
    QFETCH(QString, query);
    QFETCH(QList<int>, codes);
    QFETCH(QString, said);

    TypeIntoSearch(query);
    QCOMPARE(Marked(), codes);
    QCOMPARE(table->findChild<QLabel*>(u"matches"_s)->text(), said);
    // The grid keeps its current cell: a search chooses nothing by itself.
    QCOMPARE(Field(u"Text2"_s), QString());
}

void TestTableTools::searchSaysAGarblingOrNothing_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("said");
    // Byte E8 is "č" in Windows-1250 but "è" in both Windows-1252 and ISO-8859-1, so one query
    // gets two explanations.
    QTest::newRow("'è': code page 1250 read as Windows-1252 or ISO-8859-1")
        << u"è"_s
        << u"Iskrivljen zapis znaka č: tekst u kodnoj stranici Windows-1250 pročitan kao "
           "Windows-1252; znaka č: tekst u kodnoj stranici Windows-1250 pročitan kao ISO-8859-1"_s;
    QTest::newRow("'qqqq': nothing") << u"qqqq"_s << u"Nema takvog znaka"_s;
}

void TestTableTools::searchSaysAGarblingOrNothing()
{
    QFETCH(QString, query);
    QFETCH(QString, said);

    // Taken before typing, so that a message that widens the window shows up as a difference.
    const QSize size = table->size();
    TypeIntoSearch(query);
    auto* matches = table->findChild<QLabel*>(u"matches"_s);
    QCOMPARE(matches->text(), said);
    // A text longer than the room beside the search field neither widens the window (off the
    // screen) nor hides: it is cut at the window's edge and its tooltip holds it whole.
    QCOMPARE(table->size(), size);
    // Whether the message fits depends on the font and the window's width, so the expected tooltip
    // is worked out from the label's own metrics: empty when all of the text shows.
    const bool fits = matches->fontMetrics().horizontalAdvance(said) <= matches->width();
    QCOMPARE(matches->toolTip(), fits ? QString() : said);
}

void TestTableTools::enterAndF3GoFromMatchToMatch()
{
    TypeIntoSearch(u"kvacica"_s);
    // Return goes to the first match, 138, and from there F3 steps forward and Shift+F3 back
    // through the marked codes, starting again at the other end.
    QTest::keyClick(Search(), Qt::Key_Return);
    QCOMPARE(table->CurrentCode(), 138);
    QCOMPARE(Field(u"Text1"_s), u"Š"_s); // the main window follows
    QTest::keyClick(Search(), Qt::Key_F3);
    QCOMPARE(table->CurrentCode(), 141);
    QTest::keyClick(Search(), Qt::Key_F3, Qt::ShiftModifier);
    QCOMPARE(table->CurrentCode(), 138);
    QTest::keyClick(Search(), Qt::Key_F3, Qt::ShiftModifier); // round to the last
    QCOMPARE(table->CurrentCode(), 248);
    QTest::keyClick(Search(), Qt::Key_F3); // and back to the first
    QCOMPARE(table->CurrentCode(), 138);
}

void TestTableTools::escapeClearsTheSearchThenCloses()
{
    TypeIntoSearch(u"degree"_s);
    // The first Escape empties the field and takes the marks with it; the table must survive that.
    QTest::keyClick(Search(), Qt::Key_Escape);
    QVERIFY(table);
    QCOMPARE(Search()->text(), QString());
    QVERIFY(Marked().isEmpty());
    // Sent to whichever widget has the focus now, so the test does not depend on where the first
    // Escape left it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    DeletePosted();
    QVERIFY(!table);
}

void TestTableTools::ctrlFFindsTheSearchField()
{
    Grid()->setFocus();
    QTest::keyClick(Grid(), Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), Search());
    // Typing in the grid still chooses a character there.
    Grid()->setFocus();
    QTest::keyClicks(Grid(), u"A"_s);
    QCOMPARE(table->CurrentCode(), 65);
    QCOMPARE(Search()->text(), QString());
}

void TestTableTools::aDetailsLineCopiesItsText()
{
    Grid()->setFocus();
    Type(Grid(), u"č"_s);
    QPushButton* utf8 = nullptr;
    for (QPushButton* line : table->findChildren<QPushButton*>(u"line"_s))
        utf8 = line->text().startsWith(u"UTF-8:"_s) ? line : utf8;
    QVERIFY(utf8);
    // Emptied before each copy, so that the second check cannot pass on what the mouse click left
    // there.
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(utf8, Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), u"C4 8D"_s);
    // And by the keyboard.
    QGuiApplication::clipboard()->clear();
    utf8->setFocus();
    QTest::keyClick(utf8, Qt::Key_Space);
    QCOMPARE(QGuiApplication::clipboard()->text(), u"C4 8D"_s);
}

void TestTableTools::cellsAreCollectedToCopy()
{
    auto* collected = table->findChild<QLineEdit*>(u"collected"_s);
    QTableView* grid = Grid();
    grid->setFocus();
    Type(grid, u"č"_s);
    // Three ways of collecting are tried in turn: Return for "č", Insert for "a" and a double
    // click for "z". The order of the text shows that each one appends.
    QTest::keyClick(grid, Qt::Key_Return);
    QTest::keyClicks(grid, u"a"_s);
    QTest::keyClick(grid, Qt::Key_Insert);
    // The grid starts at code 32 with 16 codes to a row: 122 gives row 90 / 16 = 5 and column 122
    // % 16 = 10.
    const QModelIndex z = grid->model()->index((122 - 32) / 16, 122 % 16);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(z).center());
    QCOMPARE(collected->text(), u"čaz"_s);
    // An undefined code has no character to collect.
    grid->setCurrentIndex(grid->model()->index((129 - 32) / 16, 129 % 16));
    QTest::keyClick(grid, Qt::Key_Insert);
    QCOMPARE(collected->text(), u"čaz"_s);
    // The field can be edited, and Kopiraj copies it whole.
    collected->setFocus();
    QTest::keyClick(collected, Qt::Key_Backspace);
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(table->findChild<QPushButton*>(u"copyCollected"_s), Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), u"ča"_s);
    // The main window shows the current cell, as ever.
    QCOMPARE(Field(u"Text2"_s), u"129"_s);
}

void TestTableTools::aSeeAlsoLinkMovesTheCurrentCell()
{
    // The apostrophe is told apart from the single quotation marks.
    Grid()->setFocus();
    Type(Grid(), u"'"_s);
    auto* notes = table->findChild<QLabel*>(u"notes"_s);
    QVERIFY2(notes->text().contains(u"href=\"146\""_s), qPrintable(notes->text()));
    // The label's signal is emitted directly in place of a mouse click on the link; its argument
    // is the link's target, the code to go to.
    emit notes->linkActivated(u"146"_s);
    QCOMPARE(table->CurrentCode(), 146);
    QCOMPARE(Field(u"Text2"_s), u"146"_s); // chosen, as a click on it is
}

void TestTableTools::currentCellStandsOut_data()
{
    QTest::addColumn<QString>("scheme");
    for (const QString& scheme : {u"dark"_s, u"light"_s, u"high contrast"_s})
        QTest::newRow(qPrintable(scheme)) << scheme;
}

void TestTableTools::currentCellStandsOut()
{
    QFETCH(QString, scheme);

    table->setPalette(Scheme(scheme));
    Grid()->setFocus();
    Type(Grid(), u"č"_s);
    Grid()->clearFocus(); // no focus frame inside the cell's own
    const QRect cell = Grid()->visualRect(Grid()->currentIndex());
    // The picture starts 8 pixels left of the cell, so it takes in a strip of the neighbour. Code
    // 232 lies in column 8, so there is a neighbour on that side.
    const QImage drawn = Grid()->viewport()->grab(cell.adjusted(-8, 0, 0, 0)).toImage();
    // Positions in the picture are in device pixels. At a ratio of 2 the frame is sampled at x =
    // 19, 1.5 logical pixels inside the cell, and the neighbour at x = 6.
    const qreal ratio = drawn.devicePixelRatio();
    // The frame at the cell's left edge, against the ground of the cell to its left.
    const QColor frame = drawn.pixelColor(int((8 + 1.5) * ratio), drawn.height() / 2);
    const QColor around = drawn.pixelColor(int(3 * ratio), int(3 * ratio));
    QVERIFY2(Contrast(frame, around) >= 3,
             qPrintable(u"%1 on %2"_s.arg(frame.name(), around.name())));
}

void TestTableTools::f1OpensTheInfoWindow()
{
    QTest::keyClick(Grid(), Qt::Key_F1);
    bool info = false;
    for (QWidget* window : QApplication::topLevelWidgets())
        info |= qobject_cast<Form2*>(window) && window->isVisible();
    QVERIFY(info);
}

void TestTableTools::closingReturnsTheFocusToTheMainWindow()
{
    // With no search to clear, a single Escape closes the table.
    QTest::keyClick(Grid(), Qt::Key_Escape);
    DeletePosted();
    QVERIFY(!table);
    // Activation arrives from the window system some time after the close, so it is waited for
    // before the active window is compared.
    QVERIFY(QTest::qWaitForWindowActive(form));
    QCOMPARE(QApplication::activeWindow(), form.data());
}

QTEST_MAIN(TestTableTools)
#include "tst_tabletools.moc"
