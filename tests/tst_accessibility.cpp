/*
 * Asks the program's windows and widgets the questions a screen reader would ask, and checks the
 * answers. For line edits and tables, the same questions go to the program's widget and to a twin
 * that keeps Qt's own interface. Each set of answers becomes a list of text lines, so a failed
 * comparison shows the first line that differs. initTestCase has to come first, since it fixes
 * which interface the shared line-edit twin keeps. That twin outlives the windows it is shown in,
 * so each test that lends it to a window takes it back before the window dies.
 */
#include "accessibility.h"
#include "boxwatcher.h"
#include "fonts.h"
#include "form1.h"
#include "form2.h"
#include "placement.h"

#include <QAccessible>
#include <QHeaderView>
#include <QLineEdit>
#include <QScopeGuard>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Looks through the window's direct children and returns the first one with the notification role,
// or null if there is none; the caller checks for null.
QAccessibleInterface* NotificationOf(QWidget* window)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(window);
    for (int i = 0; i < accessible->childCount(); ++i) {
        if (accessible->child(i)->role() == QAccessible::Notification)
            return accessible->child(i);
    }
    return nullptr;
}

// Counts the times a widget starts showing: a screen reader speaks a notification each time.
class ShowCounter : public QObject {
public:
    // The counter watches from its construction on, so a show that happened earlier is not in the
    // count.
    explicit ShowCounter(QObject* watched) { watched->installEventFilter(this); }

    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The comparison adds 1 for a show event and 0 for any other.
        count += event->type() == QEvent::Show;
        // False lets the event go on to the widget, so counting does not change what is being
        // counted.
        return false;
    }
};

// Everything that a screen reader can ask of a line edit's interface but its attribute
// runs, one line each, with places relative to the field.
QStringList Answers(QLineEdit* edit)
{
    // The interface is asked for afresh at each call, so the same code serves the program's field
    // and the twin without knowing which one it has.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(edit);
    QAccessibleTextInterface* text = accessible->textInterface();
    const QAccessible::State state = accessible->state();
    // Accessibility rectangles and points are in screen coordinates. Taking the field's own corner
    // off them makes the lines independent of where the window manager put the window.
    const QPoint origin = edit->mapToGlobal(QPoint(0, 0));
    QStringList answers{
        u"role %1"_s.arg(accessible->role()),
        u"name %1, description %2, value %3"_s.arg(accessible->text(QAccessible::Name),
                                                   accessible->text(QAccessible::Description),
                                                   accessible->text(QAccessible::Value)),
        u"editable %1 readOnly %2 selectable %3 password %4 focusable %5"_s.arg(state.editable)
            .arg(state.readOnly)
            .arg(state.selectableText)
            .arg(state.passwordEdit)
            .arg(state.focusable),
        u"editable text %1"_s.arg(accessible->editableTextInterface() != nullptr),
        u"actions %1"_s.arg(accessible->actionInterface()
                                ? accessible->actionInterface()->actionNames().join(u',')
                                : QString()),
        u"count %1, text '%2', cursor %3"_s.arg(text->characterCount())
            .arg(text->text(0, text->characterCount()))
            .arg(text->cursorPosition()),
    };
    // Both variables are outputs of the calls below and are reused from one call to the next, so
    // each answer is written to the list before the next call overwrites them.
    int start = 0;
    int end = 0;
    text->selection(0, &start, &end);
    answers << u"selections %1: %2-%3"_s.arg(text->selectionCount()).arg(start).arg(end);
    // Offset -2 means the cursor's place to Qt's line edit, so it is asked as well as the real
    // offsets. For '200' the list is -2, 0, 1, 2; for an empty field it is -2 alone.
    QList<int> offsets{-2};
    for (int offset = 0; offset < text->characterCount(); ++offset)
        offsets << offset;
    for (const int offset : offsets) {
        // Qt 6.4's own word and line boundaries can loop for ever; characters are asked.
        for (const auto boundary : {QAccessible::CharBoundary}) {
            QString at = text->textAtOffset(offset, boundary, &start, &end);
            answers << u"at %1/%2: '%3' %4-%5"_s.arg(offset).arg(boundary).arg(at).arg(start).arg(
                end);
            at = text->textBeforeOffset(offset, boundary, &start, &end);
            answers
                << u"before %1/%2: '%3' %4-%5"_s.arg(offset).arg(boundary).arg(at).arg(start).arg(
                       end);
            at = text->textAfterOffset(offset, boundary, &start, &end);
            answers
                << u"after %1/%2: '%3' %4-%5"_s.arg(offset).arg(boundary).arg(at).arg(start).arg(
                       end);
        }
        // A null rectangle is written as 0,0 0x0. Without that case its zero corner would come out
        // as minus the field's place on the screen.
        const QRect cell = text->characterRect(offset);
        answers << u"cell %1: %2,%3 %4x%5"_s.arg(offset)
                       .arg(cell.isNull() ? 0 : cell.x() - origin.x())
                       .arg(cell.isNull() ? 0 : cell.y() - origin.y())
                       .arg(cell.width())
                       .arg(cell.height());
    }
    for (int x = 0; x < edit->width(); x += 7)
        answers << u"at x %1: %2"_s.arg(x).arg(text->offsetAtPoint(origin + QPoint(x, 10)));
    return answers;
}

