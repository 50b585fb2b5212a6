/*
 * Drives the main window Form1 and the character table Form3 together with synthetic key, mouse
 * and input method events, and checks the fields, message boxes, clipboard, screen reader texts
 * and pixels that result. init shows a new main window for each test and data row; Open presses F2
 * in it and hands back the table that appears. Expected conversions are not written out: the code
 * is typed into a second main window and its fields serve as the reference. Signal spies tell a
 * cell that was chosen, which fills the fields, from one merely made current. main must set the
 * screen's size before the application object exists, since the placement tests depend on it.
 */
#include "accessibility.h"
#include "boxwatcher.h"
#include "codetable.h"
#include "colourschemes.h"
#include "fonts.h"
#include "form1.h"
#include "form3.h"
#include "layout.h"
#include "placement.h"
#include "shownwindows.h"
#include "standins.h"
#include "systemcodepages.h"
#include "translation.h"

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// The order is relied on by position: character, decimal number, binary, short notation. Fields
// returns its texts in this order, so at(1) is the decimal number, while the field helper counts
// from 1.
const QStringList fieldNames = {u"Text1"_s, u"Text2"_s, u"Text3"_s, u"Text4"_s};

QList<QWidget*> Windows(const QString& name)
{
    QList<QWidget*> found;
    // The application also lists top-level widgets that are hidden, such as a window closed but
    // not yet destroyed, so visibility is asked as well as the name.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == name && window->isVisible())
            found << window;
    }
    return found;
}

Form3* TableWindow()
{
    const QList<QWidget*> tables = Windows(u"Form3"_s);
    // Two tables at once give null just as none does, so a test that opens the table a second time
    // also proves that no duplicate was made. The cast relies on the object name Form3 belonging
    // to that class alone.
    return tables.size() == 1 ? static_cast<Form3*>(tables.front()) : nullptr;
}

// Sends one key event for each code point, not for each UTF-16 unit: an emoji such as U+1F600
// takes two units but arrives whole, as from a keyboard. The key is unknown, so the receiver can
// go only by the text.
void Type(QWidget* widget, const QString& text)
{
    for (const uint character : text.toUcs4())
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown,
                            QString::fromUcs4(reinterpret_cast<const char32_t*>(&character), 1),
                            Qt::NoModifier);
}

// The texts of the details' notation lines that show.
QStringList VisibleLines(const QWidget* table)
{
    QStringList lines;
    // Line buttons can exist and be hidden, so only those that show count. Visibility is asked
    // relative to the table, which leaves the state of the window itself out of the answer.
    for (const QPushButton* line : table->findChildren<QPushButton*>(u"line"_s)) {
        if (line->isVisibleTo(table))
            lines << line->text();
    }
    return lines;
}

QStringList Fields(const QWidget* form)
{
    QStringList texts;
    for (const QString& name : fieldNames)
        texts << form->findChild<QLineEdit*>(name)->text();
    return texts;
}

// The pixel of an image that stands out most from its ground: the ink of what is drawn.
double InkContrast(const QImage& image, QColor* ink = nullptr, QColor* ground = nullptr)
{
    const QColor base = Ground(image);
    // A pixel must exceed 1 to count. In an image of one colour none does, so the function returns
    // 1 and leaves the caller's ink as it was; the ground is written either way.
    double most = 1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            const double contrast = Contrast(pixel, base);
            if (contrast > most) {
                most = contrast;
                if (ink)
                    *ink = pixel;
            }
        }
    }
    if (ground)
        *ground = base;
    return most;
}

// Screen readers' events as Qt sends them.
QList<std::pair<QAccessible::Event, int>> accessibleEvents;
// The update handler is a plain function pointer that can capture nothing, hence the list outside
// the class. The child number is kept because it tells which cell an event is about; it is
// negative when the event concerns the object itself.
void RecordAccessibleEvent(QAccessibleEvent* event)
{
    accessibleEvents.append({event->type(), event->child()});
}

} // namespace

class TestForm3 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void madeOnFirstOpeningOnly();
    void window();
    void placedBesideTheMainWindow();
    void f2OpensItFromEveryField_data();
    void f2OpensItFromEveryField();
    void fieldMenusOpenIt_data();
    void fieldMenusOpenIt();
    void fieldToolTipsNameF2();
    void grid();
    void choosingACellFillsTheFields_data();
    void choosingACellFillsTheFields();
    void typedCharacterOutsideTheCodePageIsRefused_data();
    void typedCharacterOutsideTheCodePageIsRefused();
    void enterInTheMainWindowMovesTheCurrentCell_data();
    void enterInTheMainWindowMovesTheCurrentCell();
    void openingShowsTheMainWindowsCode_data();
    void openingShowsTheMainWindowsCode();
    void detailsPanel();
    void copyCommands_data();
    void copyCommands();
    void contextMenuOpensAtTheCurrentCell_data();
    void contextMenuOpensAtTheCurrentCell();
    void escapeClosesAndDestroysIt();
    void closesWithTheMainWindowAndTheInfoWindowOutlivesBoth();
    void screenReadersSeeATable_data();
    void screenReadersSeeATable();
    void screenReadersAreToldOfTheCurrentCell();
    void textsKeepTheirContrast_data();
    void textsKeepTheirContrast();
    void cellsDrawUnclipped();
    void placedAgainAfterAResizeUntilTheUserMovesIt();
    void oneCellIsSelectedAtATime_data();
    void oneCellIsSelectedAtATime();
    void tabLeavesTheCurrentCell();
    void tabStopsAtEveryPartThatTakesKeys_data();
    void tabStopsAtEveryPartThatTakesKeys();
    void choosingTheCurrentCellAgainRefillsTheFields_data();
    void choosingTheCurrentCellAgainRefillsTheFields();
    void keysChooseTheCellOfWhatTheyType_data();
    void keysChooseTheCellOfWhatTheyType();
    void keysThatTypeNothingChooseNothing_data();
    void keysThatTypeNothingChooseNothing();
    void composedCharactersChooseTheirCellOrBeep_data();
    void composedCharactersChooseTheirCellOrBeep();
    void firstArrowKeyAfterTheFocusReturnsFillsTheFields_data();
    void firstArrowKeyAfterTheFocusReturnsFillsTheFields();
    void windowFace();
    void gridIsNamedForScreenReaders();
    void headersStayFixed();
    void headersMeasureAsQtDoes();
    void sizesDoNotDependOnTheSizeBefore();
    void headersHighlightTheCurrentRowAndColumn();
    void detailsLineShowsItsWholeText();
    void onlyEscapeWithoutModifiersCloses_data();
    void onlyEscapeWithoutModifiersCloses();

private:
    // Presses F2 through the window, so the shortcut itself is exercised. The result is null if
    // the main window does not become active, if there is not exactly one visible table, or if the
    // table is not exposed in time, so callers check it first. What the fields hold at this moment
    // decides the table's first current cell.
    Form3* Open()
    {
        form->activateWindow();
        if (!QTest::qWaitForWindowActive(form))
            return nullptr;
        QTest::keyClick(form->windowHandle(), Qt::Key_F2);
        Form3* table = TableWindow();
        return table && QTest::qWaitForWindowExposed(table) ? table : nullptr;
    }
    QLineEdit* field(int number) const
    {
        return form->findChild<QLineEdit*>(fieldNames[number - 1]);
    }
    static QTableView* Grid(Form3* table) { return table->findChild<QTableView*>(u"grid"_s); }
    static QModelIndex Cell(Form3* table, int code)
    {
        // Rows hold 16 codes starting at 32. Code 232 gives row (232 - 32) / 16 = 12 and column
        // 232 % 16 = 8; 255 gives row 13, column 15. The column is the code's last hexadecimal
        // digit because 32 is a multiple of 16. Only codes 32 to 255 give a valid place.
        return Grid(table)->model()->index((code - 32) / 16, code % 16);
    }
    static void Click(Form3* table, int code, Qt::MouseButton button = Qt::LeftButton)
    {
        QTableView* grid = Grid(table);
        // The click goes to the viewport, since visualRect is in its coordinates; sent to the grid
        // itself it would be off by the size of the headers.
        QTest::mouseClick(grid->viewport(), button, {},
                          grid->visualRect(Cell(table, code)).center());
    }
    // The four fields after typing the code into Broj of a main window of its own and Enter.
    static QStringList AsTypedIntoBroj(int code, QStringList* boxes)
    {
        // The second main window lives only inside this function. Its texts are copied out before
        // it is destroyed, and the callers run this before they open the table, so the two main
        // windows' work does not mix.
        Form1 reference;
        BoxWatcher watcher(&reference);
        reference.show();
        auto* broj = reference.findChild<QLineEdit*>(u"Text2"_s);
        broj->setFocus();
        Type(broj, QString::number(code));
        QTest::keyClick(broj, Qt::Key_Return);
        *boxes = watcher.boxes;
        return Fields(&reference);
    }

    // Closing the main window may destroy it. The guarded pointer then turns null, which lets a
    // test ask whether the window is gone and makes the delete in cleanup do nothing.
    QPointer<Form1> form;
};

void TestForm3::initTestCase()
{
    // Runs once, ahead of the first init, so the windows made by the tests find the translation,
    // the fonts and the accessibility support already set up.
    InstallQtTranslation();
    RegisterFonts();
    RegisterAccessibility();
}

void TestForm3::init()
{
    form = ShowMainWindow();
    // If this fails, Qt Test skips the test function for the row, so the tests themselves use form
    // without checking it.
    QVERIFY(form);
}

void TestForm3::cleanup()
{
    // The windows are closed first, which may already destroy the main window; the delete then
    // meets a null pointer. This also runs after a check that returned early, when a menu or table
    // may still be open.
    CloseEveryWindow();
    delete form;
    // textsKeepTheirContrast changes the palette of the whole application. An empty palette brings
    // the default back, so its colours do not leak into later tests.
    QApplication::setPalette(QPalette());
}

