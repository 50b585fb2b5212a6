#include "accessibility.h"
#include "characterdelegate.h"
#include "fonts.h"
#include "form1.h"
#include "form3.h"
#include "shownwindows.h"

#include <QLineEdit>
#include <QScreen>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;

// The character table opened from the main window on the one screen this run has (the
// offscreen platform's screen, set by a configuration file and a scale factor): beside the
// main window and inside the screen, over none of the four fields, its characters still
// clearly legible.
class TestTableScreens : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        RegisterFonts();
        RegisterAccessibility();
    }
    void cleanup() { CloseEveryWindow(); }

    void opensBesideTheFields()
    {
        Form1* form = ShowMainWindow();
        QVERIFY(form);
        QTest::keyClick(form->windowHandle(), Qt::Key_F2);
        Form3* table = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets())
            table = table ? table : qobject_cast<Form3*>(window);
        QVERIFY(table);
        QVERIFY(QTest::qWaitForWindowExposed(table));

        const QRect screen = form->screen()->availableGeometry();
        const QRect frame = table->frameGeometry();
        const auto shown = [](const QRect& rect) {
            return u"(%1, %2) %3 × %4"_s.arg(rect.x())
                .arg(rect.y())
                .arg(rect.width())
                .arg(rect.height());
        };
        QVERIFY2(screen.contains(frame),
                 qPrintable(u"table "_s + shown(frame) + u" on "_s + shown(screen)));
        QVERIFY2(screen.contains(form->frameGeometry()),
                 qPrintable(u"main window "_s + shown(form->frameGeometry())));
        for (const QLineEdit* field : form->findChildren<QLineEdit*>()) {
            const QRect global(field->mapToGlobal(QPoint(0, 0)), field->size());
            QVERIFY2(!frame.intersects(global),
                     qPrintable(field->objectName() + u" under the table "_s + shown(frame)));
        }
        // Every cell whole, and a character at least 14 of the screen's pixels tall.
        auto* grid = table->findChild<QTableView*>(u"grid"_s);
        QVERIFY(grid->viewport()->rect().contains(grid->visualRect(grid->model()->index(13, 15))));
        const auto* delegate = static_cast<const CharacterDelegate*>(grid->itemDelegate());
        const QRawFont& face = delegate->characterFace();
        QVERIFY2(face.capHeight() / 0.72 * table->devicePixelRatioF() >= 13.5,
                 qPrintable(QString::number(face.pixelSize())));

        // Opened without a character, the table has room for one's details: each line and
        // the names as high as they ask to be once "č" is shown, and in the window's font
        // at the size it took for this screen.
        table->ShowCode(232);
        QCoreApplication::processEvents();
        auto* details = table->findChild<QWidget*>(u"details"_s);
        QList<QWidget*> parts = {details->findChild<QWidget*>(u"names"_s)};
        for (QWidget* line : details->findChildren<QWidget*>(u"line"_s)) {
            if (line->isVisible())
                parts.append(line);
        }
        QVERIFY(parts.size() >= 13);
        for (const QWidget* part : std::as_const(parts)) {
            const int wanted = part->hasHeightForWidth() ? part->heightForWidth(part->width())
                                                         : part->sizeHint().height();
            QVERIFY2(part->height() >= wanted,
                     qPrintable(u"%1 \"%2\": %3 px high, asks for %4"_s
                                    .arg(part->objectName(), part->property("text").toString())
                                    .arg(part->height())
                                    .arg(wanted)));
            QCOMPARE(part->font().pointSizeF(), table->font().pointSizeF());
        }

        // The placement passes over the sizes whose least size cannot fit: at each size the
        // window is at least that large.
        for (int size = 0; size < table->Sizes(); ++size) {
            table->SetSize(size);
            const QSize laidOut = table->sizeHint(), least = table->SizeAtLeast(size);
            QVERIFY2(least.width() <= laidOut.width() && least.height() <= laidOut.height(),
                     qPrintable(u"size %1: %2 × %3, at least %4 × %5"_s.arg(size)
                                    .arg(laidOut.width())
                                    .arg(laidOut.height())
                                    .arg(least.width())
                                    .arg(least.height())));
        }
    }
};

QTEST_MAIN(TestTableScreens)
#include "tst_tablescreens.moc"