// The names of a cell's header cells, which are then deleted: Qt's own table makes new ones
// at each request and keeps none.
QStringList HeaderNames(const QList<QAccessibleInterface*>& headers)
{
    // The name is read before the deletion, because the pointer is dead after it. Deletion goes by
    // id, and uniqueId gives one to an interface that has none yet. No caller may use the headers
    // it passed in afterwards.
    QStringList names;
    for (QAccessibleInterface* header : headers) {
        names << header->text(QAccessible::Name);
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(header));
    }
    return names;
}

// Everything that a screen reader can ask of a table view's interface but the view's own
// role, one line each, with places relative to the view.
QStringList Answers(QTableView* view)
{
    // Two tables cannot be compared by their interface pointers, so wherever an answer is a cell,
    // its index among the view's children is written instead. The lines then cover the view, its
    // selection, its rows and columns, and last each child in turn.
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(view);
    QAccessibleTableInterface* table = grid->tableInterface();
    const QPoint origin = view->mapToGlobal(QPoint(0, 0));
    // An empty rectangle is told as a word, so its meaningless corner takes no part in the
    // comparison. A cell 25 right of and 30 below the view's corner, 100 by 30 in size, reads
    // "25,30 100x30".
    const auto place = [origin](const QRect& rect) {
        if (rect.isEmpty())
            return u"nowhere"_s;
        return u"%1,%2 %3x%4"_s.arg(rect.x() - origin.x())
            .arg(rect.y() - origin.y())
            .arg(rect.width())
            .arg(rect.height());
    };
    // Null becomes -1, which no child has as its index, so "no focus child" or "nothing at this
    // point" is an answer like the others.
    const auto index = [grid](QAccessibleInterface* child) {
        return child ? grid->indexOfChild(child) : -1;
    };
    const QAccessible::State viewState = grid->state();
    QStringList answers{
        u"name %1, description %2"_s.arg(grid->text(QAccessible::Name),
                                         grid->text(QAccessible::Description)),
        u"focusable %1 focused %2 invisible %3"_s.arg(viewState.focusable)
            .arg(viewState.focused)
            .arg(viewState.invisible),
        u"%1 children, %2 rows, %3 columns"_s.arg(grid->childCount())
            .arg(table->rowCount())
            .arg(table->columnCount()),
        u"focus child %1"_s.arg(index(grid->focusChild())),
        u"%1 selected cells"_s.arg(table->selectedCellCount()),
    };
    // The cells are written in the order the interface returns them, so the order is compared too.
    for (QAccessibleInterface* cell : table->selectedCells())
        answers << u"selected %1"_s.arg(index(cell));
    for (int row = 0; row < table->rowCount(); ++row) {
        answers << u"row %1: %2, selected %3"_s.arg(row)
                       .arg(table->rowDescription(row))
                       .arg(table->isRowSelected(row));
    }
    for (int column = 0; column < table->columnCount(); ++column) {
        answers << u"column %1: %2, selected %3"_s.arg(column)
                       .arg(table->columnDescription(column))
                       .arg(table->isColumnSelected(column));
        // The index found here includes header cells. Qt's table with both headers over 3 rows and
        // 4 columns has 4 x 5 = 20 children, and cell 1,2 is child (1 + 1) x 5 + 2 + 1 = 13.
        for (int row = 0; row < table->rowCount(); ++row)
            answers << u"cell %1,%2: %3"_s.arg(row).arg(column).arg(
                index(table->cellAt(row, column)));
    }
    // Walks all children, header cells included, and checks the ways back: from child to index,
    // from child to parent, and from the centre of the child's rectangle to the child found at
    // that point.
    for (int i = 0; i < grid->childCount(); ++i) {
        QAccessibleInterface* child = grid->child(i);
        const QAccessible::State state = child->state();
        answers << u"%1: role %2, name %3, description %4, index %5, parent %6"_s.arg(i)
                       .arg(child->role())
                       .arg(child->text(QAccessible::Name), child->text(QAccessible::Description))
                       .arg(grid->indexOfChild(child))
                       .arg(child->parent() == grid)
                << u"%1: selected %2 focused %3 selectable %4 focusable %5 invisible %6"_s.arg(i)
                       .arg(state.selected)
                       .arg(state.focused)
                       .arg(state.selectable)
                       .arg(state.focusable)
                       .arg(state.invisible)
                << u"%1: at %2, found there %3"_s.arg(i)
                       .arg(place(child->rect()))
                       .arg(index(
                           grid->childAt(child->rect().center().x(), child->rect().center().y())));
        // A child without a cell interface skips these lines. For the others, the header names are
        // read through HeaderNames, which also frees the header interfaces, so the lists are
        // fetched anew for each cell.
        if (QAccessibleTableCellInterface* cell = child->tableCellInterface()) {
            answers << u"%1: row %2 column %3, %4x%5, selected %6, headers %7 / %8"_s.arg(i)
                           .arg(cell->rowIndex())
                           .arg(cell->columnIndex())
                           .arg(cell->rowExtent())
                           .arg(cell->columnExtent())
                           .arg(cell->isSelected())
                           .arg(HeaderNames(cell->rowHeaderCells()).join(u','),
                                HeaderNames(cell->columnHeaderCells()).join(u','))
                    << u"%1: table %2"_s.arg(i).arg(cell->table() == grid);
        }
    }
    return answers;
}

} // namespace