void TestForm3::madeOnFirstOpeningOnly()
{
    // Hidden windows are listed too, so a table built in advance and not shown would be found
    // here. The search among the main window's children below finds one that is embedded rather
    // than a window.
    for (QWidget* window : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<Form3*>(window));
    QVERIFY(form->findChildren<Form3*>().isEmpty());
    QVERIFY(Open());
}

void TestForm3::window()
{
    Form3* table = Open();
    QVERIFY(table);
    QCOMPARE(table->windowTitle(), u"Tablica znakova"_s);
    QVERIFY(!table->windowIcon().isNull());
    QCOMPARE(table->minimumSize(), table->maximumSize());
    // Equal minimum and maximum fix the size; this adds that it is fixed at what the layout asks
    // for, so nothing is squeezed or left over.
    QCOMPARE(table->size(), table->sizeHint());
    const Qt::WindowFlags buttons =
        Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint;
    QCOMPARE(table->windowFlags() & buttons, buttons & ~Qt::WindowMaximizeButtonHint);
    QVERIFY(!table->isModal());
    // Without a parent the table is a window of its own that Qt does not close with the main
    // window. That it closes nevertheless is checked in
    // closesWithTheMainWindowAndTheInfoWindowOutlivesBoth.
    QCOMPARE(table->parentWidget(), nullptr);
    QVERIFY(table->testAttribute(Qt::WA_DeleteOnClose));
    QTRY_COMPARE(QApplication::focusWidget(), Grid(table));
    // The grid shows every cell whole: no scrolling.
    QTableView* grid = Grid(table);
    // The first and last cells stand at opposite corners of the grid, so when both are whole
    // inside the viewport the cells between them are as well.
    QVERIFY(grid->viewport()->rect().contains(grid->visualRect(Cell(table, 32))));
    QVERIFY(grid->viewport()->rect().contains(grid->visualRect(Cell(table, 255))));
    QCOMPARE(grid->horizontalScrollBar()->maximum(), 0);
    QCOMPARE(grid->verticalScrollBar()->maximum(), 0);
}

void TestForm3::placedBesideTheMainWindow()
{
    // The suite's screen is a common desktop's (see main): room on the right of the main
    // window, which opens centred.
    Form3* table = Open();
    QVERIFY(table);
    // Frame geometry is used because the title bars and borders must not overlap either.
    const QRect main = form->frameGeometry(), placed = table->frameGeometry();
    const QRect workArea = form->screen()->availableGeometry();
    // Guards the test's own premise. With the main window ending at x 999 and a table 600 wide,
    // the table would take 1000 to 1599, and 999 + 600 must not pass the work area's last column.
    // On a smaller screen the checks below would judge another placement.
    QVERIFY2(main.right() + placed.width() <= workArea.right(), "no room right of the main window");
    // QRect's right is the last column inside the rectangle, left + width - 1, so a window that
    // touches it begins one further.
    QCOMPARE(placed.left(), main.right() + 1);
    // Level with the main window, moved up only as far as the work area needs.
    QCOMPARE(placed.top(), std::min(main.top(), workArea.bottom() + 1 - placed.height()));
    QVERIFY(workArea.contains(placed));
    for (int number = 1; number <= 4; ++number) {
        // The field's rectangle is taken to screen coordinates to compare it with the table's
        // frame. The table must leave the four fields in view, since they show what is chosen in
        // it.
        const QRect edit(field(number)->mapToGlobal(QPoint()), field(number)->size());
        QVERIFY2(!placed.intersects(edit), qPrintable(fieldNames[number - 1]));
    }
}

void TestForm3::f2OpensItFromEveryField_data()
{
    QTest::addColumn<int>("field");
    for (int field = 1; field <= 4; ++field)
        QTest::addRow("Text%d", field) << field;
}

void TestForm3::f2OpensItFromEveryField()
{
    QFETCH(int, field);

    QLineEdit* edit = this->field(field);
    edit->setFocus();
    // The text is set without Enter, so no conversion has run. Opening the table must leave it so:
    // this field keeps its '1' and the other three stay empty.
    edit->setText(u"1"_s);
    edit->setCursorPosition(1);
    Form3* table = Open();
    QVERIFY(table);
    QStringList expected(4);
    expected[field - 1] = u"1"_s;
    QCOMPARE(Fields(form), expected);

    // Again from the main window: the same table comes to the front.
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    edit->setFocus();
    QTest::keyClick(form->windowHandle(), Qt::Key_F2);
    // A second table would make TableWindow return null, so this comparison fails both for a
    // duplicate and for a new window in place of the old one.
    QCOMPARE(TableWindow(), table);
    QTRY_COMPARE(QApplication::activeWindow(), table);
    QCOMPARE(edit->text(), u"1"_s);
}

void TestForm3::fieldMenusOpenIt_data()
{
    // The rows are shared with the F2 test: both ways of opening the table must work from each of
    // the four fields.
    f2OpensItFromEveryField_data();
}

void TestForm3::fieldMenusOpenIt()
{
    QFETCH(int, field);

    QLineEdit* edit = this->field(field);
    edit->setFocus();
    // Shift+F10 asks for the context menu by keyboard. The menu is then found as the application's
    // active popup, so the test needs no access to how the field builds it.
    QTest::keyClick(edit, Qt::Key_F10, Qt::ShiftModifier);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QAction* last = menu->actions().constLast();
    QCOMPARE(last->text(), u"Tablica znakova"_s);
    QCOMPARE(last->shortcut(), QKeySequence(Qt::Key_F2));
    QVERIFY(menu->actions().size() >= 7);
    // Triggered while the menu is still open, because its actions may not outlive it.
    last->trigger();
    menu->close();
    QVERIFY(TableWindow());
}

void TestForm3::fieldToolTipsNameF2()
{
    // Empty, each says what it holds; holding a character, Znak names its encodings.
    for (int number = 1; number <= 4; ++number)
        QVERIFY2(field(number)->toolTip().endsWith(u" Tablicu znakova otvara F2."_s),
                 qPrintable(field(number)->toolTip()));
    field(1)->setFocus();
    Type(field(1), u"č"_s);
    QTest::keyClick(field(1), Qt::Key_Return);
    // Proves that Enter converted the character, so the second round of checks really reads the
    // tooltips of filled fields.
    QCOMPARE(field(2)->text(), u"232"_s);
    for (int number = 1; number <= 4; ++number)
        QVERIFY2(field(number)->toolTip().endsWith(u" Tablicu znakova otvara F2."_s),
                 qPrintable(field(number)->toolTip()));
}

void TestForm3::grid()
{
    Form3* table = Open();
    QVERIFY(table);
    const QAbstractItemModel* model = Grid(table)->model();
    // 14 rows of 16 cells make 224, one for each code from 32 to 255. Row 0 starts at 32,
    // hexadecimal 20, hence the header '2_'; row 13 starts at 240, hexadecimal F0, hence 'F_'.
    QCOMPARE(model->rowCount(), 14);
    QCOMPARE(model->columnCount(), 16);
    QCOMPARE(model->headerData(0, Qt::Vertical).toString(), u"2_"_s);
    QCOMPARE(model->headerData(13, Qt::Vertical).toString(), u"F_"_s);
    QCOMPARE(model->headerData(0, Qt::Vertical, Qt::ToolTipRole).toString(), u"32–47"_s);
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), u"_0"_s);
    QCOMPARE(model->headerData(15, Qt::Horizontal).toString(), u"_F"_s);
    QCOMPARE(Cell(table, 232).data().toString(), u"č"_s);
    const QString notations =
        u"č: Broj 232, Binarni zapis 11101000, Kraći zapis E8, Unicode U+010D, UTF-8 C4 8D"_s;
    const QString tip = Cell(table, 232).data(Qt::ToolTipRole).toString();
    const QString names = u"\nmalo slovo c s kvačicom (LATIN SMALL LETTER C WITH CARON)"_s;
#ifdef Q_OS_WIN
    // Followed by the Alt codes of this system's code pages (tests/windows/tst_detailsline).
    QVERIFY2(tip.startsWith(notations + u". Na ovom sustavu ovaj znak "_s), qPrintable(tip));
    QVERIFY2(tip.endsWith(names), qPrintable(tip));
#else
    QCOMPARE(tip, notations + names);
#endif
    // Code 129 has no character in the code page, yet it keeps its cell and says so in its
    // tooltip.
    QVERIFY(Cell(table, 129).data(Qt::ToolTipRole).toString().contains(u"ne definira"_s));
    // Every cell is as wide and as high as every other, and shows its code beneath.
    QTableView* grid = Grid(table);
    const QSize size = grid->visualRect(Cell(table, 32)).size();
    for (int code = 32; code <= 255; ++code)
        QCOMPARE(grid->visualRect(Cell(table, code)).size(), size);
}

