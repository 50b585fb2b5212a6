/*
 * Drives the real main window with key, mouse, input method, clipboard and accessibility events
 * and checks what it then shows. init() makes a new window for each data row and cleanup() closes
 * whatever is left, so no row sees the texts or windows of another. Controls are found by their
 * object names, with field() and texts() as short cuts for the four input fields. A message box
 * blocks the key press that raised it, so a BoxWatcher or a timer must be in place before Enter is
 * sent. Closed windows are deleted later, which is why DeletePosted() comes before checks that a
 * window is gone.
 */
#include "accessibility.h"
#include "boxwatcher.h"
#include "cascadecases.h"
#include "coercions.h"
#include "fonts.h"
#include "form1.h"
#include "layout.h"
#include "shownwindows.h"
#include "standins.h"
#include "testsupport.h"
#include "translation.h"

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QFileInfo>
#include <QFontDatabase>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <limits>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The position matters: field(n) takes entry n - 1, and controls() uses the same index to find the
// caption of a field.
const QStringList fieldNames = {u"Text1"_s, u"Text2"_s, u"Text3"_s, u"Text4"_s};

// Gives null both for no Info window and for more than one, so a plain QVERIFY on the result
// checks that exactly one is open. A closed window that still awaits its deletion is hidden and
// not counted.
QWidget* InfoWindow()
{
    QWidget* found = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == u"Form2"_s && window->isVisible()) {
            if (found)
                return nullptr; // more than one
            found = window;
        }
    }
    return found;
}

// Types text into edit, one key event a character.
void Type(QLineEdit* edit, const QString& text)
{
    // Key_unknown leaves the text of the event as the only thing that says what was typed. A QChar
    // is one UTF-16 unit, so this suits characters up to U+FFFF; an emoji would arrive as two
    // halves.
    for (const QChar character : text)
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(character),
                            Qt::NoModifier);
}

// Counts the events of one type that reach an object.
class EventCounter : public QObject {
public:
    EventCounter(QObject* watched, QEvent::Type type) : type_(type)
    {
        // Qt drops the filter by itself when the counter is destroyed, so a counter on the stack
        // needs no clean-up.
        watched->installEventFilter(this);
    }

    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The comparison adds 1 or 0, and returning false lets the event go on to the watched
        // object, which behaves as if nobody looked.
        count += event->type() == type_;
        return false;
    }

private:
    QEvent::Type type_;
};

} // namespace

class TestForm1 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void window();
    void controls_data();
    void controls();
    void makersMarkFitsItsBoxes_data();
    void makersMarkFitsItsBoxes();
    void unshapedLabelsLookShaped_data();
    void unshapedLabelsLookShaped();
    void fontsDrawEveryLetterOfTheCodePage();
    void standInFaces_data();
    void standInFaces();
#ifndef Q_OS_WIN
    void tahomaComesFromTheProgramsFontFolder();
#endif
    void start();
    void tabCycle_data();
    void tabCycle();
    void typing_data();
    void typing();
    void everyTypedCharacterMeetsTheFilter_data();
    void everyTypedCharacterMeetsTheFilter();
    void shortcutsInNumberFieldsAreSwallowed();
    void ctrlChords_data();
    void ctrlChords();
    void keysThatTypeNothingPassSilently_data();
    void keysThatTypeNothingPassSilently();
    void qtsOwnTextsAreCroatian();
    void composedCharactersPassTheFilter_data();
    void composedCharactersPassTheFilter();
    void enterCascade_data();
    void enterCascade();
    void writtenFieldsShowTheirStart();
    void characterToolTipNamesItsEncodings();
    void pastedTextFailsWithABoxAndTheProgramGoesOn_data();
    void pastedTextFailsWithABoxAndTheProgramGoesOn();
    void backgroundPicture();
    void clicksOutsideTheQuestionMarkDoNothing();
    void questionMarkOpensNoInfoWindowFor_data();
    void questionMarkOpensNoInfoWindowFor();
    void infoWindowOpensOnceAndClosesOnItsContent();
    void infoWindowOutlivesTheMainWindow();
    void f1OpensTheInfoWindowAndEscapeClosesIt();
    void image1IsAButtonThatScreenReadersPress();
    void contextMenuOpensWithShiftF10_data();
    void contextMenuOpensWithShiftF10();
    void contextMenuShowsOnlyShortcutsThatWork_data();
    void contextMenuShowsOnlyShortcutsThatWork();

private:
    // Numbers run from 1 to 4 as in the object names; there is no check for others.
    QLineEdit* field(int number) const
    {
        return form->findChild<QLineEdit*>(fieldNames[number - 1]);
    }
    QStringList texts() const
    {
        QStringList list;
        for (int i = 1; i <= 4; ++i)
            list << field(i)->text();
        return list;
    }
    void clickImage1()
    {
        QTest::mouseClick(form->findChild<QWidget*>(u"Image1"_s), Qt::LeftButton);
    }

    // Turns null by itself when the window is destroyed. infoWindowOutlivesTheMainWindow() reads
    // that as the sign that the main window has gone, and cleanup() can delete it without knowing
    // whether it still exists.
    QPointer<Form1> form;
    QFont applicationFont; // as it was before the window was made
};

void TestForm1::initTestCase()
{
    // Done once, before init() makes the first window, since these settings belong to the
    // application and not to a window.
    InstallQtTranslation();
    RegisterFonts();
    RegisterAccessibility();
}

void TestForm1::init()
{
    // Must be read before the window is made: window() compares it with the font afterwards to
    // show that making the window did not leave its own font behind.
    applicationFont = QApplication::font();
    form = ShowMainWindow();
    // When a check in init() fails, QTest does not run the test function, so the tests can use the
    // window without checking it again.
    QVERIFY(form);
}

void TestForm1::cleanup()
{
    CloseEveryWindow();
    // Has no effect if closing has already destroyed the window, because the pointer is then null.
    delete form;
}

