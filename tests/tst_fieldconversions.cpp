/*
 * Runs the conversions between a character, its decimal code and its binary and hexadecimal
 * notation on four text fields, without a window. A test fills the fields of a fresh HeadlessForm,
 * calls one conversion through a table of member function pointers, and then compares what is
 * left: the four texts, the boxes that were raised and the reason of a failure. Two kinds of bad
 * input are told apart throughout: one raises a box and the conversion returns, the other throws a
 * ConversionFailure, whose reason is turned into a message. Further tests follow the font size of
 * Text3, which a conversion sets and later ones may leave alone.
 */
#include "headlessform.h"
#include "messages.h"
#include "testsupport.h"

#include <QTest>
#include <functional>
#include <map>

using namespace Qt::StringLiterals;

namespace {

using Conversion = void (FieldConversions::*)();

// Lets a data row name its conversion as text. The tests look names up with at(), which throws on
// a misspelt name where operator[] could not be used on a const map.
const std::map<QString, Conversion> conversions = {
    {u"Znak2Ascii"_s, &FieldConversions::Znak2Ascii},
    {u"Ascii2Znak"_s, &FieldConversions::Ascii2Znak},
    {u"Ascii2Bin"_s, &FieldConversions::Ascii2Bin},
    {u"Ascii2Hex"_s, &FieldConversions::Ascii2Hex},
    {u"Bin2Ascii"_s, &FieldConversions::Bin2Ascii},
    {u"Hex2Ascii"_s, &FieldConversions::Hex2Ascii},
};

} // namespace

class TestFieldConversions : public QObject {
    Q_OBJECT

private slots:
    void conversion_data();
    void conversion();
    void fontRule_data();
    void fontRule();
    void fontSizeOutlastsLaterConversions();
    void boxTexts();
    void failureMessages_data();
    void failureMessages();
};