void TestForm3::choosingACellFillsTheFields_data()
{
    // The column 'how' selects the action, and only the columns that action needs are filled: key
    // and modifiers for a key, typed for text. A start of -1 means that no cell is current
    // beforehand; otherwise start is made current first.
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("code");

    // Besides plain characters the list holds the two ends of the range, the undefined 129, and
    // 160 and 173, whose characters are a no-break space and a soft hyphen with nothing of their
    // own to see.
    for (const int code : {32, 65, 128, 129, 160, 173, 232, 255})
        QTest::addRow("click %d", code) << u"click"_s << -1 << 0 << 0 << QString() << code;
    QTest::newRow("click 65 where the cell already stands")
        << u"click"_s << 65 << 0 << 0 << QString() << 65;
    QTest::newRow("right click 232") << u"right click"_s << 65 << 0 << 0 << QString() << 232;
    const auto key = [](const char* name, int start, Qt::Key key, Qt::KeyboardModifiers modifiers,
                        int code) {
        QTest::newRow(name) << u"key"_s << start << int(key) << int(modifiers) << QString() << code;
    };
    key("Ctrl+Home from 232 to 32", 232, Qt::Key_Home, Qt::ControlModifier, 32);
    key("Right from 64 to 65", 64, Qt::Key_Right, {}, 65);
    // Code 127 is in the last column of its row (127 % 16 = 15) and 128 in the first column of the
    // next, so Right has to run on across the row's end. The row for 160 checks the same for Left.
    key("Right from 127 at the row's end to 128", 127, Qt::Key_Right, {}, 128);
    key("Right from 128 to undefined 129", 128, Qt::Key_Right, {}, 129);
    key("Left from 160 at the row's start to 159", 160, Qt::Key_Left, {}, 159);
    key("Up from 176 to 160", 176, Qt::Key_Up, {}, 160);
    key("Left from 174 to 173", 174, Qt::Key_Left, {}, 173);
    key("Down from 216 to 232", 216, Qt::Key_Down, {}, 232);
    key("Home from 239 to the row's start 224", 239, Qt::Key_Home, {}, 224);
    key("End from 224 to the row's end 239", 224, Qt::Key_End, {}, 239);
    key("Ctrl+End from 32 to 255", 32, Qt::Key_End, Qt::ControlModifier, 255);
    // Code 248 is in column 8 of the last row. All rows show at once, so a page reaches the first
    // row in the same column: 32 + 8 = 40.
    key("PgUp from 248 to the first row's 40", 248, Qt::Key_PageUp, {}, 40);
    key("PgDn from 40 to the last row's 248", 40, Qt::Key_PageDown, {}, 248);
    const auto typed = [](const char* name, const QString& text, int code) {
        QTest::newRow(name) << u"typed"_s << -1 << 0 << 0 << text << code;
    };
    typed("typed ' '", u" "_s, 32);
    typed("typed 'A'", u"A"_s, 65);
    typed("typed 'a'", u"a"_s, 97);
    typed("typed '€'", u"€"_s, 128);
    typed("typed no-break space", u"\u00A0"_s, 160);
    typed("typed soft hyphen", u"\u00AD"_s, 173);
    typed("typed 'č'", u"č"_s, 232);
    typed("typed '˙'", u"˙"_s, 255);
}

void TestForm3::choosingACellFillsTheFields()
{
    QFETCH(QString, how);
    QFETCH(int, start);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, typed);
    QFETCH(int, code);

    QStringList referenceBoxes;
    const QStringList expected = AsTypedIntoBroj(code, &referenceBoxes);
    // Two empty results would compare equal. This makes sure that the reference window really
    // converted the code.
    QVERIFY(!expected.at(1).isEmpty());

    Form3* table = Open();
    QVERIFY(table);
    QTableView* grid = Grid(table);
    grid->setFocus();
    if (start >= 0)
        table->ShowCode(start);
    // Making a cell current through ShowCode must stay without effect on the main window. The next
    // check proves it, so what fills the fields later is the action under test.
    QCOMPARE(table->CurrentCode(), start);
    QCOMPARE(Fields(form), QStringList(4)); // made current, not chosen
    // The spy and the watcher are created only after the start cell is set, so they count the
    // action alone.
    QSignalSpy chosen(table, &Form3::codeChosen);
    BoxWatcher watcher(form);

    if (how == u"click"_s)
        Click(table, code);
    else if (how == u"right click"_s)
        Click(table, code, Qt::RightButton);
    else if (how == u"key"_s)
        QTest::keyClick(grid, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    else
        Type(grid, typed);

    QCOMPARE(table->CurrentCode(), code);
    // Exactly one signal: a click is a press and a release, and an arrow key both moves and
    // chooses, but the conversions must run once.
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(Fields(form), expected);
    // Choosing a cell must raise the same message boxes as typing its code, no more and no fewer.
    QCOMPARE(watcher.boxes, referenceBoxes);
    QCOMPARE(QApplication::focusWidget(), grid);
    QVERIFY(grid->selectionModel()->isSelected(Cell(table, code)));
}

void TestForm3::typedCharacterOutsideTheCodePageIsRefused_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("Cyrillic 'ж'") << u"ж"_s;
    QTest::newRow("Greek 'α'") << u"α"_s;
    QTest::newRow("emoji") << u"\U0001F600"_s;
    QTest::newRow("'ą' is in, 'ē' is not") << u"ē"_s;
}

void TestForm3::typedCharacterOutsideTheCodePageIsRefused()
{
    QFETCH(QString, typed);

    // A code is entered first so that there is a current cell and four filled fields which a
    // refused character could disturb. With everything empty, 'unchanged' would prove little.
    form->EnterCode(232);
    const QStringList before = Fields(form);
    Form3* table = Open();
    QVERIFY(table);
    QCOMPARE(table->CurrentCode(), 232);
    QSignalSpy refused(table, &Form3::characterRefused);
    QSignalSpy chosen(table, &Form3::codeChosen);
    Type(Grid(table), typed);
    QCOMPARE(refused.size(), 1);
    QCOMPARE(chosen.size(), 0);
    QCOMPARE(table->CurrentCode(), 232);
    QCOMPARE(Fields(form), before);
}

void TestForm3::enterInTheMainWindowMovesTheCurrentCell_data()
{
    // The fields are numbered from 1 as in fieldNames. The test starts on 65, so a 'current' of 65
    // means that the input was rejected, and 'boxes' counts the warnings the conversion itself
    // raises.
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("boxes");

    QTest::newRow("Broj '232'") << 2 << u"232"_s << 232 << 0;
    QTest::newRow("Znak 'č'") << 1 << u"č"_s << 232 << 0;
    QTest::newRow("Binarni zapis '11111111'") << 3 << u"11111111"_s << 255 << 0;
    QTest::newRow("Kraći zapis '20'") << 4 << u"20"_s << 32 << 0;
    QTest::newRow("Broj '129'") << 2 << u"129"_s << 129 << 0;
    QTest::newRow("Broj '300': two range warnings, no change") << 2 << u"300"_s << 65 << 2;
    QTest::newRow("Broj '31': two range warnings, no change") << 2 << u"31"_s << 65 << 2;
    QTest::newRow("Znak 'ж': failure box, no change") << 1 << u"ж"_s << 65 << 0;
    QTest::newRow("Binarni zapis of 32 ones: too big, no change")
        << 3 << QString(32, u'1') << 65 << 1;
    QTest::newRow("empty Broj: no change") << 2 << QString() << 65 << 0;
}

void TestForm3::enterInTheMainWindowMovesTheCurrentCell()
{
    QFETCH(int, field);
    QFETCH(QString, typed);
    QFETCH(int, current);
    QFETCH(int, boxes);

    Form3* table = Open();
    QVERIFY(table);
    // The table is already open here, so this also checks that it follows a code entered in the
    // main window without being opened again.
    form->EnterCode(65);
    QCOMPARE(table->CurrentCode(), 65);
    QSignalSpy chosen(table, &Form3::codeChosen);

    BoxWatcher watcher(form);
    QLineEdit* edit = this->field(field);
    edit->setFocus();
    // The field still holds its notation of 65; typing without clearing would add to it.
    edit->clear();
    if (field == 1 || typed.size() > 16)
        edit->setText(typed); // as pasted: the character field takes one typed character
    else
        Type(edit, typed);
    QTest::keyClick(edit, Qt::Key_Return);
    // The cascade's own boxes, and a failure's box where a character is not in the code page.
    QCOMPARE(watcher.boxes.size(), boxes + (typed == u"ж"_s ? 1 : 0));
    QCOMPARE(table->CurrentCode(), current);
    QCOMPARE(chosen.size(), 0); // the conversions are not run again
}

void TestForm3::openingShowsTheMainWindowsCode_data()
{
    QTest::addColumn<QString>("broj");
    QTest::addColumn<int>("current");
    QTest::newRow("'200'") << u"200"_s << 200;
    QTest::newRow("'32'") << u"32"_s << 32;
    QTest::newRow("'255'") << u"255"_s << 255;
    QTest::newRow("empty: no current cell") << QString() << -1;
    QTest::newRow("'256': no current cell") << u"256"_s << -1;
    QTest::newRow("'12a': no current cell") << u"12a"_s << -1;
}

void TestForm3::openingShowsTheMainWindowsCode()
{
    QFETCH(QString, broj);
    QFETCH(int, current);

    // Only set, not confirmed with Enter, so the other fields stay empty. The table reads the text
    // as it stands: a whole number from 32 to 255 gives a current cell, while '12a' and '256' give
    // none.
    field(2)->setText(broj);
    Form3* table = Open();
    QVERIFY(table);
    QCOMPARE(table->CurrentCode(), current);
    QCOMPARE(field(2)->text(), broj);
    QCOMPARE(field(1)->text(), QString()); // nothing was chosen
    // The details show the current cell, or ask for one.
    auto* names = table->findChild<QLabel*>(u"names"_s);
    QVERIFY(names);
    if (current < 0) {
        QCOMPARE(names->text(), u"Odaberite znak u tablici."_s);
        QVERIFY(VisibleLines(table).isEmpty());
    } else {
        QCOMPARE(VisibleLines(table).value(0), u"Broj: %1"_s.arg(current));
    }
}