void TestForm1::window()
{
    QCOMPARE(form->windowTitle(), u"ASCII tablica"_s);
    QCOMPARE(form->size(), QSize(401, 221));
    // Equal least and greatest sizes mean that the window cannot be resized.
    QCOMPARE(form->minimumSize(), form->maximumSize());
    // A frame without a maximise button, which could do nothing.
    const Qt::WindowFlags buttons =
        Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint;
    // Masked to the three button flags, since the window carries others as well. Exactly the
    // maximise flag must be missing.
    QCOMPARE(form->windowFlags() & buttons, buttons & ~Qt::WindowMaximizeButtonHint);
    QVERIFY(!form->windowIcon().isNull());
    QList<QSize> sizes = form->windowIcon().availableSizes();
    // Sorted by width first, so that the comparison does not depend on the order in which the icon
    // lists its sizes.
    std::sort(sizes.begin(), sizes.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
    QCOMPARE(sizes, (QList<QSize>{{16, 16}, {32, 32}, {48, 48}, {64, 64}}));
    QCOMPARE(form->backgroundRole(), QPalette::Button);
    // The fields' face stood in as the application's only while they were made: message
    // boxes and menus made later take the desktop's font.
    QCOMPARE(QApplication::font(), applicationFont);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(form);
    QCOMPARE(accessible->role(), QAccessible::Window);
    QCOMPARE(accessible->text(QAccessible::Name), u"ASCII tablica"_s);
}

void TestForm1::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("family");
    QTest::addColumn<qreal>("points");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QColor>("colour");

    const QColor darkBlue(0, 0, 192), green(0, 128, 0), red(255, 0, 0), purple(192, 0, 192);
    // Taken from the application, because data functions run before init() and there is no window
    // to ask yet.
    const QColor buttonText = QApplication::palette().color(QPalette::ButtonText);
    const auto row = [](const QString& name, QRect geometry, const QString& text,
                        const QString& family, qreal points, bool bold, const QColor& colour) {
        QTest::newRow(qPrintable(name))
            << name << geometry << text << family << points << bold << colour;
    };
    row(u"Label1"_s, {32, 62, 59, 31}, u"Znak"_s, u"Arial"_s, 12, true, darkBlue);
    row(u"Label2"_s, {88, 62, 59, 23}, u"Broj"_s, u"Arial"_s, 12, true, green);
    row(u"Label3"_s, {158, 62, 109, 23}, u"Binarni zapis"_s, u"Arial"_s, 12, true, red);
    row(u"Label7"_s, {286, 62, 95, 23}, u"Kraći zapis"_s, u"Arial"_s, 12, true, purple);
    row(u"Text1"_s, {32, 90, 39, 33}, QString(), u"Verdana"_s, 15.75, false, darkBlue);
    row(u"Text2"_s, {86, 90, 57, 33}, QString(), u"Verdana"_s, 15.75, false, green);
    row(u"Text3"_s, {156, 90, 115, 33}, QString(), u"Verdana"_s, 15.75, false, red);
    row(u"Text4"_s, {284, 90, 79, 33}, QString(), u"Verdana"_s, 15.75, false, purple);
    row(u"Label6"_s, {168, 180, 15, 19}, u"©"_s, u"Tahoma"_s, 9.75, true, buttonText);
    row(u"Label4"_s, {184, 180, 21, 17}, u"Zna"_s, u"Impact"_s, 9.75, false, QColor(255, 128, 0));
    row(u"Label5"_s, {204, 180, 35, 17}, u"kovi"_s, u"Impact"_s, 9.75, false, QColor(0, 0, 128));
    // The empty family, the size 0 and the invalid colour are fillers: controls() returns for
    // Image1 before it looks at them.
    row(u"Image1"_s, {376, 2, 24, 24}, QString(), QString(), 0, false, QColor());
}

void TestForm1::controls()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    QFETCH(QString, family);
    QFETCH(qreal, points);
    QFETCH(bool, bold);
    QFETCH(QColor, colour);

    auto* widget = form->findChild<QWidget*>(name);
    QVERIFY(widget);
    QCOMPARE(widget->geometry(), geometry);
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        QCOMPARE(label->text(), text);
        if (name == u"Image1"_s) {
            QCOMPARE(label->pixmap().size(), QSize(24, 24));
            QCOMPARE(label->accessibleName(), u"Info"_s);
            QCOMPARE(label->toolTip(), u"Info (F1)"_s);
            // Drawn, not only there: the window shows the blue button in the picture's place.
            const QImage drawn = form->grab(geometry).toImage();
            int blue = 0;
            for (int y = 0; y < drawn.height(); ++y) {
                for (int x = 0; x < drawn.width(); ++x) {
                    const QColor pixel = drawn.pixelColor(x, y);
                    // A pixel counts as blue when its blue is more than 64 above its red and more
                    // than 32 above its green. Of the 24 x 24 = 576 pixels at least 192 must be,
                    // so a missing picture fails even though the label exists.
                    blue += pixel.blue() > pixel.red() + 64 && pixel.blue() > pixel.green() + 32;
                }
            }
            QVERIFY2(blue >= drawn.width() * drawn.height() / 3,
                     qPrintable(u"%1 blue pixels"_s.arg(blue)));
            return;
        }
        QCOMPARE(label->focusPolicy(), Qt::NoFocus);
        // Without a filled background the window's picture shows through around the letters.
        QVERIFY(!label->autoFillBackground());
        QCOMPARE(label->alignment(), Qt::AlignLeft | Qt::AlignTop);
        QCOMPARE(label->palette().color(label->foregroundRole()), colour);
    } else {
        auto* edit = qobject_cast<QLineEdit*>(widget);
        QVERIFY(edit);
        QCOMPARE(edit->text(), text);
        QCOMPARE(edit->palette().color(QPalette::Text), colour);
        // The alignment also has vertical bits, which are masked out here.
        QCOMPARE(edit->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
        QVERIFY(edit->hasFrame());
        // 1 << 24 is 16777216, far above the 32767 characters that a QLineEdit takes by default,
        // so that long pasted texts reach the conversions uncut.
        QVERIFY(edit->maxLength() >= 1 << 24);
        QVERIFY(!edit->toolTip().isEmpty());
        QVERIFY(edit->toolTip().contains(u"Windows-1250"_s));
        const QString caption =
            QStringList{u"Znak"_s, u"Broj"_s, u"Binarni zapis"_s, u"Kraći zapis"_s}.at(
                fieldNames.indexOf(name));
        QCOMPARE(edit->accessibleName(), caption);
    }
#ifdef Q_OS_WIN
    // Windows draws Impact itself where it is installed (Wine has none of the four).
    const bool impactInBold = !QFontDatabase::hasFamily(u"Impact"_s);
#else
    // Impact, black in its regular weight, stands in as a condensed face in bold.
    const bool impactInBold = true;
#endif
    // The font that stands in for the named family is what draws.
    QCOMPARE(widget->font().family(), FaceDrawing(family, QFontDatabase::hasFamily(family)));
    // QFontInfo names the family that is really used, font() the one asked for. If they are equal,
    // the font system has not put another face in its place.
    QCOMPARE(QFontInfo(widget->font()).family(), widget->font().family());
    QCOMPARE(widget->font().pointSizeF(), points);
    // A face asked for in regular weight is still bold where it stands in for Impact.
    QCOMPARE(widget->font().bold(), bold || (impactInBold && family == u"Impact"_s));
}

