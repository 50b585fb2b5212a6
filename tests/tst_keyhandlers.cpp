/*
 * Checks what FieldKeyPress does with a single key code, on a HeadlessForm, so that no window is
 * needed. The code goes in through key and the verdict comes back in it: unchanged when the key is
 * admitted, 0 when it is swallowed. Code 13 starts the conversion cascade, whose texts, boxes and
 * log of writes are compared with tables; the other codes tried here only meet the filter. Rows
 * number the fields from 1 to 4 while Field counts from 0, hence the field - 1 throughout.
 */
#include "cascadecases.h"
#include "headlessform.h"
#include "keyhandlers.h"
#include "testsupport.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestKeyHandlers : public QObject {
    Q_OBJECT

private slots:
    void enterCascade_data();
    void enterCascade();
    void cascadeEmptiesInAscendingOrderAndNeverSetsItsOwnField_data();
    void cascadeEmptiesInAscendingOrderAndNeverSetsItsOwnField();
    void filter_data();
    void filter();
    void admittedCodes_data();
    void admittedCodes();
};

void TestKeyHandlers::enterCascade_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<float>("fontSize");
    QTest::addColumn<QString>("failure");

    // The expectations live in CascadeCases(), so a changed cascade result is entered there and
    // not here.
    for (const CascadeCase& c : CascadeCases())
        QTest::newRow(c.name) << c.field << c.typed << c.after << c.boxes << c.fontSize
                              << c.failure;
}

void TestKeyHandlers::enterCascade()
{
    QFETCH(int, field);
    QFETCH(QString, typed);
    QFETCH(QStringList, after);
    QFETCH(QStringList, boxes);
    QFETCH(float, fontSize);
    QFETCH(QString, failure);

    // The other fields hold leftovers of an earlier conversion; none may survive.
    HeadlessForm form;
    // The slot of the tested field is overwritten next: for field 2 the form starts as x, the
    // typed text, 10, F.
    QStringList before = {u"x"_s, u"1"_s, u"10"_s, u"F"_s};
    before[field - 1] = typed;
    form.fill(before);

    std::int16_t key = 13;
    QCOMPARE(FailureOf([&] { FieldKeyPress(Field(field - 1), form, form.conversions, key); }),
             failure);
    // Texts, boxes and font size are compared after a failure too, so a row also pins how far the
    // cascade got before it stopped. Only key is left open in that case.
    QCOMPARE(form.texts(), after);
    QCOMPARE(form.boxes(), boxes);
    QCOMPARE(form.text3FontSize(), fontSize);
    if (failure.isEmpty())
        QCOMPARE(key, std::int16_t(0));
}

void TestKeyHandlers::cascadeEmptiesInAscendingOrderAndNeverSetsItsOwnField_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("setLog");

    // A in Text1 first empties fields 2, 3 and 4, then fills them in the same order; Text1 has no
    // entry.
    QTest::newRow("Text1 'A'") << 1 << u"A"_s
                               << QStringList{u"Text2="_s,   u"Text3="_s,        u"Text4="_s,
                                              u"Text2=65"_s, u"Text3=1000001"_s, u"Text4=41"_s};
    // After Text3 is filled, Text2 itself is emptied and nothing more is written, so the field
    // that received Enter can appear in the log, but only with an empty text.
    QTest::newRow("Text2 '1000'") << 2 << u"1000"_s
                                  << QStringList{u"Text1="_s, u"Text3="_s, u"Text4="_s,
                                                 u"Text3=1111101000"_s, u"Text2="_s};
    QTest::newRow("Text3 '1000001'")
        << 3 << u"1000001"_s << QStringList{u"Text1="_s,   u"Text2="_s,  u"Text4="_s,
                                            u"Text2=65"_s, u"Text1=A"_s, u"Text4=41"_s};
    QTest::newRow("Text4 '41'") << 4 << u"41"_s
                                << QStringList{u"Text1="_s,   u"Text2="_s,        u"Text3="_s,
                                               u"Text2=65"_s, u"Text3=1000001"_s, u"Text1=A"_s};
    // Every field is empty from the start, yet seven writes are expected: the log keeps a write
    // even when it changes nothing.
    QTest::newRow("Text4 empty") << 4 << QString()
                                 << QStringList{u"Text1="_s, u"Text2="_s, u"Text3="_s, u"Text3="_s,
                                                u"Text4="_s, u"Text1="_s, u"Text4="_s};
}