void TestForm3::detailsPanel()
{
    Form3* table = Open();
    QVERIFY(table);
    auto* panel = table->findChild<QWidget*>(u"details"_s);
    QVERIFY(panel);
    // Measured before a cell is chosen, so the comparison at the end of the loop covers the step
    // from no cell to the first one as well.
    const QSize size = table->size();
    for (const int code : {232, 32, 129, 255}) {
        Click(table, code);
        // A line for each notation of the code, in order, each whole inside the panel.
        QStringList expected;
        // The expected lines come from the same code table and the same system code pages that the
        // program uses, so the test holds on systems with different code pages. An ampersand is
        // doubled because a button would take a single one as the mark of a shortcut letter.
        for (const CodeTable::Notation& notation : CodeTable::Notations(code, SystemCodePages()))
            expected << QString::fromStdString(notation.label + ": " + notation.text)
                            .replace(u'&', u"&&"_s);
        QCOMPARE(VisibleLines(table), expected);
        for (QPushButton* line : panel->findChildren<QPushButton*>(u"line"_s)) {
            // Buttons that the current code does not need are hidden, and their geometry may be
            // stale.
            if (!line->isVisible())
                continue;
            // Two ways to lose text are checked: a line that sticks out of the panel, and a line
            // inside it that is narrower than its text needs.
            QVERIFY2(panel->rect().contains(line->geometry()), qPrintable(line->text()));
            QVERIFY2(line->sizeHint().width() <= line->width(), qPrintable(line->text()));
            // Screen readers read each line as a button named by its notation and text.
            QAccessibleInterface* read = QAccessible::queryAccessibleInterface(line);
            QCOMPARE(read->role(), QAccessible::Button);
            // The name read aloud is the shown text without the colon, and with the doubled
            // ampersand single again: 'Broj: 232' is read as 'Broj 232'.
            QCOMPARE(read->text(QAccessible::Name),
                     line->text().replace(u": "_s, u" "_s).replace(u"&&"_s, u"&"_s));
        }
        // The window keeps its size whatever the current cell shows.
        QCOMPARE(table->size(), size);
    }
}

void TestForm3::copyCommands_data()
{
    // In the last column the word 'before' stands for nothing copied: it is what the test puts on
    // the clipboard ahead of the command.
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("copied");

    QTest::newRow("232 Ctrl+C") << 232 << u"Ctrl+C"_s << u"č"_s;
    QTest::newRow("232 character") << 232 << u"Kopiraj znak"_s << u"č"_s;
    QTest::newRow("232 decimal") << 232 << u"Kopiraj broj (232)"_s << u"232"_s;
    QTest::newRow("232 binary") << 232 << u"Kopiraj binarni zapis (11101000)"_s << u"11101000"_s;
    QTest::newRow("232 hexadecimal") << 232 << u"Kopiraj kraći zapis (E8)"_s << u"E8"_s;
    QTest::newRow("232 code point") << 232 << u"Kopiraj Unicode (U+010D)"_s << u"U+010D"_s;
    QTest::newRow("32 Ctrl+C: a space") << 32 << u"Ctrl+C"_s << u" "_s;
    QTest::newRow("173 character: the soft hyphen") << 173 << u"Kopiraj znak"_s << u"\u00AD"_s;
    QTest::newRow("129 decimal") << 129 << u"Kopiraj broj (129)"_s << u"129"_s;
    QTest::newRow("129 Ctrl+C: nothing") << 129 << u"Ctrl+C"_s << u"before"_s;
    QTest::newRow("129 character: not offered") << 129 << u"Kopiraj znak"_s << u"before"_s;
    QTest::newRow("129 code point: not offered") << 129 << u"Kopiraj Unicode"_s << u"before"_s;
}

void TestForm3::copyCommands()
{
    QFETCH(int, code);
    QFETCH(QString, command);
    QFETCH(QString, copied);

    Form3* table = Open();
    QVERIFY(table);
    Click(table, code);
    // Set after the click, so the clipboard holds a known text when the command runs. If the text
    // is still there afterwards, the command copied nothing.
    QGuiApplication::clipboard()->setText(u"before"_s);
    QTableView* grid = Grid(table);
    if (command == u"Ctrl+C"_s) {
        QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    } else {
        QTest::keyClick(grid, Qt::Key_F10, Qt::ShiftModifier);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QAction* found = nullptr;
        for (QAction* action : menu->actions()) {
            // The shortcut letter's mark is removed from a copy of the text, so the rows name the
            // commands as the user reads them.
            if (action->text().remove(u'&') == command)
                found = action;
        }
        QVERIFY2(found, qPrintable(command));
        if (found->isEnabled())
            found->trigger();
        // A command is offered exactly when it has something to copy: for 129 the character and
        // the code point are greyed, while the decimal number is not.
        QCOMPARE(found->isEnabled(), copied != u"before"_s);
        menu->close();
    }
    QCOMPARE(QGuiApplication::clipboard()->text(), copied);
    QCOMPARE(table->CurrentCode(), code);
}

void TestForm3::contextMenuOpensAtTheCurrentCell_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Shift+F10") << u"Shift+F10"_s;
    QTest::newRow("Menu key") << u"Menu"_s;
    QTest::newRow("right click") << u"right click"_s;
}

void TestForm3::contextMenuOpensAtTheCurrentCell()
{
    QFETCH(QString, how);

    Form3* table = Open();
    QVERIFY(table);
    QTableView* grid = Grid(table);
    Click(table, 200);
    // Taken to screen coordinates, because that is how a popup's position is given.
    const QPoint centre =
        grid->viewport()->mapToGlobal(grid->visualRect(Cell(table, 200)).center());
    // The right click goes to the window and not to the viewport: Qt makes the context menu
    // request out of a right press while it passes through the window, and a press sent straight
    // to a widget would bring none.
    if (how == u"Shift+F10"_s)
        QTest::keyClick(grid, Qt::Key_F10, Qt::ShiftModifier);
    else if (how == u"Menu"_s) {
        // As the X11 platform turns the Menu key into a menu request to the focus widget.
        QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(), QCursor::pos());
        QApplication::sendEvent(grid, &request);
    } else
        QTest::mouseClick(table->windowHandle(), Qt::RightButton, {},
                          table->windowHandle()->mapFromGlobal(centre));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    // The menu opens on the cell's centre even for the keyboard request, which carries the mouse
    // pointer's position: that position must be ignored, since the pointer can be anywhere.
    QCOMPARE(menu->pos(), centre);
    QCOMPARE(menu->actions().size(), 7); // five copy commands, a separator, collecting
    QCOMPARE(menu->actions().front()->shortcut(), QKeySequence(QKeySequence::Copy));
    menu->close();
    QCOMPARE(table->CurrentCode(), 200);
}

void TestForm3::escapeClosesAndDestroysIt()
{
    // A guarded pointer turns null when the table is destroyed, which is how the test sees its end
    // without touching a dead object.
    QPointer<Form3> table = Open();
    QVERIFY(table);
    Click(table, 65);
    QTest::keyClick(Grid(table), Qt::Key_Escape);
    // Closing a window that deletes itself only posts the deletion. Without carrying it out here
    // the pointer would still be set.
    DeletePosted();
    QVERIFY(!table);
    QCOMPARE(Fields(form).at(1), u"65"_s);
    // Opened again: a new window, on the main window's code.
    QPointer<Form3> again = Open();
    QVERIFY(again);
    // The new table has no memory of the old one: it stands on 65 because the main window's
    // decimal field still holds that.
    QCOMPARE(again->CurrentCode(), 65);
}

void TestForm3::closesWithTheMainWindowAndTheInfoWindowOutlivesBoth()
{
    QPointer<Form3> table = Open();
    QVERIFY(table);
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    QTest::keyClick(form->windowHandle(), Qt::Key_F1);
    // Gives null instead of failing on an empty list when no info window appeared; the next line
    // then reports it.
    QPointer<QWidget> info = Windows(u"Form2"_s).value(0);
    QVERIFY(info);

    // The results are kept in flags, since a check inside the timer's function would return from
    // that function alone and not from the test.
    bool tableClosedWithForm = false;
    bool infoOutlivedForm = false;
    // The close happens inside a running event loop, so that posted deletions are carried out and
    // the program can end by itself when its last window closes.
    QTimer::singleShot(0, form, &QWidget::close);
    // By now the main window and the table must be gone and the info window still open. Closing it
    // closes the last window, which ends the event loop with 0.
    QTimer::singleShot(100, qApp, [&] {
        tableClosedWithForm = !form && !table;
        infoOutlivedForm = info && info->isVisible();
        if (info)
            info->close();
    });
    // If a window is left open, the loop would never end. This stops it with 1, which the next
    // check reports as a failure instead of hanging the run.
    QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(1); });
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(tableClosedWithForm);
    QVERIFY(infoOutlivedForm);
}

void TestForm3::screenReadersSeeATable_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("rowHeader");
    QTest::addColumn<QString>("columnHeader");

    // The rows cover the forms a name takes: the character, its code and its name; a spoken name
    // for characters with nothing to see; a control character; and a code that is undefined.
    QTest::newRow("232 'č'") << 232 << u"č, 232, malo slovo c s kvačicom"_s << u"E_"_s << u"_8"_s;
    QTest::newRow("32 space") << 32 << u"razmak, 32"_s << u"2_"_s << u"_0"_s;
    QTest::newRow("160 no-break space") << 160 << u"tvrdi razmak, 160"_s << u"A_"_s << u"_0"_s;
    QTest::newRow("173 soft hyphen") << 173 << u"meka crtica, 173"_s << u"A_"_s << u"_D"_s;
    QTest::newRow("127 DEL") << 127 << u"kontrolni znak, 127, znak za brisanje"_s << u"7_"_s
                             << u"_F"_s;
    QTest::newRow("129 undefined") << 129 << u"nedefiniran, 129"_s << u"8_"_s << u"_1"_s;
    QTest::newRow("255 dot above") << 255 << u"˙, 255, točka iznad"_s << u"F_"_s << u"_F"_s;
}