// Qt Test runs the private slots in the order of their declaration, after initTestCase. A slot
// with a partner ending in _data runs once for each row that the partner adds.
class TestAccessibility : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void fieldsKeepQtsLineEditAnswers_data();
    void fieldsKeepQtsLineEditAnswers();
    void editingCallsActAsOnQtsLineEdit_data();
    void editingCallsActAsOnQtsLineEdit();
    void oneAttributeRunCoversAFieldsText_data();
    void oneAttributeRunCoversAFieldsText();
    void enterAnnouncesTheOtherFields_data();
    void enterAnnouncesTheOtherFields();
    void infoWindowShowsEachTextOnce();
    void mainWindowReadsTheMakersMarkAsOneLabel();
    void gridKeepsQtsTableAnswers_data();
    void gridKeepsQtsTableAnswers();

private:
    // Shows a field with the program's interface and the twin with Qt's own side by side in
    // the window, both holding the same text; returns the program's one.
    QLineEdit* ShowTwins(QWidget& window, const QString& name, const QString& toolTip,
                         const QString& text, int selectionStart, int selectionLength);

    // A line edit whose interface Qt made, before the program's own was installed.
    std::unique_ptr<QLineEdit> qtsEdit;
};

// Prepares what the other slots share: the fonts, the twin with Qt's own interface, and the
// program's interfaces. The order of the last two steps decides whether the comparisons mean
// anything.
void TestAccessibility::initTestCase()
{
    // Comes before any field is given a font by name in ShowTwins.
    RegisterFonts();
    // Qt keeps the interface it made first: the twin keeps Qt's own.
    qtsEdit = std::make_unique<QLineEdit>();
    // The query is more than a check: it makes the twin's interface. If it were left out, the
    // first query would come after RegisterAccessibility, and the program would be compared with
    // itself.
    QVERIFY(QAccessible::queryAccessibleInterface(qtsEdit.get())->textInterface());
    RegisterAccessibility();
}

