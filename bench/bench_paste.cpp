// How long the window takes from Enter to its first message box (or to the end of the
// cascade where none comes) after a megabyte of garbage was pasted into a field.

#include "fonts.h"
#include "form1.h"
#include "garbage.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Notes when the first message box shows, and closes every box as soon as it shows.
class BoxTimer : public QObject {
public:
    // Installed on the application, it sees the events of every widget; it returns false, so the
    // box still handles its own show event.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto* box = qobject_cast<QMessageBox*>(watched)) {
                if (firstBox < 0)
                    firstBox = clock.nsecsElapsed();
                // Queued, so that the box closes from an event loop and not in the middle of being
                // shown; a box run with exec() would otherwise keep sendEvent in main from
                // returning.
                QMetaObject::invokeMethod(box, &QMessageBox::accept, Qt::QueuedConnection);
            }
        }
        return false;
    }

    QElapsedTimer clock;
    // -1 means that no box has shown; later boxes leave the first time as it is.
    qint64 firstBox = -1;
};

// Sorts its own copy. The values must not be empty; of seven, index 3 is the middle one, and an
// even count gives the upper of the two middle ones.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    RegisterFonts();
    constexpr int runs = 7;

    std::printf("| Field | Pasted | Enter to first box (median of %d, ms) | Slowest (ms) |\n",
                runs);
    std::printf("|---|---|---|---|\n");
    double slowest = 0;
    for (const QString& kind : {garbage::Kinds()[0], garbage::Kinds()[1]}) {
        const QString text = garbage::Of(kind);
        for (int field = 1; field <= 4; ++field) {
            std::vector<double> times;
            bool boxed = false;
            for (int run = 0; run < runs; ++run) {
                // A new form for each run, so that no text or state is left from the run before.
                Form1 form;
                form.show();
                auto* edit = form.findChild<QLineEdit*>(u"Text%1"_s.arg(field));
                edit->setFocus();
                QGuiApplication::clipboard()->setText(text);
                edit->paste();
                // Handles what showing and pasting have queued, so that Enter is not charged for
                // it.
                QApplication::processEvents();

                BoxTimer timer;
                app.installEventFilter(&timer);
                QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, u"\r"_s);
                timer.clock.start();
                // Returns only when the key has been handled, so end also covers any box that was
                // run and closed within it.
                QApplication::sendEvent(edit, &enter);
                const qint64 end = timer.clock.nsecsElapsed();
                app.removeEventFilter(&timer);
                boxed = timer.firstBox >= 0;
                // Nanoseconds to milliseconds: 2500000 becomes 2.5. The printed note on boxes
                // follows the last run's boxed.
                times.push_back((boxed ? timer.firstBox : end) / 1e6);
            }
            const double worst = *std::max_element(times.begin(), times.end());
            slowest = std::max(slowest, worst);
            std::printf("| Text%d | %s | %.2f%s | %.2f |\n", field, qPrintable(kind), Median(times),
                        boxed ? "" : " (no box: to the cascade's end)", worst);
        }
    }
    std::printf("\nSlowest answer: %.2f ms\n", slowest);
    return 0;
}