void TestFieldConversions::conversion_data()
{
    // The lists hold the texts of Text1 to Text4 in that order: character, decimal, binary,
    // hexadecimal. An empty failure means that the conversion returned normally.
    QTest::addColumn<QString>("procedure");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("failure");

    // The fields that a procedure does not name hold other texts, to show they stay.
    const auto row = [](const char* name, const QString& procedure, const QStringList& before,
                        const QStringList& after, const QStringList& boxes = {},
                        const QString& failure = {}) {
        QTest::newRow(name) << procedure << before << after << boxes << failure;
    };

    row("Znak2Ascii 'A'", u"Znak2Ascii"_s, {u"A"_s, u"x"_s, u"y"_s, u"z"_s},
        {u"A"_s, u"65"_s, u"y"_s, u"z"_s});
    // Of several characters the first one counts: 'A' gives 65 and the 'B' is ignored.
    row("Znak2Ascii 'AB'", u"Znak2Ascii"_s, {u"AB"_s, {}, {}, {}}, {u"AB"_s, u"65"_s, {}, {}});
    row("Znak2Ascii blank", u"Znak2Ascii"_s, {u" "_s, {}, {}, {}}, {u" "_s, u"32"_s, {}, {}});
    // The number is the code in Windows-1250, 232, and not the Unicode value of the letter, which
    // is 269.
    row("Znak2Ascii 'č'", u"Znak2Ascii"_s, {u"č"_s, {}, {}, {}}, {u"č"_s, u"232"_s, {}, {}});
    row("Znak2Ascii control character, no range test", u"Znak2Ascii"_s, {u"\u0007"_s, {}, {}, {}},
        {u"\u0007"_s, u"7"_s, {}, {}});
    // Empty input clears the target field and leaves the other two as they were.
    row("Znak2Ascii empty", u"Znak2Ascii"_s, {{}, u"65"_s, u"y"_s, u"z"_s},
        {{}, {}, u"y"_s, u"z"_s});
    row("Znak2Ascii outside the code page", u"Znak2Ascii"_s, {u"\u03A9"_s, u"x"_s, {}, {}},
        {u"\u03A9"_s, u"x"_s, {}, {}}, {}, u"NotInCodePage"_s);

    row("Ascii2Znak '65'", u"Ascii2Znak"_s, {u"x"_s, u"65"_s, u"y"_s, u"z"_s},
        {u"A"_s, u"65"_s, u"y"_s, u"z"_s});
    row("Ascii2Znak '065' stays", u"Ascii2Znak"_s, {{}, u"065"_s, {}, {}},
        {u"A"_s, u"065"_s, {}, {}});
    row("Ascii2Znak '32'", u"Ascii2Znak"_s, {{}, u"32"_s, {}, {}}, {u" "_s, u"32"_s, {}, {}});
    row("Ascii2Znak '255'", u"Ascii2Znak"_s, {{}, u"255"_s, {}, {}},
        {u"\u02D9"_s, u"255"_s, {}, {}});
    // The decimal separator is a comma. 65,5 lies halfway and goes to the even neighbour 66, which
    // is 'B'; the field itself keeps its text.
    row("Ascii2Znak '65,5' to even", u"Ascii2Znak"_s, {{}, u"65,5"_s, {}, {}},
        {u"B"_s, u"65,5"_s, {}, {}});
    // Together with '256' below this brackets the range: 32 and 255 are converted, 31 and 256
    // raise the box and change no field. A recorded box holds its kind and then the four texts at
    // that moment, parted by '|'.
    row("Ascii2Znak '31'", u"Ascii2Znak"_s, {u"x"_s, u"31"_s, u"y"_s, u"z"_s},
        {u"x"_s, u"31"_s, u"y"_s, u"z"_s}, {u"range:x|31|y|z"_s});
    row("Ascii2Znak '256'", u"Ascii2Znak"_s, {u"x"_s, u"256"_s, u"y"_s, u"z"_s},
        {u"x"_s, u"256"_s, u"y"_s, u"z"_s}, {u"range:x|256|y|z"_s});
    row("Ascii2Znak '255,5' rounds nowhere, is out of range", u"Ascii2Znak"_s,
        {{}, u"255,5"_s, {}, {}}, {{}, u"255,5"_s, {}, {}}, {u"range:|255,5||"_s});
    // An empty number clears the character and the hexadecimal field but leaves the binary one,
    // here "y".
    row("Ascii2Znak empty", u"Ascii2Znak"_s, {u"x"_s, {}, u"y"_s, u"z"_s}, {{}, {}, u"y"_s, {}});
    row("Ascii2Znak no number", u"Ascii2Znak"_s, {u"x"_s, u"abc"_s, {}, {}},
        {u"x"_s, u"abc"_s, {}, {}}, {}, u"NotANumber"_s);

    row("Ascii2Bin '65'", u"Ascii2Bin"_s, {u"x"_s, u"65"_s, u"y"_s, u"z"_s},
        {u"x"_s, u"65"_s, u"1000001"_s, u"z"_s});
    row("Ascii2Bin '0'", u"Ascii2Bin"_s, {{}, u"0"_s, {}, {}}, {{}, u"0"_s, u"0"_s, {}});
    row("Ascii2Bin '1000', no range test", u"Ascii2Bin"_s, {{}, u"1000"_s, {}, {}},
        {{}, u"1000"_s, u"1111101000"_s, {}});
    // 2147483647 is 2^31 - 1, so its binary form is 31 ones. One more, in the next row, raises the
    // box.
    row("Ascii2Bin '2147483647'", u"Ascii2Bin"_s, {{}, u"2147483647"_s, {}, {}},
        {{}, u"2147483647"_s, QString(31, u'1'), {}});
    row("Ascii2Bin '2147483648'", u"Ascii2Bin"_s, {u"x"_s, u"2147483648"_s, u"y"_s, u"z"_s},
        {u"x"_s, u"2147483648"_s, u"y"_s, u"z"_s}, {u"tooBig:x|2147483648|y|z"_s});
    // A negative number is written as a minus sign and its magnitude, 5 = 101, not in two's
    // complement.
    row("Ascii2Bin '-5'", u"Ascii2Bin"_s, {{}, u"-5"_s, {}, {}}, {{}, u"-5"_s, u"-101"_s, {}});
    row("Ascii2Bin empty", u"Ascii2Bin"_s, {u"x"_s, {}, u"y"_s, u"z"_s}, {u"x"_s, {}, {}, {}});
    // A double ends near 1.8 * 10^308, so 400 digits cannot be held and the conversion throws
    // before it touches Text3.
    row("Ascii2Bin 400 nines", u"Ascii2Bin"_s, {{}, QString(400, u'9'), u"y"_s, {}},
        {{}, QString(400, u'9'), u"y"_s, {}}, {}, u"BeyondDouble"_s);
    // The two ends of the integer range differ: a number too large raises a box, one too small
    // ends in a failure.
    row("Ascii2Bin below the integer range", u"Ascii2Bin"_s, {{}, u"-3000000000"_s, u"y"_s, {}},
        {{}, u"-3000000000"_s, u"y"_s, {}}, {}, u"BeyondInteger"_s);

    row("Ascii2Hex '65'", u"Ascii2Hex"_s, {u"x"_s, u"65"_s, u"y"_s, u"z"_s},
        {u"x"_s, u"65"_s, u"y"_s, u"41"_s});
    row("Ascii2Hex '32'", u"Ascii2Hex"_s, {{}, u"32"_s, {}, {}}, {{}, u"32"_s, {}, u"20"_s});
    row("Ascii2Hex '255'", u"Ascii2Hex"_s, {{}, u"255"_s, {}, {}}, {{}, u"255"_s, {}, u"FF"_s});
    // The box still records "31", so Text2 is emptied after the box was raised. Ascii2Znak leaves
    // the number in place in the same case.
    row("Ascii2Hex '31' empties Text2", u"Ascii2Hex"_s, {u"x"_s, u"31"_s, u"y"_s, u"z"_s},
        {u"x"_s, {}, u"y"_s, u"z"_s}, {u"range:x|31|y|z"_s});
    row("Ascii2Hex '256' empties Text2", u"Ascii2Hex"_s, {{}, u"256"_s, {}, u"z"_s},
        {{}, {}, {}, u"z"_s}, {u"range:|256||z"_s});
    row("Ascii2Hex empty", u"Ascii2Hex"_s, {u"x"_s, {}, u"y"_s, u"z"_s}, {u"x"_s, {}, {}, {}});

    row("Bin2Ascii '1000001'", u"Bin2Ascii"_s, {u"x"_s, u"y"_s, u"1000001"_s, u"z"_s},
        {u"x"_s, u"65"_s, u"1000001"_s, u"z"_s});
    row("Bin2Ascii '0001'", u"Bin2Ascii"_s, {{}, {}, u"0001"_s, {}}, {{}, u"1"_s, u"0001"_s, {}});
    row("Bin2Ascii '0'", u"Bin2Ascii"_s, {{}, {}, u"0"_s, {}}, {{}, u"0"_s, u"0"_s, {}});
    // Unlike the conversions from decimal, an empty source clears nothing here.
    row("Bin2Ascii empty changes nothing", u"Bin2Ascii"_s, {u"x"_s, u"y"_s, {}, u"z"_s},
        {u"x"_s, u"y"_s, {}, u"z"_s});
    // Thirty-two ones are 4294967295, above 2147483647.
    row("Bin2Ascii 32 ones", u"Bin2Ascii"_s, {{}, u"y"_s, QString(32, u'1'), {}},
        {{}, u"y"_s, QString(32, u'1'), {}}, {}, u"BeyondInteger"_s);
    // The value would be 0; it is the length of 255 digits that fails. The longest notation taken
    // has 254.
    row("Bin2Ascii 255 characters", u"Bin2Ascii"_s, {{}, {}, QString(255, u'0'), {}},
        {{}, {}, QString(255, u'0'), {}}, {}, u"CounterOverflow"_s);

    row("Hex2Ascii '41'", u"Hex2Ascii"_s, {u"x"_s, u"y"_s, u"z"_s, u"41"_s},
        {u"x"_s, u"65"_s, u"z"_s, u"41"_s});
    row("Hex2Ascii 'ff'", u"Hex2Ascii"_s, {{}, {}, {}, u"ff"_s}, {{}, u"255"_s, {}, u"ff"_s});
    row("Hex2Ascii '7FFFFFFF'", u"Hex2Ascii"_s, {{}, {}, {}, u"7FFFFFFF"_s},
        {{}, u"2147483647"_s, {}, u"7FFFFFFF"_s});
    row("Hex2Ascii empty changes nothing", u"Hex2Ascii"_s, {u"x"_s, u"y"_s, u"z"_s, {}},
        {u"x"_s, u"y"_s, u"z"_s, {}});
    // Hexadecimal 80000000 is 2147483648, one more than the row with 7FFFFFFF.
    row("Hex2Ascii '80000000'", u"Hex2Ascii"_s, {{}, u"y"_s, {}, u"80000000"_s},
        {{}, u"y"_s, {}, u"80000000"_s}, {}, u"BeyondInteger"_s);
}