void TestForm1::unshapedLabelsLookShaped_data()
{
    QTest::addColumn<QString>("name");
    for (const char* name : {"Label1", "Label2", "Label3", "Label7", "Label6"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestForm1::unshapedLabelsLookShaped()
{
    // Labels drawn without text shaping, to spare loading their faces' layout tables, must
    // look as HarfBuzz would draw them: a kerned pair would move a letter.
    QFETCH(QString, name);
    // A window of its own, hiding the member of the same name, because the label's font is changed
    // below. It need not be shown: grab() draws it as it is.
    Form1 form;
    auto* label = form.findChild<QLabel*>(name);
    // Without this check the test would pass for nothing if the label were shaped from the start.
    QVERIFY(label->font().styleStrategy() & QFont::PreferNoShaping);
    const QImage drawn = label->grab().toImage();
    QFont shaped = label->font();
    // Takes out the one flag and keeps the rest of the strategy, so that shaping is the only
    // difference between the two pictures.
    shaped.setStyleStrategy(QFont::StyleStrategy(shaped.styleStrategy() & ~QFont::PreferNoShaping));
    label->setFont(shaped);
    QCOMPARE(label->grab().toImage(), drawn);
}

void TestForm1::makersMarkFitsItsBoxes_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("Label4 first half") << u"Label4"_s;
    QTest::newRow("Label5 second half") << u"Label5"_s;
}

void TestForm1::makersMarkFitsItsBoxes()
{
    QFETCH(QString, name);

    // The halves stand one pixel apart: one that overflows its box runs into the other.
    auto* label = form->findChild<QLabel*>(name);
    QVERIFY(label);
    // The advance is the width the text takes up in the label's own font, whichever face stands in
    // for the named one.
    const int width = QFontMetrics(label->font()).horizontalAdvance(label->text());
    QVERIFY2(width <= label->width(),
             qPrintable(u"\"%1\" is %2 px wide in a %3 px box"_s.arg(label->text())
                            .arg(width)
                            .arg(label->width())));
}

void TestForm1::fontsDrawEveryLetterOfTheCodePage()
{
    QString letters;
    // Goes through the codes of the single-byte code page from the blank on, and keeps letters,
    // digits and punctuation; other signs are not demanded of the fonts.
    for (int code = 32; code <= 255; ++code) {
        const QString character = QString::fromStdString(AnsiChar(code));
        if (character.front().isLetterOrNumber() || character.front().isPunct())
            letters += character;
    }
    // Guards the list itself: were the Croatian letters lost in the conversion, the loop below
    // would pass without having looked for them.
    for (const QChar croatian : u"čćđšžČĆĐŠŽ"_s)
        QVERIFY(letters.contains(croatian));
    for (auto* widget : form->findChildren<QWidget*>()) {
        if (!qobject_cast<QLineEdit*>(widget) && !qobject_cast<QLabel*>(widget))
            continue;
        if (widget->objectName() == u"Image1"_s)
            continue;
        const QFontMetrics metrics(widget->font());
        // The message names the control and the letter that its font lacks.
        for (const QChar letter : letters)
            QVERIFY2(metrics.inFont(letter), qPrintable(widget->objectName() + u' ' + letter));
    }
}

void TestForm1::standInFaces_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QString>("face");
    QTest::addColumn<int>("weight");
    QTest::addColumn<int>("stretch");
    for (const StandIn& standIn : standIns) {
        const QString family = QString::fromLatin1(standIn.family);
        const bool installed = QFontDatabase::hasFamily(family);
#ifdef Q_OS_WIN
        // A family that Windows has draws itself, as asked.
        if (installed) {
            QTest::addRow("%s%s, installed", standIn.family, standIn.bold ? " bold" : "")
                << family << standIn.bold << family
                << int(standIn.bold ? QFont::Bold : QFont::Normal) << int(QFont::Unstretched);
            continue;
        }
#endif
        QTest::addRow("%s%s", standIn.family, standIn.bold ? " bold" : "")
            << family << standIn.bold << FaceDrawing(family, installed) << standIn.weight
            << standIn.stretch;
    }
}

void TestForm1::standInFaces()
{
    QFETCH(QString, family);
    QFETCH(bool, bold);
    QFETCH(QString, face);
    QFETCH(int, weight);
    QFETCH(int, stretch);

    QCOMPARE(StandInFor(family), face);
    const QFont font = NamedFont(family, 12, bold);
    const QFontInfo drawn(font);
    QCOMPARE(drawn.family(), face);
    QCOMPARE(drawn.weight(), weight);
    // A font whose stretch was not set reports AnyStretch, which is 0. It counts as unstretched,
    // 100, which is how the table writes it.
    QCOMPARE(font.stretch() == QFont::AnyStretch ? int(QFont::Unstretched) : font.stretch(),
             stretch);
    // As narrow as asked: a line of text against the same face at its own width.
    QFont unstretched = font;
    unstretched.setStretch(QFont::Unstretched);
    const QString text = u"Znakovi kodne stranice"_s;
    const double width = double(QFontMetrics(font).horizontalAdvance(text)) /
                         QFontMetrics(unstretched).horizontalAdvance(text);
    // A stretch of 75 should make the line about 0.75 times as wide. The tolerance of 0.1 accepts
    // ratios between 0.65 and 0.85, since widths are whole pixels and a face may come only in
    // certain widths.
    QVERIFY2(std::abs(width - (stretch == QFont::Unstretched ? 1.0 : stretch / 100.0)) < 0.1,
             qPrintable(QString::number(width)));
}

#ifndef Q_OS_WIN
void TestForm1::tahomaComesFromTheProgramsFontFolder()
{
    // Wine's Tahoma Bold is linked into the program's own font folder, which fontconfig
    // reads from its cache: Qt is not handed the font file, which it would read whole at each
    // start, yet the copyright sign is drawn in Tahoma.
    const QString folder =
        QCoreApplication::applicationDirPath() + u"/../share/ascii-tablica/fonts"_s;
    // The folder is found relative to the test's executable, so the font has to be in place there
    // before the test runs.
    QVERIFY2(QFileInfo(folder + u"/tahomabd.ttf"_s).isFile(), qPrintable(folder));
    // Fonts that a program hands to Qt are numbered from 0. An empty list for number 0 shows that
    // none was handed over.
    QCOMPARE(QFontDatabase::applicationFontFamilies(0), QStringList());
    auto* copyright = form->findChild<QLabel*>(u"Label6"_s);
    QCOMPARE(QFontInfo(copyright->font()).family(), u"Tahoma"_s);
    QVERIFY(QFontInfo(copyright->font()).bold());
}
#endif

void TestForm1::start()
{
    // QStringList(4) is four empty texts.
    QCOMPARE(texts(), QStringList(4));
    QCOMPARE(QApplication::focusWidget(), field(1));
    const QPoint centre = form->screen()->availableGeometry().center();
    // The frame counts as part of the window, and the available area leaves out panels and task
    // bars. Two pixels are allowed for rounding.
    const QPoint offset = form->frameGeometry().center() - centre;
    QVERIFY2(qAbs(offset.x()) <= 2 && qAbs(offset.y()) <= 2,
             qPrintable(u"%1,%2"_s.arg(form->frameGeometry().center().x())
                            .arg(form->frameGeometry().center().y())));
}

void TestForm1::tabCycle_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QList<int>>("order");

    // Five steps for four fields: the last two show that the round closes and starts again. From
    // Text1, Tab goes to 2, 3, 4, back to 1 and on to 2.
    QTest::newRow("Tab") << int(Qt::Key_Tab) << QList<int>{2, 3, 4, 1, 2};
    QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << QList<int>{4, 3, 2, 1, 4};
}

void TestForm1::tabCycle()
{
    QFETCH(int, key);
    QFETCH(QList<int>, order);

    for (const int next : order) {
        // Sent to whichever widget has the focus at that moment, so a wrong step also makes the
        // following ones start from the wrong place.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key),
                        key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        QCOMPARE(QApplication::focusWidget(), field(next));
    }
    // Only the fields may take the focus; otherwise another control could slip into the round.
    for (auto* widget : form->findChildren<QWidget*>()) {
        if (!qobject_cast<QLineEdit*>(widget))
            QCOMPARE(widget->focusPolicy(), Qt::NoFocus);
    }
}