// Puts both fields into the window and gives them the same place, font, name, tool tip, text and
// selection, so that a difference in the answers comes from the interface. Returns null if the
// window does not get exposed. The window then owns both fields, so the caller must take the twin
// out again before the window is destroyed.
QLineEdit* TestAccessibility::ShowTwins(QWidget& window, const QString& name,
                                        const QString& toolTip, const QString& text,
                                        int selectionStart, int selectionLength)
{
    window.resize(300, 100);
    // Both fields get their parent before show(): a child added to a window already on screen
    // stays hidden until it is shown itself.
    auto* ours = new QLineEdit(&window);
    qtsEdit->setParent(&window);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return nullptr;
    for (QLineEdit* edit : {ours, qtsEdit.get()}) {
        // Both fields lie at the same place, one over the other, so even pixel positions can be
        // compared directly.
        edit->setGeometry(10, 10, 120, 33);
        edit->setFont(NamedFont(u"Verdana"_s, 15.75, false));
        edit->setAccessibleName(name);
        edit->setToolTip(toolTip);
        edit->setText(text);
        // A negative start means no selection. The selection comes after setText, which clears any
        // selection and moves the cursor to the end.
        if (selectionStart >= 0)
            edit->setSelection(selectionStart, selectionLength);
    }
    return ours;
}

// In these rows a selection start of -1 means that nothing is selected. The length counts
// characters from the start; it is not an end offset.
void TestAccessibility::fieldsKeepQtsLineEditAnswers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionLength");

    QTest::newRow("empty") << QString() << 0 << -1 << 0;
    QTest::newRow("'Č', cursor at its end") << u"Č"_s << 1 << -1 << 0;
    QTest::newRow("'200', all selected as Tab leaves it") << u"200"_s << 3 << 0 << 3;
    QTest::newRow("'11001000', cursor at the start") << u"11001000"_s << 0 << -1 << 0;
    // Start 2 and length 3 select "-.,", which is 2 to 5. Selecting also moves the cursor to 5, so
    // the cursor value 2 holds only until the selection is made.
    QTest::newRow("'a -.,čŽ', words, part selected") << u"a -.,čŽ"_s << 2 << 2 << 3;
}

// Sets cursor and selection alike in both fields, then compares everything that Answers can ask of
// them.
void TestAccessibility::fieldsKeepQtsLineEditAnswers()
{
    QFETCH(QString, text);
    QFETCH(int, cursor);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionLength);

    QWidget window;
    // Locals are destroyed in reverse order, so this guard runs before the window goes, also when
    // a check returns early. Otherwise the window would delete the twin, and qtsEdit would later
    // delete it a second time.
    const auto release = qScopeGuard([this] { qtsEdit->setParent(nullptr); });
    // No selection is passed here: the cursor has to be placed first, and ShowTwins would do it
    // the other way round.
    QLineEdit* ours = ShowTwins(window, u"Broj"_s, u"ASCII broj znaka (32 do 255)."_s, text, -1, 0);
    QVERIFY(ours);
    for (QLineEdit* edit : {ours, qtsEdit.get()}) {
        // Moving the cursor drops the selection, so it has to come before setSelection.
        edit->setCursorPosition(cursor);
        if (selectionStart >= 0)
            edit->setSelection(selectionStart, selectionLength);
    }

    QCOMPARE(Answers(ours), Answers(qtsEdit.get()));
}