void TestForm3::screenReadersSeeATable()
{
    QFETCH(int, code);
    QFETCH(QString, name);
    QFETCH(QString, rowHeader);
    QFETCH(QString, columnHeader);

    Form3* table = Open();
    QVERIFY(table);
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(table);
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), u"Tablica znakova"_s);

    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(Grid(table));
    // Orca reads the whole row of a table at each change of row: on AT-SPI the grid is a
    // layered pane with the table interface (ReadCellByCell).
#if QT_CONFIG(accessibility_atspi_bridge)
    QCOMPARE(grid->role(), QAccessible::LayeredPane);
#else
    QCOMPARE(grid->role(), QAccessible::Table);
#endif
    QAccessibleTableInterface* cells = grid->tableInterface();
    QVERIFY(cells);
    QCOMPARE(cells->rowCount(), 14);
    QCOMPARE(cells->columnCount(), 16);
    QAccessibleInterface* cell = cells->cellAt((code - 32) / 16, code % 16);
    QVERIFY(cell);
    QCOMPARE(cell->role(), QAccessible::Cell);
    QCOMPARE(cell->text(QAccessible::Name), name);
    // The description is the details line without the character and the code, which the name
    // says: the tooltip's first line ends with it.
    QCOMPARE(cell->text(QAccessible::Description),
             Cell(table, code).data(Qt::AccessibleDescriptionRole).toString());
    // Only the tooltip's first line is compared. For 232 that line runs 'č: Broj 232, Binarni
    // zapis 11101000, ...', so the description has to start at the binary notation.
    const QString details = Cell(table, code).data(Qt::ToolTipRole).toString().section(u'\n', 0, 0);
    QVERIFY(details.endsWith(u", "_s + cell->text(QAccessible::Description)));
    QVERIFY(!cell->text(QAccessible::Description).contains(u"Broj"_s));
    QAccessibleTableCellInterface* place = cell->tableCellInterface();
    QVERIFY(place);
    // Qt 6.4's own table cells (where the grid is Qt's table) make a new header interface at
    // each request and keep none of them: the test hands each to the cache and deletes it
    // there. The grid read cell by cell makes a deleted one anew.
    const auto names = [](const QList<QAccessibleInterface*>& headers) {
        QStringList names;
        for (QAccessibleInterface* header : headers) {
            // The text is copied out before the interface is deleted, as it cannot be asked
            // afterwards.
            names << header->text(QAccessible::Name);
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(header));
        }
        return names;
    };
    QCOMPARE(names(place->rowHeaderCells()), QStringList{rowHeader});
    QCOMPARE(names(place->columnHeaderCells()), QStringList{columnHeader});

    Click(table, code);
    // The same interface that was fetched before the click is asked again, so its state must be
    // worked out at each request and not kept from its creation.
    QVERIFY(cell->state().selected);
    QVERIFY(cell->state().focused);
}

void TestForm3::screenReadersAreToldOfTheCurrentCell()
{
    Form3* table = Open();
    QVERIFY(table);
    QTableView* grid = Grid(table);
    // Waits until the grid has the focus, so that the events of opening the table are over before
    // the list is cleared.
    QTRY_COMPARE(QApplication::focusWidget(), grid);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(grid);
    accessibleEvents.clear();
    // Qt sends screen readers' events only where a bridge to them is active (AT-SPI on X11;
    // the offscreen platform has none): there the events are recorded.
    if (!QAccessible::isActive())
        QSKIP("no accessibility bridge on this platform; e2e_orca hears the cells");
    QAccessible::installUpdateHandler(RecordAccessibleEvent);
    // Takes the handler away on each way out of the test, a failed check included; otherwise later
    // tests would go on filling the list.
    const auto restore = qScopeGuard([] { QAccessible::installUpdateHandler(nullptr); });
    Click(table, 232);
    QTest::keyClick(grid, Qt::Key_Right);
    Type(grid, u"A"_s);
    QStringList focused;
    for (const auto& [type, child] : accessibleEvents) {
        // Focus events for the grid itself have a negative child and are passed over. For the
        // others the child number is turned back into the cell, to compare the name that is read
        // aloud.
        if (type == QAccessible::Focus && child >= 0)
            focused << accessible->child(child)->text(QAccessible::Name);
    }
    // One event for each step: the click on 232, Right to 233 and the typed 'A' on 65. A cell
    // announced twice or an intermediate cell would lengthen the list.
    QCOMPARE(focused,
             (QStringList{u"č, 232, malo slovo c s kvačicom"_s, u"é, 233, malo slovo e s akutom"_s,
                          u"A, 65, veliko slovo A"_s}));
}

void TestForm3::textsKeepTheirContrast_data()
{
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<QString>("part");
    // In the last scheme the text does not read on the current cell's tint: its ink switches.
    for (const QString& scheme :
         {u"dark"_s, u"light"_s, u"high contrast"_s, u"grey text, navy highlight"_s}) {
        // Each of the four schemes is combined with each of the ten parts, so a failing row names
        // both: 40 rows in all.
        for (const QString& part :
             {u"character 'A'"_s, u"code under 'A'"_s, u"mark SP"_s, u"mark NBSP"_s,
              u"code under undefined 129"_s, u"current cell's character 'č'"_s,
              u"current cell's code"_s, u"row header"_s, u"column header"_s, u"details line"_s})
            QTest::addRow("%s, %s", qPrintable(scheme), qPrintable(part)) << scheme << part;
    }
}

void TestForm3::textsKeepTheirContrast()
{
    QFETCH(QString, scheme);
    QFETCH(QString, part);

    // Set before the table is opened, so the table is built under the scheme. cleanup restores the
    // palette.
    QApplication::setPalette(Scheme(scheme));
    Form3* table = Open();
    QVERIFY(table);
    Click(table, 232);
    QTableView* grid = Grid(table);
    grid->clearFocus(); // no focus frame over the cell
    // The character and the code share a cell, so each is cut out on its own. In a cell 40 high,
    // upper takes rows 3 to 23 and lower rows 26 to 36; the 3 pixels left out on each side keep
    // the grid lines from being taken for ink.
    const auto upper = [&](int code) {
        const QRect cell = grid->visualRect(Cell(table, code));
        return grid->viewport()->grab(cell.adjusted(3, 3, -3, -cell.height() * 2 / 5)).toImage();
    };
    const auto lower = [&](int code) {
        const QRect cell = grid->visualRect(Cell(table, code));
        return grid->viewport()->grab(cell.adjusted(3, cell.height() * 2 / 3, -3, -3)).toImage();
    };
    QImage drawn;
    if (part == u"character 'A'"_s)
        drawn = upper(65);
    else if (part == u"code under 'A'"_s)
        drawn = lower(65);
    else if (part == u"mark SP"_s)
        drawn = upper(32);
    else if (part == u"mark NBSP"_s)
        drawn = upper(160);
    else if (part == u"code under undefined 129"_s)
        drawn = lower(129);
    else if (part == u"current cell's character 'č'"_s)
        drawn = upper(232);
    else if (part == u"current cell's code"_s)
        drawn = lower(232);
    else if (part.endsWith(u"header"_s)) {
        QHeaderView* header =
            part.startsWith(u"row"_s) ? grid->verticalHeader() : grid->horizontalHeader();
        // Section 3 stands for the whole header. It is away from row E_ and column _8 of the
        // clicked 232, so it is drawn without the highlight.
        const int start = header->sectionViewportPosition(3), size = header->sectionSize(3);
        const QRect section = header->orientation() == Qt::Horizontal
                                  ? QRect(start, 0, size, header->height())
                                  : QRect(0, start, header->width(), size);
        // The trim of 2 pixels keeps the section's border out, which could otherwise count as ink.
        drawn = header->viewport()->grab(section.adjusted(2, 2, -2, -2)).toImage();
    } else {
        drawn = table->findChild<QPushButton*>(u"line"_s)->grab().toImage();
    }
    QColor ink, ground;
    // The strongest pixel is judged, since antialiased edges mix ink with ground and would make
    // thin strokes look paler than their colour.
    const double contrast = InkContrast(drawn, &ink, &ground);
    QVERIFY2(contrast >= 4.5, qPrintable(u"%1 on %2: %3 : 1"_s.arg(
                                  ink.name(), ground.name(), QString::number(contrast, 'f', 2))));
}

void TestForm3::cellsDrawUnclipped()
{
    // Run at QT_SCALE_FACTOR 1, 1.25, 1.5 and 2: what a cell draws stays inside it, clear of
    // its edges, drawn at the screen's own density.
    Form3* table = Open();
    QVERIFY(table);
    QTableView* grid = Grid(table);
    grid->clearFocus();
    QStringList touching;
    for (int code = 32; code <= 255; ++code) {
        const QRect cell = grid->visualRect(Cell(table, code));
        const QImage drawn = grid->viewport()->grab(cell).toImage();
        // The grabbed image is in device pixels: at a scale of 1.5 it is one and a half times as
        // wide as the cell's rectangle. The loops below therefore go by the image's own size.
        QCOMPARE(drawn.devicePixelRatio(), qApp->devicePixelRatio());
        const QColor ground = Ground(drawn);
        const int right = drawn.width() - 1, bottom = drawn.height() - 1;
        // The ring of pixels one device pixel in from the cell's edge, where antialiasing
        // of the grid line stops.
        bool inked = false;
        // Row 0 and the last row are left out, and the columns likewise, because grid lines run
        // there. A contrast up to 1.5 still passes as a trace of antialiasing.
        for (int x = 1; x < right; ++x)
            inked |= Contrast(drawn.pixelColor(x, 1), ground) > 1.5 ||
                     Contrast(drawn.pixelColor(x, bottom - 1), ground) > 1.5;
        for (int y = 1; y < bottom; ++y)
            inked |= Contrast(drawn.pixelColor(1, y), ground) > 1.5 ||
                     Contrast(drawn.pixelColor(right - 1, y), ground) > 1.5;
        if (inked)
            touching << QString::number(code);
    }
    // Offending codes are gathered first, so one failure lists them all and not just the first.
    QVERIFY2(touching.isEmpty(), qPrintable(u"drawn up to the edge: "_s + touching.join(u", "_s)));
}