void TestForm1::typing_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("refused");

    // The capital omega is the one character here that Windows-1250 lacks; blank, signs and
    // Croatian letters stay.
    QTest::newRow("Text1 takes anything in the code page")
        << 1 << u"a -.,č\u03A9Ž"_s << u"a -.,čŽ"_s << 1;
    // Six of the eight characters are refused: 'a', the blank, '-', '.', ',' and 'x'. A minus or a
    // comma can therefore not be typed, though the conversions understand both.
    QTest::newRow("Text2 digits only") << 2 << u"6a 5-.,x"_s << u"65"_s << 6;
    QTest::newRow("Text3 zeros and ones") << 3 << u"10212"_s << u"101"_s << 2;
    QTest::newRow("Text4 hexadecimal in either case") << 4 << u"4aFgG9"_s << u"4aF9"_s << 2;
    QTest::newRow("Text4 rejects Croatian letters") << 4 << u"čA"_s << u"A"_s << 1;
}

void TestForm1::typing()
{
    QFETCH(int, field);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, refused);

    QLineEdit* edit = this->field(field);
    edit->setFocus();
    // Connected before the typing, and read again at the end to show that the editing keys added
    // no beep.
    QSignalSpy beeps(form, &Form1::characterRefused);
    Type(edit, typed);
    QCOMPARE(edit->text(), shown);
    QCOMPARE(beeps.count(), refused);
    // The editing keys edit, without a beep.
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(edit->text(), shown.chopped(1));
    QTest::keyClick(edit, Qt::Key_Home);
    QTest::keyClick(edit, Qt::Key_Delete);
    // For "101" Backspace leaves "10", Delete at the start "0", and Delete before the last
    // character nothing. With the single "A" the later keys find an empty field and must still
    // pass silently.
    QCOMPARE(edit->text(), shown.chopped(1).mid(1));
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClick(edit, Qt::Key_Left);
    QTest::keyClick(edit, Qt::Key_Delete);
    QCOMPARE(edit->text(), shown.chopped(1).mid(1).chopped(1));
    QCOMPARE(beeps.count(), refused);
}

void TestForm1::everyTypedCharacterMeetsTheFilter_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("via");
    QTest::addColumn<QString>("character");
    QTest::addColumn<bool>("admitted");

    // Characters that Qt does not class as printable, and printable ones that the code page
    // lacks; only the soft hyphen (code 173) is a code page character, which Text1 admits.
    struct Case {
        const char* name;
        QString character;
        // Admission depends on this and on the field: the number fields refuse even the soft
        // hyphen, which is in the code page.
        bool inCodePage;
    };
    const Case cases[] = {
        {"soft hyphen U+00AD (173)", u"\u00AD"_s, true},
        {"left-to-right mark U+200E", u"\u200E"_s, false},
        {"right-to-left mark U+200F", u"\u200F"_s, false},
        {"private-use U+E001", u"\uE001"_s, false},
        {"'¢' (AltGr+C)", u"¢"_s, false},
        {"combining acute U+0301", u"\u0301"_s, false},
    };
    for (int field = 1; field <= 4; ++field) {
        for (const Case& c : cases) {
            // Each character comes by both ways into a field, as a key event and as text committed
            // by an input method. With the extra Ctrl+Shift row this makes 13 rows a field, 52 in
            // all.
            for (const char* via : {"key", "commit"}) {
                QTest::addRow("Text%d %s, %s", field, c.name, via)
                    << field << QString::fromLatin1(via) << c.character
                    << (c.inCodePage && field == 1);
            }
        }
        // Some platforms type joiners and direction marks with Ctrl+Shift.
        QTest::addRow("Text%d zero-width non-joiner U+200C, Ctrl+Shift key", field)
            << field << u"Ctrl+Shift key"_s << u"\u200C"_s << false;
    }
}

void TestForm1::everyTypedCharacterMeetsTheFilter()
{
    QFETCH(int, field);
    QFETCH(QString, via);
    QFETCH(QString, character);
    QFETCH(bool, admitted);

    QLineEdit* edit = this->field(field);
    edit->setFocus();
    // setText() puts the cursor at the end, so an admitted character must appear behind the "1",
    // and a refused one leaves just the "1".
    edit->setText(u"1"_s);
    QSignalSpy beeps(form, &Form1::characterRefused);
    if (via == u"commit"_s) {
        // A commit does not come as a key event, so a filter that looked at keys alone would let
        // it through.
        QInputMethodEvent event;
        event.setCommitString(character);
        QApplication::sendEvent(edit, &event);
    } else {
        // Ctrl+Shift with a character attached is still typing and must be judged by the filter,
        // not passed over as a command.
        const Qt::KeyboardModifiers modifiers =
            via == u"key"_s ? Qt::NoModifier : Qt::ControlModifier | Qt::ShiftModifier;
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, character, modifiers);
    }
    QCOMPARE(edit->text(), admitted ? u"1"_s + character : u"1"_s);
    QCOMPARE(beeps.count(), admitted ? 0 : 1);
}

void TestForm1::shortcutsInNumberFieldsAreSwallowed()
{
    // The clipboard starts with "12" and the field with "10", so the two texts tell which of the
    // chords took effect.
    QGuiApplication::clipboard()->setText(u"12"_s);
    for (int number = 1; number <= 4; ++number) {
        QLineEdit* edit = field(number);
        edit->setFocus();
        edit->setText(u"10"_s);
        edit->selectAll();
        QSignalSpy beeps(form, &Form1::characterRefused);
        QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_X, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        // Only the character field cuts "10" and pastes "10" back from the clipboard.
        QCOMPARE(edit->text(), u"10"_s);
        // In Text1 the copy or cut has put "10" on the clipboard. In the number fields the chords
        // did nothing and "12" is still there.
        QCOMPARE(QGuiApplication::clipboard()->text(), number == 1 ? u"10"_s : u"12"_s);
        // Put back so that the next paste is visible: at the end of "10" it makes "1012" in Text1,
        // and Ctrl+Z then takes it back.
        QGuiApplication::clipboard()->setText(u"12"_s);
        QTest::keyClick(edit, Qt::Key_End);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit->text(), number == 1 ? u"1012"_s : u"10"_s);
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(edit->text(), u"10"_s);
        // AltGr reaches some platforms as Ctrl+Alt and types its character.
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_V, u"@"_s,
                            Qt::ControlModifier | Qt::AltModifier);
        // Ctrl+Alt with '@' is a typed character and no command: Text1 takes it, the number fields
        // refuse it, and that refusal is the one beep counted below.
        QCOMPARE(edit->text(), number == 1 ? u"10@"_s : u"10"_s);
        // The swallowed chords are commands and pass silently; a refused character beeps.
        QCOMPARE(beeps.count(), number == 1 ? 0 : 1);
    }
}

void TestForm1::ctrlChords_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("chord");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<int>("cursor");

    // A data column holds a plain int, so key and modifier are packed into one number here and
    // unpacked by fromCombined() in the test.
    const auto ctrl = [](Qt::Key key) { return (Qt::ControlModifier | key).toCombined(); };
    QTest::newRow("Text1 Ctrl+A types 1, which the field lets through: all selected")
        << 1 << u"AB"_s << ctrl(Qt::Key_A) << u"AB"_s << u"AB"_s << 2;
    QTest::newRow("Text2 Ctrl+A types 1, swallowed: nothing selected")
        << 2 << u"65"_s << ctrl(Qt::Key_A) << u"65"_s << QString() << 2;
    // One undo takes back both letters, as they were typed in one go, and the cursor returns to 0.
    QTest::newRow("Text1 Ctrl+Z types 26, which the field lets through: undone")
        << 1 << u"AB"_s << ctrl(Qt::Key_Z) << QString() << QString() << 0;
    QTest::newRow("Text2 Ctrl+Z types 26, swallowed though there is typing to undo")
        << 2 << u"65"_s << ctrl(Qt::Key_Z) << u"65"_s << QString() << 2;
    // The counterpart to the rows above: a Ctrl chord that stands for no character must not be
    // swallowed in a number field. Ctrl+Left moves from 2 to 0, across the whole number.
    QTest::newRow("Text2 Ctrl+Left types nothing, so it is not filtered: the cursor moves")
        << 2 << u"65"_s << ctrl(Qt::Key_Left) << u"65"_s << QString() << 0;
}