void TestFieldConversions::conversion()
{
    QFETCH(QString, procedure);
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    QFETCH(QStringList, boxes);
    QFETCH(QString, failure);

    HeadlessForm form;
    form.fill(before);
    // The failure is caught inside FailureOf(), so the fields and boxes can still be compared
    // after a conversion that threw.
    QCOMPARE(FailureOf([&] { std::invoke(conversions.at(procedure), form.conversions); }), failure);
    QCOMPARE(form.texts(), after);
    QCOMPARE(form.boxes(), boxes);
}

void TestFieldConversions::fontRule_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<float>("points");

    // The size steps down at 2^20, 2^22 and 2^26, as the binary text grows: up to 20 digits are
    // shown in 16 points, up to 22 in 14, up to 26 in 12, and the remaining lengths up to 31 in
    // 10.
    QTest::newRow("0") << u"0"_s << 16.0f;
    QTest::newRow("65") << u"65"_s << 16.0f;
    QTest::newRow("1048575") << u"1048575"_s << 16.0f;
    // Rounded, this would be 1048576 and take 14 points; 16 shows that the unrounded number is
    // compared.
    QTest::newRow("1048575,9") << u"1048575,9"_s << 16.0f;
    QTest::newRow("1048576") << u"1048576"_s << 14.0f;
    QTest::newRow("4194303") << u"4194303"_s << 14.0f;
    QTest::newRow("4194304") << u"4194304"_s << 12.0f;
    QTest::newRow("67108863") << u"67108863"_s << 12.0f;
    QTest::newRow("67108864") << u"67108864"_s << 10.0f;
    QTest::newRow("2147483647") << u"2147483647"_s << 10.0f;
    QTest::newRow("-5, negative") << u"-5"_s << 16.0f;
    // 15.75 is the size the field starts with, so this row and the next show that the size was not
    // set at all.
    QTest::newRow("2147483648 keeps the size") << u"2147483648"_s << 15.75f;
    QTest::newRow("empty keeps the size") << QString() << 15.75f;
    QTest::newRow("below the integer range, size set before the failure")
        << u"-3000000000"_s << 16.0f;
}