void TestForm3::placedAgainAfterAResizeUntilTheUserMovesIt()
{
    Form3* table = Open();
    QVERIFY(table);
    auto* copy = table->findChild<QPushButton*>(u"copyCollected"_s);
    const auto grow = [&] {
        // Stands for any late change of size: a taller button makes the layout ask for 20 more,
        // and the fixed window follows. The layout works through posted events, so the new height
        // is waited for.
        const QSize before = table->size();
        copy->setMinimumHeight(copy->height() + 20);
        QTRY_COMPARE(table->height(), before.height() + 20);
    };
    // Level with the main window, moved up only as far as the work area needs.
    const auto levelTop = [&] {
        // Worked out anew at each call, because the main window moves and the table grows in
        // between.
        return std::min(form->frameGeometry().top(), form->screen()->availableGeometry().bottom() +
                                                         1 - table->frameGeometry().height());
    };
    // The main window moves; the table stays until it changes size (its fonts settled late),
    // and is then placed beside the main window again.
    const int before = table->frameGeometry().top();
    form->move(form->pos() + QPoint(0, -40));
    // Moving the main window alone must not drag the table along. Only the change of size that
    // follows places it again.
    QCOMPARE(table->frameGeometry().top(), before);
    grow();
    QTRY_COMPARE(table->frameGeometry().topLeft(),
                 QPoint(form->frameGeometry().right() + 1, levelTop()));

    // Moved by the user, it stays where the user put it.
    const QPoint moved = table->pos() + QPoint(30, 50);
    table->move(moved);
    form->move(form->pos() + QPoint(0, 40));
    grow();
    // That something does not happen cannot be waited for, so a late placement gets 20
    // milliseconds to show itself before the position is compared.
    QTest::qWait(20);
    QCOMPARE(table->pos(), moved);
}

void TestForm3::oneCellIsSelectedAtATime_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("current");
    // From 65, clicked (chosen, selected and current).
    QTest::newRow("click 232") << u"click 232"_s << 232;
    QTest::newRow("Ctrl+click 232") << u"Ctrl+click 232"_s << 232;
    QTest::newRow("Shift+click 232") << u"Shift+click 232"_s << 232;
    // Ctrl+click and Ctrl+Space would take the current cell out of the selection in a view that
    // allows several, and Ctrl+A would select the whole grid. The single selected cell must
    // survive all of them.
    QTest::newRow("Ctrl+click 65, the current cell") << u"Ctrl+click 65"_s << 65;
    QTest::newRow("Shift+Right") << u"Shift+Right"_s << 66;
    QTest::newRow("Ctrl+Right") << u"Ctrl+Right"_s << 66;
    QTest::newRow("Ctrl+Space") << u"Ctrl+Space"_s << 65;
    QTest::newRow("Ctrl+A") << u"Ctrl+A"_s << 65;
    QTest::newRow("typed 'č'") << u"typed"_s << 232;
    QTest::newRow("232 shown by the main window") << u"shown"_s << 232;
}

void TestForm3::oneCellIsSelectedAtATime()
{
    QFETCH(QString, action);
    QFETCH(int, current);

    Form3* table = Open();
    QVERIFY(table);
    QTableView* grid = Grid(table);
    Click(table, 65);
    // Both points are in the viewport's coordinates, which is where the clicks below are sent.
    const QPoint at232 = grid->visualRect(Cell(table, 232)).center();
    const QPoint at65 = grid->visualRect(Cell(table, 65)).center();
    if (action == u"click 232"_s)
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at232);
    else if (action == u"Ctrl+click 232"_s)
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier, at232);
    else if (action == u"Shift+click 232"_s)
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ShiftModifier, at232);
    else if (action == u"Ctrl+click 65"_s)
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier, at65);
    else if (action == u"Shift+Right"_s)
        QTest::keyClick(grid, Qt::Key_Right, Qt::ShiftModifier);
    else if (action == u"Ctrl+Right"_s)
        QTest::keyClick(grid, Qt::Key_Right, Qt::ControlModifier);
    else if (action == u"Ctrl+Space"_s)
        QTest::keyClick(grid, Qt::Key_Space, Qt::ControlModifier);
    else if (action == u"Ctrl+A"_s)
        QTest::keyClick(grid, Qt::Key_A, Qt::ControlModifier);
    else if (action == u"typed"_s)
        Type(grid, u"č"_s);
    else
        form->EnterCode(232);
    QCOMPARE(table->CurrentCode(), current);
    // Compares the whole selection with the one current cell, so an empty selection, an extra cell
    // and a selection left behind on 65 all fail.
    QCOMPARE(grid->selectionModel()->selectedIndexes(), QModelIndexList{Cell(table, current)});
}

void TestForm3::tabLeavesTheCurrentCell()
{
    Form3* table = Open();
    QVERIFY(table);
    QTableView* grid = Grid(table);
    Click(table, 65);
    QSignalSpy chosen(table, &Form3::codeChosen);
    // A Qt table view by default moves its current cell with Tab and Shift+Tab. Here both belong
    // to the focus, so neither may change the cell or choose one. Backtab is sent with Shift, as
    // keyboards deliver it.
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
        QTest::keyClick(grid, key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        QCOMPARE(table->CurrentCode(), 65);
    }
    QCOMPARE(chosen.size(), 0);
    QCOMPARE(Fields(form).at(1), u"65"_s);
}

void TestForm3::tabStopsAtEveryPartThatTakesKeys_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("stops");

    // From the grid round to it, the details' lines as one stop: the notes are a stop only
    // where they hold links, and nothing else of the details panel is.
    const QStringList around{u"collected"_s, u"copyCollected"_s, u"search"_s, u"grid"_s};
    QTest::newRow("no current cell") << -1 << QStringList{u"grid"_s} + around;
    QTest::newRow("'!': no notes") << 33 << QStringList{u"grid"_s, u"line"_s} + around;
    QTest::newRow("'č': notes without links") << 232 << QStringList{u"grid"_s, u"line"_s} + around;
    QTest::newRow("space: a link to NBSP")
        << 32 << QStringList{u"grid"_s, u"line"_s, u"notes"_s} + around;
}

void TestForm3::tabStopsAtEveryPartThatTakesKeys()
{
    QFETCH(int, code);
    QFETCH(QStringList, stops);

    Form3* table = Open();
    QVERIFY(table);
    QTableView* grid = Grid(table);
    if (code >= 0)
        Click(table, code);
    // With a code of -1 nothing was clicked, so the focus is set here for all rows alike and the
    // round starts from the grid.
    grid->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), grid);
    QStringList visited{grid->objectName()};
    // Runs until the focus is back on the grid. While only the grid has been visited, being on it
    // does not end the loop, or it would stop before the first Tab. The limit of 40 ends the test
    // should the focus never return.
    for (int i = 0; i < 40 && (visited.size() == 1 || QApplication::focusWidget() != grid); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        const QString name = QApplication::focusWidget()->objectName();
        // Neighbouring stops with the same name are entered once, so 'line' appears once in the
        // list however many of those buttons take a Tab.
        if (name != visited.last())
            visited << name;
    }
    QCOMPARE(visited, stops);
}

void TestForm3::choosingTheCurrentCellAgainRefillsTheFields_data()
{
    // The text is read from both ends: its beginning tells how the cell becomes current, its end
    // how it is chosen again. 'Right, click' from 64 moves to 65 with the key and then clicks 65.
    // Capitals count: 'typed a' is a first step, 'typed A' is not.
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("code");

    QTest::newRow("'A' typed again on 65") << u"typed A"_s << 65 << 65;
    QTest::newRow("'A' typed on 65 shown by the main window") << u"shown, typed A"_s << 65 << 65;
    QTest::newRow("65 clicked again") << u"click"_s << 65 << 65;
    QTest::newRow("Right from 64, then 65 clicked") << u"Right, click"_s << 64 << 65;
    QTest::newRow("'a' typed, then 97 clicked") << u"typed a, click"_s << 65 << 97;
}

void TestForm3::choosingTheCurrentCellAgainRefillsTheFields()
{
    QFETCH(QString, how);
    QFETCH(int, start);
    QFETCH(int, code);

    QStringList boxes;
    // Worked out before the table opens, for the code on which the row ends and not the one it
    // starts from.
    const QStringList expected = AsTypedIntoBroj(code, &boxes);
    Form3* table = Open();
    QVERIFY(table);
    QTableView* grid = Grid(table);
    if (how.startsWith(u"shown"_s))
        form->EnterCode(start);
    else
        Click(table, start);
    if (how.startsWith(u"Right"_s))
        QTest::keyClick(grid, Qt::Key_Right);
    else if (how.startsWith(u"typed a"_s))
        Type(grid, u"a"_s);
    QCOMPARE(table->CurrentCode(), code);
    // The user edits a field; the cell chosen again fills all four once more.
    field(2)->setText(u"7"_s);
    field(1)->clear();
    QSignalSpy chosen(table, &Form3::codeChosen);
    if (how.endsWith(u"click"_s))
        Click(table, code);
    else
        Type(grid, u"A"_s);
    // The cell is already current, so the view reports no change of current cell. Choosing must
    // not depend on such a change, or the edited fields would stay as the user left them.
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(table->CurrentCode(), code);
    QCOMPARE(Fields(form), expected);
}