// Each row names one call of the text or editing interface and holds its arguments. No expected
// result is given: what Qt's own line edit does with the same call is the expectation.
void TestAccessibility::editingCallsActAsOnQtsLineEdit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionLength");
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<int>("third");
    QTest::addColumn<QString>("inserted");

    // Each call with its arguments: the selection's index first where it takes one.
    const auto row = [](const char* name, const QString& text, QPair<int, int> selection,
                        const QString& call, QList<int> arguments, const QString& inserted = {}) {
        // Fills missing arguments with zeros so that three columns can be written: {1, 4} becomes
        // 1, 4, 0. A call ignores the columns it does not take.
        arguments.resize(3);
        QTest::newRow(name) << text << selection.first << selection.second << call << arguments[0]
                            << arguments[1] << arguments[2] << inserted;
    };
    const QString words = u"a -.,čŽ"_s;
    const QString binary = u"11001000"_s;
    // A start of -1 tells ShowTwins to select nothing.
    const QPair<int, int> none(-1, 0);
    row("add selection 1-4", words, none, u"add"_s, {1, 4});
    // The pair is start and length, while the arguments are index, start and end. So {1, 1}
    // selects 1 to 2, and the call then moves selection 0 to 2 to 6.
    row("set selection 0 to 2-6 over 1-2", words, {1, 1}, u"set"_s, {0, 2, 6});
    row("set selection 0 to 5-2, backwards", words, none, u"set"_s, {0, 5, 2});
    // A line edit has at most one selection, with index 0. Index 1 checks that a request for a
    // selection that does not exist has the same effect on both fields.
    row("set selection 1, which there is not", words, {1, 1}, u"set"_s, {1, 2, 6});
    row("remove selection 0 of 2-5", words, {2, 3}, u"remove"_s, {0});
    row("remove selection 1, which there is not", words, {2, 3}, u"remove"_s, {1});
    row("delete 1-3 of '11001000'", binary, none, u"delete"_s, {1, 3});
    // The end offset is exclusive: characters 2, 3 and 4 are replaced, so '11001000' becomes
    // '11Ž000'.
    row("replace 2-5 of '11001000' with 'Ž'", binary, none, u"replace"_s, {2, 5}, u"Ž"_s);
    row("insert 'x' at 2 of '11001000'", binary, none, u"insert"_s, {2}, u"x"_s);
}

// Makes the row's call on both fields through their accessible interfaces, then compares what is
// left in them. Text, cursor and selection all count, since an edit may move the latter two.
void TestAccessibility::editingCallsActAsOnQtsLineEdit()
{
    QFETCH(QString, text);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionLength);
    QFETCH(QString, call);
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(int, third);
    QFETCH(QString, inserted);

    QWidget window;
    const auto release = qScopeGuard([this] { qtsEdit->setParent(nullptr); });
    QLineEdit* ours =
        ShowTwins(window, u"Binarni zapis"_s, QString(), text, selectionStart, selectionLength);
    QVERIFY(ours);
    for (QLineEdit* edit : {ours, qtsEdit.get()}) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(edit);
        QAccessibleTextInterface* texts = accessible->textInterface();
        QAccessibleEditableTextInterface* editing = accessible->editableTextInterface();
        QVERIFY(texts && editing);
        // The call column is matched by its exact word. A word that matches none fails the test
        // with that word as the message, so a misspelt row cannot pass by doing nothing.
        if (call == u"add"_s)
            texts->addSelection(first, second);
        else if (call == u"set"_s)
            texts->setSelection(first, second, third);
        else if (call == u"remove"_s)
            texts->removeSelection(first);
        else if (call == u"delete"_s)
            editing->deleteText(first, second);
        else if (call == u"replace"_s)
            editing->replaceText(first, second, inserted);
        else if (call == u"insert"_s)
            editing->insertText(first, inserted);
        else
            QFAIL(qPrintable(call));
    }
    // The text is compared first: if an edit went wrong, this message is easier to read than a
    // difference in the long list of answers.
    QCOMPARE(ours->text(), qtsEdit->text());
    QCOMPARE(Answers(ours), Answers(qtsEdit.get()));
}

// The rows cover the four fields of the main window, one of them empty, and Qt's own line edit for
// contrast.
void TestAccessibility::oneAttributeRunCoversAFieldsText_data()
{
    QTest::addColumn<QString>("field"); // none: Qt's own line edit
    QTest::addColumn<QString>("text");

    QTest::newRow("Text1 'Č'") << u"Text1"_s << u"Č"_s;
    QTest::newRow("Text2 '200'") << u"Text2"_s << u"200"_s;
    QTest::newRow("Text3 '11001000'") << u"Text3"_s << u"11001000"_s;
    QTest::newRow("Text4 empty") << u"Text4"_s << QString();
    // This row's name is repeated in the QEXPECT_FAIL of the test. The two must stay the same, or
    // the expected failure is not matched to the row.
    QTest::newRow("Qt's own line edit '200'") << QString() << u"200"_s;
}