void TestForm1::ctrlChords()
{
    QFETCH(int, field);
    QFETCH(QString, typed);
    QFETCH(int, chord);
    QFETCH(QString, text);
    QFETCH(QString, selected);
    QFETCH(int, cursor);

    QLineEdit* edit = this->field(field);
    edit->setFocus();
    Type(edit, typed);
    // Would record a box if a chord set off a conversion; none is expected.
    BoxWatcher watcher(form);
    const QKeyCombination combination = QKeyCombination::fromCombined(chord);
    QTest::keyClick(edit, combination.key(), combination.keyboardModifiers());
    // Only the field typed in may hold text. If a chord had started the cascade, the other fields
    // would be filled.
    QStringList after(4);
    after[field - 1] = text;
    QCOMPARE(texts(), after);
    QCOMPARE(edit->selectedText(), selected);
    QCOMPARE(edit->cursorPosition(), cursor);
    QCOMPARE(watcher.boxes, QStringList());
}

void TestForm1::keysThatTypeNothingPassSilently_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("keyText");
    QTest::addColumn<QString>("after");

    // Each field holds "10", the cursor at its start. The texts are those that X11 attaches.
    for (int field = 1; field <= 4; ++field) {
        // Delete arrives with a character attached, yet it must delete the "1" at the cursor and
        // leave "0" instead of being refused as input.
        QTest::addRow("Text%d Delete with the text \\x7f deletes", field)
            << field << int(Qt::Key_Delete) << int(Qt::NoModifier) << u"\x7f"_s << u"0"_s;
        QTest::addRow("Text%d U+001F without Ctrl types nothing", field)
            << field << int(Qt::Key_unknown) << int(Qt::NoModifier) << u"\x1f"_s << u"10"_s;
        QTest::addRow("Text%d Ctrl+'.' types nothing", field)
            << field << int(Qt::Key_Period) << int(Qt::ControlModifier) << u"."_s << u"10"_s;
    }
}

void TestForm1::keysThatTypeNothingPassSilently()
{
    QFETCH(int, field);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, keyText);
    QFETCH(QString, after);

    QLineEdit* edit = this->field(field);
    edit->setFocus();
    edit->setText(u"10"_s);
    // At the start, so that Delete has something to remove; setText() leaves the cursor at the
    // end.
    edit->setCursorPosition(0);
    QSignalSpy beeps(form, &Form1::characterRefused);
    QTest::sendKeyEvent(QTest::Click, edit, Qt::Key(key), keyText,
                        Qt::KeyboardModifiers(modifiers));
    QCOMPARE(edit->text(), after);
    // Ignoring a key is not refusing a character, so no beep may be heard in these rows.
    QCOMPARE(beeps.count(), 0);
}

void TestForm1::qtsOwnTextsAreCroatian()
{
    // The character field's context menu, opened as the Menu key opens it.
    QLineEdit* edit = field(1);
    const QPoint at = edit->rect().center();
    // The reason Keyboard marks the event as coming from the Menu key and not from the mouse.
    QContextMenuEvent event(QContextMenuEvent::Keyboard, at, edit->mapToGlobal(at));
    QApplication::sendEvent(edit, &event);
    QTRY_VERIFY(QApplication::activePopupWidget());
    QStringList menu;
    for (const QAction* action : QApplication::activePopupWidget()->actions()) {
        // A menu item's text holds its name, a tab and its shortcut; the part before the tab is
        // kept.
        if (!action->isSeparator())
            menu << action->text().section(u'\t', 0, 0);
    }
    QApplication::activePopupWidget()->close();
    for (const QString& text :
         {u"&Poništi"_s, u"&Izreži"_s, u"&Kopiraj"_s, u"&Zalijepi"_s, u"Odaberi sve"_s})
        QVERIFY2(menu.contains(text), qPrintable(menu.join(u", "_s)));

    // A box keeps its one OK button, worded "U redu".
    QStringList buttons;
    QTimer poll;
    // A check inside the lambda could not end the test, so the button texts are gathered and
    // compared after the key press has returned.
    connect(&poll, &QTimer::timeout, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        for (const QAbstractButton* button : box->buttons())
            buttons << button->text();
        box->button(QMessageBox::Ok)->click();
    });
    poll.start(5);
    field(2)->setFocus();
    Type(field(2), u"20"_s);
    QTest::keyClick(field(2), Qt::Key_Return);
    // 20 is below 32, so two conversions warn, one box each. Two entries in the list thus also
    // show that a box has no second button.
    QCOMPARE(buttons, (QStringList{u"U redu"_s, u"U redu"_s}));
}

void TestForm1::composedCharactersPassTheFilter_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("commit");
    QTest::addColumn<QString>("shown");

    QTest::newRow("Text1 'č' from a dead key") << 1 << u"č"_s << u"č"_s;
    // The commit is filtered character by character: the emoji and 'ñ' are left out while 'ž' and
    // '5' around them stay. The emoji is two UTF-16 units, and neither may remain.
    QTest::newRow("Text1 drops what the code page lacks") << 1 << u"ž\U0001F600ñ5"_s << u"ž5"_s;
    QTest::newRow("Text2 keeps the digits") << 2 << u"č5x"_s << u"5"_s;
    // With nothing admitted the field stays empty.
    QTest::newRow("Text4 'é'") << 4 << u"é"_s << QString();
}

void TestForm1::composedCharactersPassTheFilter()
{
    QFETCH(int, field);
    QFETCH(QString, commit);
    QFETCH(QString, shown);

    QLineEdit* edit = this->field(field);
    edit->setFocus();
    QInputMethodEvent event;
    event.setCommitString(commit);
    QApplication::sendEvent(edit, &event);
    QCOMPARE(edit->text(), shown);
}

void TestForm1::enterCascade_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<qreal>("binaryPoints");

    // Cases of the logic's table, typed and ended by one of Enter's keys.
    const std::pair<const char*, QKeyCombination> rows[] = {
        {"Text1 'A'", Qt::Key_Return},
        {"Text1 'A'", Qt::ControlModifier | Qt::Key_M}, // types 13, an Enter
        {"Text1 'č'", Qt::Key_Enter},
        {"Text2 '1000'", Qt::Key_Return},
        {"Text2 '3000000000'", Qt::Key_Return},
        {"Text2 '2147483647'", Qt::Key_Return},
        {"Text3 '1000001'", Qt::Key_Return},
        {"Text4 '1F'", Qt::Key_Return},
        {"Text4 '4a'", Qt::Key_Enter},
    };
    for (const auto& [name, key] : rows) {
        // Expected texts, boxes and font size come from the shared table, so the window is held to
        // the same results as the logic behind it. The name has to match an entry there.
        const CascadeCase& c = CascadeCaseNamed(name);
        QTest::addRow("%s, %s", name, qPrintable(QKeySequence(key).toString()))
            << c.field << c.typed << int(key.toCombined()) << c.after << c.boxes
            << qreal(c.fontSize);
    }
}