void TestForm3::keysChooseTheCellOfWhatTheyType_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("code"); // -1: refused with a beep

    QTest::newRow("A") << int(Qt::Key_A) << int(Qt::NoModifier) << u"a"_s << 97;
    QTest::newRow("Shift+A types the capital")
        << int(Qt::Key_A) << int(Qt::ShiftModifier) << u"A"_s << 65;
    QTest::newRow("Shift+5 types '%'")
        << int(Qt::Key_Percent) << int(Qt::ShiftModifier) << u"%"_s << 37;
    // Ctrl with Alt counts as typing because some keyboards report AltGr so.
    // keysThatTypeNothingChooseNothing holds the other side: Ctrl alone with a printable text is a
    // command.
    QTest::newRow("AltGr as Ctrl+Alt types '@'")
        << int(Qt::Key_V) << int(Qt::ControlModifier | Qt::AltModifier) << u"@"_s << 64;
    // Some platforms type format characters with Ctrl+Shift; the grid reads them as the fields
    // do.
    QTest::newRow("Ctrl+Shift soft hyphen U+00AD (173)")
        << int(Qt::Key_unknown) << int(Qt::ControlModifier | Qt::ShiftModifier) << u"\u00AD"_s
        << 173;
    QTest::newRow("Ctrl+Shift zero-width joiner U+200D: not in the code page")
        << int(Qt::Key_unknown) << int(Qt::ControlModifier | Qt::ShiftModifier) << u"\u200D"_s
        << -1;
}

void TestForm3::keysChooseTheCellOfWhatTheyType()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(int, code);

    Form3* table = Open();
    QVERIFY(table);
    Click(table, 232);
    QSignalSpy chosen(table, &Form3::codeChosen);
    QSignalSpy refused(table, &Form3::characterRefused);
    // The key, the text and the modifiers are given separately, because a platform's event may
    // pair them in ways that a plain key click would not produce.
    QTest::sendKeyEvent(QTest::Click, Grid(table), Qt::Key(key), text,
                        Qt::KeyboardModifiers(modifiers));
    QCOMPARE(table->CurrentCode(), code < 0 ? 232 : code);
    QCOMPARE(chosen.size(), code < 0 ? 0 : 1);
    // Each event ends in exactly one of two ways, a choice or a refusal. After a refusal the cell
    // clicked before, 232, stays current.
    QCOMPARE(refused.size(), code < 0 ? 1 : 0);
    if (code >= 0)
        QCOMPARE(Fields(form).at(1), QString::number(code));
}

void TestForm3::keysThatTypeNothingChooseNothing_data()
{
    // Each text would be a trap if the text alone counted: \x7f is code 127, which has a cell of
    // its own, '5' is code 53, and the control characters below 32 would be refused with a beep.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");

    // The texts are those that X11 attaches.
    QTest::newRow("Delete with the text \\x7f")
        << int(Qt::Key_Delete) << int(Qt::NoModifier) << u"\x7f"_s;
    QTest::newRow("F10 alone") << int(Qt::Key_F10) << int(Qt::NoModifier) << QString();
    // Ctrl+'.' carries an ordinary full stop, code 46, as its text, so the modifier has to be
    // looked at before the character.
    QTest::newRow("Ctrl+'.'") << int(Qt::Key_Period) << int(Qt::ControlModifier) << u"."_s;
    QTest::newRow("Ctrl+'5'") << int(Qt::Key_5) << int(Qt::ControlModifier) << u"5"_s;
    QTest::newRow("Ctrl+Shift+'%'")
        << int(Qt::Key_Percent) << int(Qt::ControlModifier | Qt::ShiftModifier) << u"%"_s;
    QTest::newRow("Ctrl+X") << int(Qt::Key_X) << int(Qt::ControlModifier) << u"\x18"_s;
    QTest::newRow("U+001F") << int(Qt::Key_unknown) << int(Qt::NoModifier) << u"\x1f"_s;
}

void TestForm3::keysThatTypeNothingChooseNothing()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);

    Form3* table = Open();
    QVERIFY(table);
    Click(table, 232);
    QSignalSpy chosen(table, &Form3::codeChosen);
    QSignalSpy refused(table, &Form3::characterRefused);
    QTest::sendKeyEvent(QTest::Click, Grid(table), Qt::Key(key), text,
                        Qt::KeyboardModifiers(modifiers));
    QCOMPARE(table->CurrentCode(), 232);
    QCOMPARE(chosen.size(), 0);
    // Silence is required as well: a key that types nothing is neither a choice nor a refused
    // character. F10 without Shift must not open the menu either.
    QCOMPARE(refused.size(), 0);
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
    QCOMPARE(Fields(form).at(1), u"232"_s);
}

void TestForm3::composedCharactersChooseTheirCellOrBeep_data()
{
    // The test starts on 65, so a 'current' of 65 means that nothing in the committed text had a
    // cell. 'beeps' is the number of refusals.
    QTest::addColumn<QString>("commit");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("beeps");

    QTest::newRow("'č' from a dead key") << u"č"_s << 232 << 0;
    QTest::newRow("'ž' then 'Ω': the last the code page has, and a beep") << u"žΩ"_s << 158 << 1;
    QTest::newRow("'ж': a beep") << u"ж"_s << 65 << 1;
    QTest::newRow("emoji: a beep") << u"\U0001F600"_s << 65 << 1;
}

void TestForm3::composedCharactersChooseTheirCellOrBeep()
{
    QFETCH(QString, commit);
    QFETCH(int, current);
    QFETCH(int, beeps);

    QStringList boxes;
    // For refused texts this is the reference for 65, which the first click chose, so the same
    // comparison shows that the fields were left alone.
    const QStringList expected = AsTypedIntoBroj(current, &boxes);
    Form3* table = Open();
    QVERIFY(table);
    Click(table, 65);
    QSignalSpy chosen(table, &Form3::codeChosen);
    QSignalSpy refused(table, &Form3::characterRefused);
    // Dead keys and input methods deliver finished text in such an event and not as a key press,
    // so the grid has to accept it separately. One event may hold several characters.
    QInputMethodEvent event;
    event.setCommitString(commit);
    QApplication::sendEvent(Grid(table), &event);
    QCOMPARE(table->CurrentCode(), current);
    // For 'žΩ' the choice of 158 and the refusal of 'Ω' each count once.
    QCOMPARE(chosen.size(), current == 65 ? 0 : 1);
    QCOMPARE(refused.size(), beeps);
    QCOMPARE(Fields(form), expected);
}

void TestForm3::firstArrowKeyAfterTheFocusReturnsFillsTheFields_data()
{
    QTest::addColumn<QString>("broj");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("code");

    QTest::newRow("main window on 65: Right to 66") << u"65"_s << int(Qt::Key_Right) << 66;
    QTest::newRow("main window on 129: Up to 113") << u"129"_s << int(Qt::Key_Up) << 113;
    // No cell is current until a key chooses one: the first.
    QTest::newRow("main window empty: Right to 32") << QString() << int(Qt::Key_Right) << 32;
    QTest::newRow("main window empty: Down to 32") << QString() << int(Qt::Key_Down) << 32;
}

void TestForm3::firstArrowKeyAfterTheFocusReturnsFillsTheFields()
{
    QFETCH(QString, broj);
    QFETCH(int, key);
    QFETCH(int, code);

    QStringList boxes;
    const QStringList expected = AsTypedIntoBroj(code, &boxes);
    field(2)->setText(broj);
    // Enter converts the number, so the main window and the table agree before the focus starts to
    // move. With an empty field nothing is converted, and the table opens without a current cell.
    QTest::keyClick(field(2), Qt::Key_Return);
    // Kept to show that the focus going away and coming back leaves the fields as they are.
    const QStringList shown = Fields(form);
    Form3* table = Open();
    QVERIFY(table);
    QTableView* grid = Grid(table);
    // The focus goes to the main window and back to the table, which chooses nothing.
    QSignalSpy chosen(table, &Form3::codeChosen);
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    table->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(table));
    QTRY_COMPARE(QApplication::focusWidget(), grid);
    QCOMPARE(table->CurrentCode(), broj.isEmpty() ? -1 : broj.toInt());
    QCOMPARE(chosen.size(), 0);
    QCOMPARE(Fields(form), shown);
    QTest::keyClick(grid, Qt::Key(key));
    // The first key must act at once. On 65 it moves to 66 and chooses it; a key spent on merely
    // regaining the cell would leave the count at 0.
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(table->CurrentCode(), code);
    QCOMPARE(Fields(form), expected);
}

void TestForm3::windowFace()
{
    // The headers, the details and the fields in the fields' face, regular, at the desktop's
    // 9 points where the screen has room.
    Form3* table = Open();
    QVERIFY(table);
    QTableView* grid = Grid(table);
    for (QWidget* widget : {static_cast<QWidget*>(table->findChild<QLabel*>(u"names"_s)),
                            static_cast<QWidget*>(table->findChild<QPushButton*>(u"line"_s)),
                            static_cast<QWidget*>(table->findChild<QLineEdit*>(u"search"_s)),
                            static_cast<QWidget*>(grid->horizontalHeader()),
                            static_cast<QWidget*>(grid->verticalHeader())}) {
        // A lookup by name gives null when the object is missing; this reports it before the font
        // is read.
        QVERIFY(widget);
        const QFontInfo face(widget->font());
        // The family and weight are read from the face really used, not from the one asked for, so
        // an unnoticed substitute fails. The size below is the requested one, in points.
        QCOMPARE(face.family(), FaceDrawing(u"Verdana"_s, QFontDatabase::hasFamily(u"Verdana"_s)));
        QCOMPARE(widget->font().pointSizeF(), 9.0);
        QCOMPARE(face.weight(), int(QFont::Normal));
        QVERIFY(!face.italic());
    }
}