// Asks for the attributes at each offset of the text. The answers should be the same everywhere:
// no attributes, and one run from 0 to the end of the text.
void TestAccessibility::oneAttributeRunCoversAFieldsText()
{
    QFETCH(QString, field);
    QFETCH(QString, text);

    Form1 form;
    QLineEdit* edit = field.isEmpty() ? qtsEdit.get() : form.findChild<QLineEdit*>(field);
    edit->setText(text);
    // The twin lives on after this test, so its text is cleared on every way out, including a
    // failed check.
    const auto empty = qScopeGuard([this] { qtsEdit->clear(); });
    QAccessibleTextInterface* accessible =
        QAccessible::queryAccessibleInterface(edit)->textInterface();
    QStringList attributes;
    QList<std::pair<int, int>> runs;
    // The offset just past the last character is asked too. '200' gives four questions, 0 to 3,
    // each expecting the run 0 to 3; an empty text gives one, expecting 0 to 0.
    for (int offset = 0; offset <= text.size(); ++offset) {
        // The outputs start at -1, so an interface that leaves them unset cannot match the
        // expected 0.
        int start = -1;
        int end = -1;
        attributes << accessible->attributes(offset, &start, &end);
        runs << std::pair(start, end);
    }
    QCOMPARE(attributes, QStringList(text.size() + 1, QString()));
    // The day this passes, Qt's own interface serves screen readers well enough and the
    // program's line-edit interface (LineEditAccessibility) can go.
    QEXPECT_FAIL("Qt's own line edit '200'",
                 "Qt 6.4's line edit reports a run of no length at each offset", Abort);
    const QList<std::pair<int, int>> wholeText(text.size() + 1, {0, int(text.size())});
    QCOMPARE(runs, wholeText);
}

// The typed text goes into one field and the announcement names the others. All rows but the
// out-of-range and the empty one describe the same character: Č is 200, which is 128 + 64 + 8, so
// 11001000 in binary and C8 in the short form.
void TestAccessibility::enterAnnouncesTheOtherFields_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("setAsValue");
    QTest::addColumn<QString>("announced");

    // setAsValue comes last here so that it can be left out, but it is the third column, so the
    // values are written in another order than they are passed.
    const auto row = [](const char* name, const QString& field, const QString& typed,
                        const QString& announced, bool setAsValue = false) {
        QTest::newRow(name) << field << typed << setAsValue << announced;
    };
    row("Text1 'Č'", u"Text1"_s, u"Č"_s, u"Broj 200, binarni zapis 11001000, kraći zapis C8."_s);
    row("Text2 '200'", u"Text2"_s, u"200"_s, u"Znak Č, binarni zapis 11001000, kraći zapis C8."_s);
    row("Text3 '11001000'", u"Text3"_s, u"11001000"_s, u"Znak Č, broj 200, kraći zapis C8."_s);
    row("Text4 'C8'", u"Text4"_s, u"C8"_s, u"Znak Č, broj 200, binarni zapis 11001000."_s);
    row("Text2 '1000', out of range: only the binary field is written", u"Text2"_s, u"1000"_s,
        u"Binarni zapis 1111101000."_s);
    // An empty text sends no key before Enter, so the field is left as the form opened it.
    row("Text1 empty", u"Text1"_s, QString(), u"Ostala polja su prazna."_s);
    // What Windows screen readers' SetValue does.
    row("Text1 'Č' set as its value", u"Text1"_s, u"Č"_s,
        u"Broj 200, binarni zapis 11001000, kraći zapis C8."_s, true);
    row("Text4 'C8' set as its value", u"Text4"_s, u"C8"_s,
        u"Znak Č, broj 200, binarni zapis 11001000."_s, true);
}