void TestFieldConversions::fontRule()
{
    QFETCH(QString, number);
    QFETCH(float, points);

    HeadlessForm form;
    form.fill({{}, number, {}, {}});
    // The result is dropped on purpose: the last row does throw, and the size set before that is
    // what is checked.
    FailureOf([&] { form.conversions.Ascii2Bin(); });
    QCOMPARE(form.text3FontSize(), points);
}

void TestFieldConversions::fontSizeOutlastsLaterConversions()
{
    HeadlessForm form;
    form.fill({{}, u"2147483647"_s, {}, {}});
    form.conversions.Ascii2Bin();
    QCOMPARE(form.text3FontSize(), 10.0f);
    // After 10 points have been set, neither an empty nor a too large number brings back the
    // starting size.
    for (const QString& number : {QString(), u"2147483648"_s}) {
        form.fill({{}, number, {}, {}});
        form.conversions.Ascii2Bin();
        QCOMPARE(form.text3FontSize(), 10.0f);
    }
    // The conversion from binary does not touch the size either, short as its text is.
    form.fill({{}, {}, u"1"_s, {}});
    form.conversions.Bin2Ascii();
    QCOMPARE(form.text3FontSize(), 10.0f);
}

void TestFieldConversions::boxTexts()
{
    const Message& tooBig = Messages::tooBigError;
    QCOMPARE(tooBig.text, "Upisali ste preveliki broj !    \r\n  (max. je 2147483647)");
    QCOMPARE(tooBig.title, "Pogreška");
    QVERIFY(tooBig.icon == Message::Icon::Error);

    const Message& range = Messages::rangeWarning;
    QCOMPARE(range.text, "ASCII kod nije u rasponu od 32 do 255 !");
    QCOMPARE(range.title, "POZOR");
    QVERIFY(range.icon == Message::Icon::Warning);
}