void TestForm1::enterCascade()
{
    QFETCH(int, field);
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(QStringList, after);
    QFETCH(QStringList, boxes);
    QFETCH(qreal, binaryPoints);

    QLineEdit* edit = this->field(field);
    edit->setFocus();
    Type(edit, typed);
    // Makes sure that the filter let the whole input through before Enter is judged.
    QCOMPARE(edit->text(), typed);
    // Must exist before the key press, which would otherwise wait for someone to close the box.
    BoxWatcher watcher(form);
    const QKeyCombination chord = QKeyCombination::fromCombined(key);
    QTest::keyClick(edit, chord.key(), chord.keyboardModifiers());
    QCOMPARE(texts(), after);
    QCOMPARE(watcher.boxes, boxes);
    // Text3 is the field whose font follows the size of the number.
    QCOMPARE(this->field(3)->font().pointSizeF(), binaryPoints);
    // The cascade writes to other fields but must leave the user where the typing was.
    QCOMPARE(form->focusWidget(), edit);
}

void TestForm1::writtenFieldsShowTheirStart()
{
    QLineEdit* text4 = field(4);
    text4->setFocus();
    Type(text4, u"FFFF"_s);
    BoxWatcher watcher(form);
    QTest::keyClick(text4, Qt::Key_Return);
    const QString ones(16, u'1');
    QCOMPARE(texts(), (QStringList{{}, u"65535"_s, ones, u"FFFF"_s}));
    // FFFF is 65535, above 255, so the character cannot be shown and one warning comes. The
    // recorded texts already hold the sixteen ones, which means that the binary field was written
    // before the warning.
    QCOMPARE(watcher.boxes, QStringList{u"range:|65535|"_s + ones + u"|FFFF"_s});

    // Both numbers are wider than their fields: each shows its first digit at the left edge.
    for (const int number : {2, 3}) {
        QLineEdit* written = field(number);
        written->grab(); // lays the text out as the screen shows it
        QCOMPARE(written->cursorPosition(), 0);
        // Asks which character position lies at the left edge: 0 means that the text is not
        // scrolled. The cursor position alone would not prove it.
        QCOMPARE(written->cursorPositionAt(QPoint(0, written->height() / 2)), 0);
    }
    // The field typed in keeps its cursor where the typing left it.
    QCOMPARE(text4->cursorPosition(), 4);
}

void TestForm1::characterToolTipNamesItsEncodings()
{
    QLineEdit* text1 = field(1);
    // Kept from the untouched field, to be compared again once the field has been emptied.
    const QString whatItHolds = text1->toolTip();
    QVERIFY(whatItHolds.contains(u"Windows-1250"_s));

    QLineEdit* text2 = field(2);
    text2->setFocus();
    Type(text2, u"232"_s);
    QTest::keyClick(text2, Qt::Key_Return);
    // 232 is hexadecimal E8, the Windows-1250 code that the tool tip repeats beside the letter's
    // Unicode number and its two UTF-8 bytes.
    QCOMPARE(text1->text(), u"č"_s);
    QCOMPARE(text1->toolTip(),
             u"č: Unicode U+010D, UTF-8 C4 8D, Windows-1250 E8. Tablicu znakova otvara F2."_s);

    // Emptied by the next cascade, the field says again what it holds.
    text2->clear();
    QTest::keyClick(text2, Qt::Key_Return);
    QCOMPARE(text1->text(), QString());
    QCOMPARE(text1->toolTip(), whatItHolds);

    text1->setFocus();
    Type(text1, u"€"_s);
    QTest::keyClick(text1, Qt::Key_Return);
    // Here the character was typed and not written by a conversion, and the tool tip must follow
    // all the same: 128 is hexadecimal 80.
    QCOMPARE(field(2)->text(), u"128"_s);
    QCOMPARE(text1->toolTip(),
             u"€: Unicode U+20AC, UTF-8 E2 82 AC, Windows-1250 80. Tablicu znakova otvara F2."_s);
}

void TestForm1::pastedTextFailsWithABoxAndTheProgramGoesOn_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QString>("box");

    // A failure's box is recorded with the number of its icon, its title and its text, then a
    // colon and the four fields. The box for too large numbers has the short name "tooBig".
    const QString error = u"%1|Pogreška|"_s.arg(QMessageBox::Critical);
    const QString tooBig = u"tooBig"_s;
    const QString ones32(32, u'1');
    QTest::newRow("Text3 thirty-two ones")
        << 3 << ones32 << QStringList{{}, {}, ones32, {}} << tooBig + u":||"_s + ones32 + u'|';
    QTest::newRow("Text4 '80000000'")
        << 4 << u"80000000"_s << QStringList{{}, {}, {}, u"80000000"_s}
        << tooBig + u":|||80000000"_s;
    const QString long255 = QString(254, u'0') + u'1';
    // 254 zeros and a one have the value 1; the length is what fails. The box shows a plain line
    // feed where the message has a carriage return before it.
    QTest::newRow("Text3 255 digits")
        << 3 << long255 << QStringList{{}, {}, long255, {}}
        << error + u"Zapis je predugačak !\n(max. 254 znamenke):||"_s + long255 + u'|';
    QTest::newRow("Text2 four hundred nines")
        << 2 << QString(400, u'9') << QStringList{{}, QString(400, u'9'), {}, {}}
        << tooBig + u":|"_s + QString(400, u'9') + u"||"_s;
    // Qt writes the largest double out exactly: 309 digits.
    const QString beyondLargest =
        QString::number(std::numeric_limits<double>::max(), 'f', 0).chopped(8) + QString(8, u'9');
    // The excess is below 10^8, while neighbouring doubles are about 2 * 10^292 apart here.
    // Rounding to the nearest double would give the largest one and hide the excess, yet the
    // number must be reported as too big.
    QTest::newRow("Text2 the largest double's last eight digits made 9, beyond it")
        << 2 << beyondLargest << QStringList{{}, beyondLargest, {}, {}}
        << tooBig + u":|"_s + beyondLargest + u"||"_s;
    QTest::newRow("Text2 '12a'") << 2 << u"12a"_s << QStringList{{}, u"12a"_s, {}, {}}
                                 << error + u"Upisani tekst nije broj !:|12a||"_s;
    QTest::newRow("Text1 emoji") << 1 << u"\U0001F600"_s << QStringList{u"\U0001F600"_s, {}, {}, {}}
                                 << error + u"Znak nije u kodnoj stranici 1250 !:\U0001F600|||"_s;
}