// Fills one field by keys or through its accessible value, presses Enter twice, and checks what
// the notification says, how often it was shown, where the focus is and what the window looks
// like.
void TestAccessibility::enterAnnouncesTheOtherFields()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(bool, setAsValue);
    QFETCH(QString, announced);

    Form1 form;
    ShowCentred(&form);
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QAccessibleInterface* notification = NotificationOf(&form);
    QVERIFY(notification);
    QVERIFY(notification->state().invisible);

    auto* edit = form.findChild<QLineEdit*>(field);
    edit->setFocus();
    if (setAsValue) {
        QAccessible::queryAccessibleInterface(edit)->setText(QAccessible::Value, typed);
    } else {
        // Each character goes as the text of its own key event, with no key named, because letters
        // such as Č have no Qt key that QTest could derive from them.
        for (const QChar character : typed)
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(character),
                                Qt::NoModifier);
    }
    // Makes sure that the whole text arrived before Enter is pressed; a wrong announcement is then
    // not the fault of the input.
    QCOMPARE(edit->text(), typed);
    BoxWatcher watcher(&form);
    // Made after the form is on screen and the field is filled, so the count covers Enter alone.
    const ShowCounter shown(notification->object());
    QTest::keyClick(edit, Qt::Key_Return);

    QCOMPARE(notification->text(QAccessible::Name), announced);
    QVERIFY(!notification->state().invisible);
    QCOMPARE(shown.count, 1);
    // A second Enter announces again. The announcement stays shown and only tells screen
    // readers that it appears anew: showing a widget asks the X server where the mouse
    // pointer is. Qt sends those events only while a screen reader listens; e2e_orca hears
    // the second announcement.
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(shown.count, 1);
    QVERIFY(!notification->state().invisible);
    QCOMPARE(form.focusWidget(), edit);
    // Shown, the announcement changes no pixel: the window looks as it would without it.
    const QImage withAnnouncement = form.grab().toImage();
    // Hiding the notification is the one change between the two pictures, and it comes last
    // because the checks above need it visible.
    static_cast<QWidget*>(notification->object())->hide();
    QCOMPARE(withAnnouncement, form.grab().toImage());
}

// Compares the window's children with a full list, in order, so a text that is read twice, missing
// or out of place fails. The picture comes first and has no name.
void TestAccessibility::infoWindowShowsEachTextOnce()
{
    Form2 info;
    // The window lives on the stack, so closing it must not delete it.
    info.setAttribute(Qt::WA_DeleteOnClose, false);
    info.show();
    QVERIFY(QTest::qWaitForWindowExposed(&info));

    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&info);
    // An alert, which screen readers read whole as it appears, named by its caption.
    QCOMPARE(window->role(), QAccessible::AlertMessage);
    QCOMPARE(window->text(QAccessible::Name), u"Info"_s);
    QStringList children;
    for (int i = 0; i < window->childCount(); ++i) {
        QAccessibleInterface* child = window->child(i);
        // The index found for a child has to lead back to the same place in the list.
        QCOMPARE(window->indexOfChild(child), i);
        children << u"%1 '%2'"_s.arg(child->role()).arg(child->text(QAccessible::Name));
    }
    const QStringList expected{
        u"%1 ''"_s.arg(QAccessible::Graphic),
        u"%1 'ASCII tablica'"_s.arg(QAccessible::StaticText),
        u"%1 'Pogram za pretvaranje (konverziju) alfanumeričkog znaka u ASCII broj, binarni i "
        u"kraći zapis. Pretvorba radi u svim smjerovima.\nOgraničenje: ASCII brojevi u rasponu "
        u"32 - 255.'"_s.arg(QAccessible::StaticText),
        u"%1 'Znakovi © 2026'"_s.arg(QAccessible::StaticText),
    };
    QCOMPARE(children, expected);
}

// Collects the names of the static texts alone, so the line edits and other children do not
// matter. The four captions must come in reading order, followed by the mark as a single label.
void TestAccessibility::mainWindowReadsTheMakersMarkAsOneLabel()
{
    Form1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&form);
    QStringList labels;
    for (int i = 0; i < window->childCount(); ++i) {
        if (window->child(i)->role() == QAccessible::StaticText)
            labels << window->child(i)->text(QAccessible::Name);
    }
    // The parentheses are needed: without them the preprocessor would split the list at its commas
    // into several macro arguments.
    QCOMPARE(labels, (QStringList{u"Znak"_s, u"Broj"_s, u"Binarni zapis"_s, u"Kraći zapis"_s,
                                  u"© Znakovi"_s}));
}