void TestForm3::gridIsNamedForScreenReaders()
{
    Form3* table = Open();
    QVERIFY(table);
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(Grid(table));
    QCOMPARE(grid->text(QAccessible::Name), u"Znakovi kodne stranice Windows-1250"_s);
    // What Orca says of a table's size it does not say of a layered pane.
    QCOMPARE(grid->text(QAccessible::Description), u"14 redaka po 16 znakova"_s);
}

void TestForm3::headersMeasureAsQtDoes()
{
    // The headers measure their widest label alone: at every size of the table they are as
    // large as Qt's own headers, which measure every section, would make them.
    Form3* table = Open();
    QVERIFY(table);
    QTableView* grid = Grid(table);
    for (int size = 0; size < table->Sizes(); ++size) {
        table->SetSize(size);
        for (QHeaderView* header : {grid->horizontalHeader(), grid->verticalHeader()}) {
            // A plain Qt header with the same model and font serves as the measure. It is polished
            // first, so that the style has had its say before the size is asked.
            QHeaderView qts(header->orientation());
            qts.setModel(grid->model());
            qts.setFont(header->font());
            qts.ensurePolished();
            QVERIFY2(header->sizeHint() == qts.sizeHint(),
                     qPrintable(
                         u"size %1, %2 header: %3 x %4, Qt's %5 x %6"_s.arg(size)
                             .arg(header->orientation() == Qt::Horizontal ? u"column"_s : u"row"_s)
                             .arg(header->sizeHint().width())
                             .arg(header->sizeHint().height())
                             .arg(qts.sizeHint().width())
                             .arg(qts.sizeHint().height())));
        }
    }
}

void TestForm3::sizesDoNotDependOnTheSizeBefore()
{
    // The placement lays the table out at several sizes before it shows it: at each size the
    // table is as large as a new table laid out at that size alone, whatever size it had.
    Form3 table;
    // The tables here are laid out but never shown, so only the layout's own result is compared,
    // without a window system in between.
    for (int size = 0; size < table.Sizes(); ++size) {
        Form3 alone;
        alone.SetSize(size);
        const QSize expected = alone.sizeHint();
        // Every pair is tried, including a size followed by itself: with three sizes that makes
        // nine. A font, margin or cached measure left over from the size before would show as a
        // difference.
        for (int before = 0; before < table.Sizes(); ++before) {
            table.SetSize(before);
            table.SetSize(size);
            QVERIFY2(table.sizeHint() == expected,
                     qPrintable(u"size %1 after %2: %3 × %4, alone %5 × %6"_s.arg(size)
                                    .arg(before)
                                    .arg(table.sizeHint().width())
                                    .arg(table.sizeHint().height())
                                    .arg(expected.width())
                                    .arg(expected.height())));
        }
    }
}

void TestForm3::headersStayFixed()
{
    // Neither a drag on a section's edge nor a click on a section changes the grid.
    Form3* table = Open();
    QVERIFY(table);
    QTableView* grid = Grid(table);
    Click(table, 232);
    const QSize size = table->size();
    for (QHeaderView* header : {grid->horizontalHeader(), grid->verticalHeader()}) {
        const int before = header->sectionSize(1);
        const bool across = header->orientation() == Qt::Horizontal;
        // One pixel before section 2 starts is the last pixel of section 1, where a resizable
        // header would let the user take hold of the border. With sections 30 wide that is 60 - 1
        // = 59.
        const int edge = header->sectionViewportPosition(2) - 1;
        const QPoint from =
            across ? QPoint(edge, header->height() / 2) : QPoint(header->width() / 2, edge);
        const QPoint to = from + (across ? QPoint(25, 0) : QPoint(0, 25));
        QWidget* viewport = header->viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, from);
        // Built by hand so that it carries the held left button; without it the header would see a
        // mere hover and the drag would prove nothing.
        QMouseEvent drag(QEvent::MouseMove, to, viewport->mapToGlobal(to), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &drag);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
        QCOMPARE(header->sectionSize(1), before);
        // A press on a section neither selects its row or column nor looks pressed.
        const int middle = header->sectionViewportPosition(5) + header->sectionSize(5) / 2;
        const QPoint section =
            across ? QPoint(middle, header->height() / 2) : QPoint(header->width() / 2, middle);
        // The second picture is taken between press and release, the only time at which a pressed
        // look would show.
        const QImage unpressed = viewport->grab().toImage();
        QTest::mousePress(viewport, Qt::LeftButton, {}, section);
        const QImage pressed = viewport->grab().toImage();
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, section);
        QVERIFY2(pressed == unpressed, across ? "column header" : "row header");
        QCOMPARE(table->CurrentCode(), 232);
        // In a Qt table a click on a header normally selects the whole row or column. Here the one
        // selected cell has to remain.
        QCOMPARE(grid->selectionModel()->selectedIndexes(), QModelIndexList{Cell(table, 232)});
    }
    QCOMPARE(table->size(), size);
}

void TestForm3::headersHighlightTheCurrentRowAndColumn()
{
    Form3* table = Open();
    QVERIFY(table);
    QTableView* grid = Grid(table);
    const auto section = [](QHeaderView* header, int index) {
        const int start = header->sectionViewportPosition(index), size = header->sectionSize(index);
        return header->viewport()
            ->grab(header->orientation() == Qt::Horizontal ? QRect(start, 0, size, header->height())
                                                           : QRect(0, start, header->width(), size))
            .toImage();
    };
    // 232 is in row E_ (12) and column _8; 33 in row 2_ (0) and column _1.
    Click(table, 33);
    // Pictures taken while 33 is current serve as the plain look of row E_ and column _8. They are
    // compared with those taken after 232 becomes current.
    const QImage row = section(grid->verticalHeader(), 12);
    const QImage column = section(grid->horizontalHeader(), 8);
    const QImage otherRow = section(grid->verticalHeader(), 5);
    Click(table, 232);
    QVERIFY2(section(grid->verticalHeader(), 12) != row, "row E_ looks as before");
    QVERIFY2(section(grid->horizontalHeader(), 8) != column, "column _8 looks as before");
    // Row 5 holds codes 112 to 127 and neither cell, so it must not change: the highlight belongs
    // to the current row and is not a repaint of the whole header.
    QCOMPARE(section(grid->verticalHeader(), 5), otherRow);
}

void TestForm3::detailsLineShowsItsWholeText()
{
    // The names and the notes wrap at spaces within their labels and show every line whole,
    // for every code of the table and with no current cell.
    Form3* table = Open();
    QVERIFY(table);
    QStringList cut;
    // The round starts one below the first code: 31 stands for the state without a current cell,
    // which ShowCode takes as -1.
    for (int code = 31; code <= 255; ++code) {
        if (code < 32)
            table->ShowCode(-1);
        else
            table->ShowCode(code);
        QCoreApplication::processEvents(); // laid out anew
        for (const QString& name : {u"names"_s, u"notes"_s}) {
            auto* label = table->findChild<QLabel*>(name);
            QVERIFY(label);
            QVERIFY(label->wordWrap());
            // A wrapped label needs a height that depends on its width. If the height needed at
            // its real width exceeds the one it has, its last lines are cut off.
            if (label->heightForWidth(label->width()) > label->height())
                cut << u"%1 %2"_s.arg(name).arg(code);
        }
    }
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u", "_s)));
}

void TestForm3::onlyEscapeWithoutModifiersCloses_data()
{
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("closes");
    QTest::newRow("Escape") << int(Qt::NoModifier) << true;
    QTest::newRow("Shift+Escape") << int(Qt::ShiftModifier) << false;
    QTest::newRow("Ctrl+Escape") << int(Qt::ControlModifier) << false;
    QTest::newRow("Alt+Escape") << int(Qt::AltModifier) << false;
}

void TestForm3::onlyEscapeWithoutModifiersCloses()
{
    QFETCH(int, modifiers);
    QFETCH(bool, closes);

    QPointer<Form3> table = Open();
    QVERIFY(table);
    Click(table, 65);
    // The spy needs the plain pointer. Shift, Ctrl or Alt with Escape must not close the table,
    // and must not be taken for a typed character either.
    QSignalSpy refused(table.data(), &Form3::characterRefused);
    QTest::keyClick(Grid(table), Qt::Key_Escape, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(refused.size(), 0);
    DeletePosted();
    // The posted deletion has been carried out, so a null pointer means closed and a set one means
    // still there. In both cases the fields keep the code chosen earlier.
    QCOMPARE(!table, closes);
    QCOMPARE(Fields(form).at(1), u"65"_s);
}

int main(int argc, char** argv)
{
    // The offscreen platform's screen is 800 × 800 unless told otherwise: here a common
    // desktop's, 1920 × 1200, on which the table has room beside the main window, level with
    // it.
    // The platform's arguments are separated by colons, which a Windows path has: the file is
    // named relative to the current folder.
    QTemporaryDir folder(u"tst_form3-screen-XXXXXX"_s);
    // Other platforms keep their own screen. If the temporary folder could not be made, the run
    // goes on with the default screen, where placedBesideTheMainWindow reports that there is no
    // room.
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen" && folder.isValid()) {
        QFile configuration(QDir::current().relativeFilePath(folder.filePath(u"screen.json"_s)));
        // Without the file the placement would be judged on the wrong screen, so the run stops
        // here with 2.
        if (!configuration.open(QIODevice::WriteOnly) ||
            configuration.write(R"({"screens": [{"name": "desktop", "width": 1920,
                                                  "height": 1200}]})") < 0)
            return 2;
        // Closing writes out what is still buffered; the platform opens the file by itself and
        // would otherwise find it empty.
        configuration.close();
        // Must come before the application object, whose constructor reads this variable and loads
        // the platform with it. The folder is declared earlier in main, so it outlives the
        // application.
        qputenv("QT_QPA_PLATFORM",
                "offscreen:configfile=" + QFile::encodeName(configuration.fileName()));
    }
    QApplication application(argc, argv);
    TestForm3 test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_form3.moc"