void TestForm1::pastedTextFailsWithABoxAndTheProgramGoesOn()
{
    QFETCH(int, field);
    QFETCH(QString, pasted);
    QFETCH(QStringList, after);
    QFETCH(QString, box);

    // Every field starts with a "7", so the empty texts expected afterwards show that the cascade
    // cleared the other fields before it failed.
    for (int number = 1; number <= 4; ++number)
        this->field(number)->setText(u"7"_s);
    QLineEdit* edit = this->field(field);
    edit->setFocus();
    edit->clear();
    QGuiApplication::clipboard()->setText(pasted);
    edit->paste(); // what the context menu's Paste does, past every key filter
    // Shows that the paste was neither filtered nor cut short, without which the failure could not
    // be reached.
    QCOMPARE(edit->text(), pasted);

    BoxWatcher watcher(form);
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(watcher.boxes, QStringList{box});
    QCOMPARE(texts(), after);

    // The program still answers.
    this->field(1)->setFocus();
    this->field(1)->setText(u"A"_s);
    QTest::keyClick(this->field(1), Qt::Key_Return);
    // A normal conversion after the failure fills all the fields from 'A': 65, 1000001 and 41.
    QCOMPARE(texts(), (QStringList{u"A"_s, u"65"_s, u"1000001"_s, u"41"_s}));
}

void TestForm1::backgroundPicture()
{
    const QImage image = form->grab().toImage();
    const QColor buttonFace = form->palette().color(QPalette::Button);
    // Column 400 is the last of the window's 401. Every twentieth row is enough here.
    for (int y = 0; y < image.height(); y += 20)
        QCOMPARE(image.pixelColor(400, y), buttonFace);
    // Top left is the picture's white, well away from any control.
    QCOMPARE(image.pixelColor(1, 1), QColor(Qt::white));

    // Under the controls, the window draws the tree's JPEG as Qt decodes it, pixel for pixel.
    QImage own(form->size(), QImage::Format_RGB32);
    // With only the background flag the child widgets are left out of the picture.
    form->render(&own, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    // ASSETS_DIR is set by the build as a string literal and joined to the file name by the
    // compiler. Both pictures get the same format, so that equal pixels compare equal.
    const QImage jpeg =
        QImage(QStringLiteral(ASSETS_DIR "/background.jpg")).convertToFormat(QImage::Format_RGB32);
    QVERIFY2(!jpeg.isNull(), "the JPEG reader could not read assets/background.jpg");
    // The window and the picture differ in size, so only the area that both have is compared.
    const QRect shown = jpeg.rect() & own.rect();
    QCOMPARE(own.copy(shown), jpeg.copy(shown));
}

void TestForm1::clicksOutsideTheQuestionMarkDoNothing()
{
    for (const QString& name : {u"Label1"_s, u"Label3"_s, u"Label4"_s, u"Label6"_s})
        QTest::mouseClick(form->findChild<QWidget*>(name), Qt::LeftButton);
    // A point on the bare window between the fields and the maker's mark, with no control under
    // it.
    QTest::mouseClick(form, Qt::LeftButton, {}, QPoint(200, 150));
    QCOMPARE(texts(), QStringList(4));
    QVERIFY(!InfoWindow());
    // The fields lie above the captions where their boxes overlap.
    QCOMPARE(form->childAt(40, 91), field(1));
}

void TestForm1::questionMarkOpensNoInfoWindowFor_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QPoint>("releasedAt");

    const QPoint inside(12, 12);
    QTest::newRow("a right click") << int(Qt::RightButton) << inside;
    QTest::newRow("a middle click") << int(Qt::MiddleButton) << inside;
    // Ten pixels left of the picture: moving off the button before letting go takes the click
    // back.
    QTest::newRow("a left press released outside it") << int(Qt::LeftButton) << QPoint(-10, 12);
}

void TestForm1::questionMarkOpensNoInfoWindowFor()
{
    QFETCH(int, button);
    QFETCH(QPoint, releasedAt);

    auto* image = form->findChild<QWidget*>(u"Image1"_s);
    QTest::mousePress(image, Qt::MouseButton(button), {}, QPoint(12, 12));
    // The release goes to the picture even when it lies outside, as Qt sends it to the widget that
    // got the press.
    QTest::mouseRelease(image, Qt::MouseButton(button), {}, releasedAt);
    QVERIFY(!InfoWindow());
    // An ordinary click afterwards must still work. This shows that the earlier press left nothing
    // behind, and that the check above did not pass merely because the picture was dead.
    clickImage1();
    QVERIFY(InfoWindow());
}

void TestForm1::infoWindowOpensOnceAndClosesOnItsContent()
{
    clickImage1();
    QPointer<QWidget> info = InfoWindow();
    QVERIFY(info);
    // A window with a parent would be destroyed together with it, but this one has to be able to
    // outlive the main window.
    QVERIFY(!info->parentWidget());
    QVERIFY(!info->isModal());
    // A second click brings the same window to the front, raised and active.
    form->activateWindow();
    // The main window must really be in front first, or the second click would have nothing to
    // bring forward.
    QVERIFY(QTest::qWaitForWindowActive(form));
    // Raising a window sends it this event, so a count of one means that the second click raised
    // it once.
    const EventCounter restacked(info, QEvent::ZOrderChange);
    clickImage1();
    QCOMPARE(InfoWindow(), info.data());
    QVERIFY(QTest::qWaitForWindowActive(info));
    QCOMPARE(restacked.count, 1);

    // A click in the margin leaves it open; one on the content closes and destroys it.
    for (const QPoint margin : {QPoint(4, 100), QPoint(100, 4), QPoint(313, 100), QPoint(100, 211)})
        QTest::mouseClick(info, Qt::LeftButton, {}, margin);
    DeletePosted();
    // The pending deletions have been carried out by now, so a window that is still there was not
    // closed by the margin clicks.
    QVERIFY(info && info->isVisible());
    QTest::mouseClick(info->findChild<QWidget*>(u"lblFolia"_s), Qt::LeftButton, {},
                      QPoint(150, 100));
    DeletePosted();
    QVERIFY(!info);

    // Opened again, moved and closed with a double click, it comes back centred.
    clickImage1();
    info = InfoWindow();
    QVERIFY(info);
    // The place of a freshly opened window; the last line expects it again although the window was
    // moved by (50, 30) before it closed.
    const QPoint centred = info->pos();
    info->move(centred + QPoint(50, 30));
    // Through the window, so that the double click comes as press, release, press, release.
    QTest::mouseDClick(info->windowHandle(), Qt::LeftButton, {}, QPoint(100, 100));
    DeletePosted();
    QVERIFY(!info);
    clickImage1();
    QVERIFY(InfoWindow());
    QCOMPARE(InfoWindow()->pos(), centred);
}

void TestForm1::infoWindowOutlivesTheMainWindow()
{
    clickImage1();
    QPointer<QWidget> info = InfoWindow();
    QVERIFY(info);

    // The program runs until its last window closes: here the Info window, after the main
    // window has gone.
    bool infoOutlivedForm = false;
    // Waits for the event loop that exec() starts below. Closed before that, the main window would
    // not show whether the program keeps running.
    QTimer::singleShot(0, form, &QWidget::close);
    // Bound to the Info window, so it does not run if that was destroyed with the main window. The
    // variables it refers to live on, as exec() returns before this function ends.
    QTimer::singleShot(100, info, [&] {
        infoOutlivedForm = !form && info->isVisible();
        info->close();
    });
    // Ends a program that would otherwise hang: exec() then returns 1 and the comparison fails
    // after five seconds.
    QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(1); });
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(infoOutlivedForm);
}