// Row and column -1 leave the view without a current cell. Cell 0,1 is the one that the test makes
// unselectable; it can still become current, so it tells the current cell from the selected one.
void TestAccessibility::gridKeepsQtsTableAnswers_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("focused");

    QTest::newRow("no current cell") << -1 << -1 << false;
    QTest::newRow("current cell 1,2") << 1 << 2 << false;
    QTest::newRow("current cell 2,3, the grid focused") << 2 << 3 << true;
    QTest::newRow("current cell 0,1, which cannot be selected") << 0 << 1 << true;
}

void TestAccessibility::gridKeepsQtsTableAnswers()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(bool, focused);

    // A grid made to be read cell by cell and a twin with Qt's own table interface, over one
    // model: cells named by their accessible text or their text, some with a description,
    // one that cannot be selected.
    QStandardItemModel model(3, 4);
    for (int r = 0; r < 3; ++r) {
        model.setVerticalHeaderItem(r, new QStandardItem(u"row %1"_s.arg(r)));
        for (int c = 0; c < 4; ++c) {
            auto* item = new QStandardItem(u"%1%2"_s.arg(QChar(u'a' + r)).arg(c));
            // Odd columns have an accessible text and even ones just their plain text. Cell 1,1
            // holds "b1", is to be read as "cell 1 1" and is described as "about 1"; cell 0,2 is
            // plain "a2".
            if (c % 2)
                item->setData(u"cell %1 %2"_s.arg(r).arg(c), Qt::AccessibleTextRole);
            if (r == 1)
                item->setData(u"about %1"_s.arg(c), Qt::AccessibleDescriptionRole);
            model.setItem(r, c, item);
        }
    }
    model.setHorizontalHeaderLabels({u"A"_s, u"B"_s, u"C"_s, u"D"_s});
    model.item(0, 1)->setSelectable(false);

    class Grid : public QTableView {
    public:
        // Runs while the view is being built, before the test first asks for its interface.
        Grid() { ReadCellByCell(this); }
    };
    QWidget window;
    window.resize(1000, 250);
    // Both views and the spare field are made after the window and so destroyed before it. Each
    // leaves its parent as it goes, and the window has nothing of theirs to delete.
    Grid ours;
    QTableView qts;
    QLineEdit elsewhere(&window);
    for (QTableView* view : {static_cast<QTableView*>(&ours), &qts}) {
        view->setParent(&window);
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        view->setModel(&model);
        // The views lie next to each other, from 10 to 490 and from 500 to 980 in a window 1000
        // wide. Neither covers the other, and Answers takes each view's own corner off the places.
        view->setGeometry(view == &ours ? 10 : 500, 10, 480, 200);
    }
    elsewhere.setGeometry(10, 215, 100, 30);
    window.show();
    // Being exposed is not enough here: a widget has the focus just while its window is active.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Sets the current cell and the focus for one view and reads it at once. Two views cannot have
    // the focus at the same time, so they could not both be set up first and read later. With
    // focused false, the spare field takes the focus away from the views.
    const auto answers = [&](QTableView* view) {
        if (row >= 0)
            view->selectionModel()->setCurrentIndex(model.index(row, column),
                                                    QItemSelectionModel::ClearAndSelect);
        (focused ? static_cast<QWidget*>(view) : &elsewhere)->setFocus();
        return Answers(view);
    };
    QCOMPARE(answers(&ours), answers(&qts));

    // Orca reads the whole row of a table at each change of row: on AT-SPI the grid is a
    // layered pane (ReadCellByCell).
    QCOMPARE(QAccessible::queryAccessibleInterface(&qts)->role(), QAccessible::Table);
#if QT_CONFIG(accessibility_atspi_bridge)
    // Answers leaves out the view's own role because it is meant to differ on this platform, so it
    // is checked here.
    QCOMPARE(QAccessible::queryAccessibleInterface(&ours)->role(), QAccessible::LayeredPane);
#else
    QCOMPARE(QAccessible::queryAccessibleInterface(&ours)->role(), QAccessible::Table);
#endif
}

// Widgets need an application object, which this main function makes. The moc file is included
// because the class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