void TestFieldConversions::failureMessages_data()
{
    QTest::addColumn<QString>("procedure");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("text");

    // Numbers beyond the integer range and beyond the double range are reported in the same words
    // as the box for a too large decimal number.
    const QString tooBig = QString::fromStdString(Messages::tooBigError.text);
    QTest::newRow("binary above the integer range")
        << u"Bin2Ascii"_s << QStringList{{}, {}, QString(32, u'1'), {}} << tooBig;
    QTest::newRow("hexadecimal above the integer range")
        << u"Hex2Ascii"_s << QStringList{{}, {}, {}, u"80000000"_s} << tooBig;
    QTest::newRow("decimal beyond the double range")
        << u"Ascii2Znak"_s << QStringList{{}, QString(400, u'9'), {}, {}} << tooBig;
    QTest::newRow("255 binary digits")
        << u"Bin2Ascii"_s << QStringList{{}, {}, QString(255, u'0'), {}}
        << u"Zapis je predugačak !\r\n(max. 254 znamenke)"_s;
    QTest::newRow("1000 hexadecimal digits")
        << u"Hex2Ascii"_s << QStringList{{}, {}, {}, QString(1000, u'f')}
        << u"Zapis je predugačak !\r\n(max. 254 znamenke)"_s;
    QTest::newRow("pasted text in the decimal field")
        << u"Ascii2Hex"_s << QStringList{{}, u"A1"_s, {}, {}} << u"Upisani tekst nije broj !"_s;
    QTest::newRow("pasted character outside the code page")
        << u"Znak2Ascii"_s << QStringList{u"\U0001F600"_s, {}, {}, {}}
        << u"Znak nije u kodnoj stranici 1250 !"_s;
}

void TestFieldConversions::failureMessages()
{
    QFETCH(QString, procedure);
    QFETCH(QStringList, fields);
    QFETCH(QString, text);

    HeadlessForm form;
    form.fill(fields);
    // Caught here and not through FailureOf(), because the reason itself is needed to build the
    // message. QFAIL returns, so a conversion that does not throw fails the test.
    try {
        std::invoke(conversions.at(procedure), form.conversions);
        QFAIL("no ConversionFailure");
    } catch (const ConversionFailure& failure) {
        const Message message = FailureMessage(failure.reason());
        QCOMPARE(QString::fromStdString(message.text), text);
        QCOMPARE(message.title, "Pogreška");
        QVERIFY(message.icon == Message::Icon::Error);
    }
}

// No application object is made: the fields, boxes and font size are those of HeadlessForm, not of
// widgets.
QTEST_APPLESS_MAIN(TestFieldConversions)
#include "tst_fieldconversions.moc"