void TestKeyHandlers::cascadeEmptiesInAscendingOrderAndNeverSetsItsOwnField()
{
    QFETCH(int, field);
    QFETCH(QString, typed);
    QFETCH(QStringList, setLog);

    HeadlessForm form;
    QStringList before(4);
    before[field - 1] = typed;
    form.fill(before);
    std::int16_t key = 13;
    FieldKeyPress(Field(field - 1), form, form.conversions, key);
    // Filling the form leaves no entry, so the log holds the handler's writes alone, and the
    // comparison is sensitive to their order.
    QCOMPARE(form.setLog(), setLog);
}

void TestKeyHandlers::filter_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("admitted");

    struct Case {
        const char* name;
        int code;
        // Indexed by field - 1, so the columns stand for Text1 to Text4.
        bool admitted[4];
    };
    // The last row is 304, whose low byte is 48, the code of '0': a filter that narrowed the code
    // to eight bits would wrongly admit it to Text2, Text3 and Text4.
    const Case cases[] = {
        {"'0'", '0', {true, true, true, true}},
        {"'1'", '1', {true, true, true, true}},
        {"'2'", '2', {true, true, false, true}},
        {"'9'", '9', {true, true, false, true}},
        {"'a'", 'a', {true, false, false, true}},
        {"'f'", 'f', {true, false, false, true}},
        {"'F'", 'F', {true, false, false, true}},
        {"'g'", 'g', {true, false, false, false}},
        {"'G'", 'G', {true, false, false, false}},
        {"'@'", '@', {true, false, false, false}},
        {"blank", ' ', {true, false, false, false}},
        {"'-'", '-', {true, false, false, false}},
        {"'.'", '.', {true, false, false, false}},
        {"','", ',', {true, false, false, false}},
        {"'č' (232)", 232, {true, false, false, false}},
        {"Backspace (8)", 8, {true, true, true, true}},
        {"Ctrl+C (3)", 3, {true, false, false, false}},
        {"Ctrl+V (22)", 22, {true, false, false, false}},
        {"Ctrl+X (24)", 24, {true, false, false, false}},
        {"Ctrl+Z (26)", 26, {true, false, false, false}},
        {"Tab (9)", 9, {true, false, false, false}},
        {"Escape (27)", 27, {true, false, false, false}},
        {"negative code", -48, {true, false, false, false}},
        {"'0' + 256", '0' + 256, {true, false, false, false}},
    };
    for (const Case& c : cases) {
        for (int field = 1; field <= 4; ++field) {
            QTest::addRow("Text%d %s", field, c.name) << field << c.code << c.admitted[field - 1];
        }
    }
}

void TestKeyHandlers::filter()
{
    QFETCH(int, field);
    QFETCH(int, code);
    QFETCH(bool, admitted);

    HeadlessForm form;
    form.fill({u"a"_s, u"b"_s, u"c"_s, u"d"_s});
    std::int16_t key = static_cast<std::int16_t>(code);
    FieldKeyPress(Field(field - 1), form, form.conversions, key);
    QCOMPARE(key, admitted ? std::int16_t(code) : std::int16_t(0));
    // Filtering may change key only; a write to a field, even of the same text, would show in the
    // log.
    QCOMPARE(form.texts(), (QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s}));
    QVERIFY(form.setLog().isEmpty());
}

void TestKeyHandlers::admittedCodes_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("admittedCount");

    // 65536 codes fit in 16 bits, and the loop leaves out two of them, 13 and 0.
    QTest::newRow("Text1 admits every code but Enter") << 1 << 65534;
    QTest::newRow("Text2: ten digits and Backspace") << 2 << 11;
    QTest::newRow("Text3: two digits and Backspace") << 3 << 3;
    // Ten decimal digits, six small and six capital letters make the 22.
    QTest::newRow("Text4: 22 digits and Backspace") << 4 << 23;
}

void TestKeyHandlers::admittedCodes()
{
    QFETCH(int, field);
    QFETCH(int, admittedCount);

    HeadlessForm form;
    int admitted = 0;
    // The counter is an int because a 16-bit one could never exceed 32767, and the loop would not
    // end.
    for (int code = -32768; code <= 32767; ++code) {
        // Enter would run the cascade, and a code of 0 looks the same whether admitted or
        // rejected.
        if (code == 13 || code == 0)
            continue;
        std::int16_t key = static_cast<std::int16_t>(code);
        FieldKeyPress(Field(field - 1), form, form.conversions, key);
        // The filter must not turn one code into another.
        QVERIFY(key == code || key == 0);
        admitted += key != 0;
    }
    QCOMPARE(admitted, admittedCount);
}

// No application object is created, so nothing used by these tests may depend on one.
QTEST_APPLESS_MAIN(TestKeyHandlers)
#include "tst_keyhandlers.moc"