void TestForm1::f1OpensTheInfoWindowAndEscapeClosesIt()
{
    field(2)->setFocus();
    // Sent to the window and not to the field, so that it takes the way of a real key press, on
    // which shortcuts are looked up.
    QTest::keyClick(form->windowHandle(), Qt::Key_F1);
    QPointer<QWidget> info = InfoWindow();
    QVERIFY(info);
    QVERIFY(!info->isModal());

    // Pressed again in the main window, it brings the same window to the front.
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    QTest::keyClick(form->windowHandle(), Qt::Key_F1);
    QCOMPARE(InfoWindow(), info.data());
    QTRY_COMPARE(QApplication::activeWindow(), info.data());
    // Nothing in the Info window holds the focus, so Escape has to be handled by the window as a
    // whole.
    QCOMPARE(QApplication::focusWidget(), nullptr);

    QTest::keyClick(info->windowHandle(), Qt::Key_Escape);
    DeletePosted();
    QVERIFY(!info);
    // Neither F1 nor Escape may have typed anything into a field.
    QCOMPARE(texts(), QStringList(4));
}

void TestForm1::image1IsAButtonThatScreenReadersPress()
{
    QAccessibleInterface* image =
        QAccessible::queryAccessibleInterface(form->findChild<QWidget*>(u"Image1"_s));
    QVERIFY(image);
    QCOMPARE(image->role(), QAccessible::Button);
    QCOMPARE(image->text(QAccessible::Name), u"Info"_s);
    QAccessibleActionInterface* actions = image->actionInterface();
    QVERIFY(actions);
    const QString press = QAccessibleActionInterface::pressAction();
    // A label by itself offers no action; a screen reader has to find exactly the one for
    // pressing.
    QCOMPARE(actions->actionNames(), QStringList{press});
    // Tells the reader's user about the key that does the same.
    QCOMPARE(actions->keyBindingsForAction(press), QStringList{u"F1"_s});
    actions->doAction(press);
    QVERIFY(InfoWindow());
    actions->doAction(press);
    QVERIFY(InfoWindow()); // still exactly one
}

void TestForm1::contextMenuOpensWithShiftF10_data()
{
    QTest::addColumn<int>("field");
    for (int field = 1; field <= 4; ++field)
        QTest::addRow("Text%d", field) << field;
}

void TestForm1::contextMenuOpensWithShiftF10()
{
    QFETCH(int, field);

    QLineEdit* edit = this->field(field);
    edit->setFocus();
    edit->setText(u"10"_s);
    QTest::keyClick(edit, Qt::Key_F10, Qt::ShiftModifier);
    // Watched through a QPointer to show at the end that closing also destroys the menu. If no
    // menu is open, the cast gives null and the next check fails.
    QPointer<QMenu> menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    // Where the Menu key opens it: at the text cursor (moved left where the screen ends).
    const QPoint cursor =
        edit->mapToGlobal(edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center());
    // The height must match exactly. Sideways it is enough that the cursor lies within the menu's
    // width, as the menu may have been moved to fit on the screen.
    QCOMPARE(menu->y(), cursor.y());
    QVERIFY(menu->geometry().left() <= cursor.x() && cursor.x() <= menu->geometry().right());
    QVERIFY(menu->actions().size() >= 6);
    // The key press must open the menu without disturbing the text.
    QCOMPARE(edit->text(), u"10"_s);
    menu->close();
    DeletePosted();
    QVERIFY(!menu);
}

void TestForm1::contextMenuShowsOnlyShortcutsThatWork_data()
{
    contextMenuOpensWithShiftF10_data(); // one row for each field
}

void TestForm1::contextMenuShowsOnlyShortcutsThatWork()
{
    QFETCH(int, field);

    QLineEdit* edit = this->field(field);
    edit->setFocus();
    // Gives null when no menu opened, which the callers check before using it.
    const auto openMenu = [edit] {
        QTest::keyClick(edit, Qt::Key_F10, Qt::ShiftModifier);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    };
    // A typed digit to undo, "01" selected, "1" on the clipboard; where the platform has an
    // X primary selection, "0" in it, so that a key that pastes the selection shows.
    const auto prepare = [edit] {
        // setText() clears the undo history, so the one typed digit is what undo can take back:
        // "10" becomes "101", and from position 1 two characters, "01", are selected.
        edit->setText(u"10"_s);
        QTest::keyClick(edit, Qt::Key_1);
        edit->setSelection(1, 2);
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->setText(u"1"_s);
        if (clipboard->supportsSelection())
            clipboard->setText(u"0"_s, QClipboard::Selection);
    };
    // Text, selection and clipboard together tell copy, cut, paste, delete, undo and select all
    // apart from the same starting point.
    const auto state = [edit] {
        return QStringList{edit->text(), edit->selectedText(),
                           QGuiApplication::clipboard()->text()};
    };

    prepare();
    QMenu* menu = openMenu();
    QVERIFY(menu);
    QStringList shortcuts;
    // Items without a shortcut and separators add an empty entry, so that position i in the list
    // stays position i in the menu when it is opened again.
    for (QAction* action : menu->actions())
        shortcuts << action->text().section(u'\t', 1);
    menu->close();

    // Each is a key that usual keyboards have: F13 and above are found on few.
    for (const QString& shortcut : std::as_const(shortcuts)) {
        const QKeySequence keys = QKeySequence::fromString(shortcut, QKeySequence::NativeText);
        // Empty entries pass. Of the others the key must not lie between F13 and F35.
        QVERIFY2(keys.isEmpty() || keys[0].key() < Qt::Key_F13 || keys[0].key() > Qt::Key_F35,
                 qPrintable(shortcut));
    }

    // Each shortcut that the menu shows does what its menu item does.
    for (qsizetype i = 0; i < shortcuts.size(); ++i) {
        if (shortcuts[i].isEmpty())
            continue;
        // The starting state is set up anew before either way is tried, since the one before has
        // changed the text or the clipboard.
        prepare();
        menu = openMenu();
        QVERIFY(menu);
        const QString item = menu->actions().at(i)->text();
        // Triggered directly, then the menu is closed, so that the later key presses go to the
        // field and not to an open menu.
        menu->actions().at(i)->trigger();
        menu->close();
        const QStringList byMenu = state();
        prepare();
        // The same shortcut text that the menu shows is parsed back into keys and pressed; a name
        // that cannot be read back would do nothing and show up as a different state.
        QTest::keySequence(edit, QKeySequence::fromString(shortcuts[i], QKeySequence::NativeText));
        QVERIFY2(state() == byMenu, qPrintable(item + u": "_s + state().join(u'|') +
                                               u" instead of "_s + byMenu.join(u'|')));
    }
    // Key names are shown in the interface's language ("Umetni" for Insert).
    const auto shown = [](QKeyCombination keys) {
        return QKeySequence(keys).toString(QKeySequence::NativeText);
    };
    // The number fields swallow Ctrl+C and Ctrl+V, so their menus have to show the Insert chords,
    // which type no character.
    const QString copy = shown(field == 1 ? Qt::CTRL | Qt::Key_C : Qt::CTRL | Qt::Key_Insert);
    const QString paste = shown(field == 1 ? Qt::CTRL | Qt::Key_V : Qt::SHIFT | Qt::Key_Insert);
    QVERIFY2(shortcuts.contains(copy) && shortcuts.contains(paste),
             qPrintable(shortcuts.join(u',')));
}

QTEST_MAIN(TestForm1)
#include "tst_form1.moc"
