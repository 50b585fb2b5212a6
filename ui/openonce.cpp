#include "openonce.h"

#include <QEvent>

namespace {

// Closes a window when its driver closes.
class CloseWatch : public QObject {
public:
    CloseWatch(QWidget* window, QWidget* driver) : QObject(window), window_(window)
    {
        driver->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Close)
            window_->close();
        return false;
    }

private:
    QWidget* window_;
};

} // namespace

void CloseWith(QWidget* window, QWidget* driver)
{
    new CloseWatch(window, driver);
    // Deleted at once, not closed: the driver may go after the event loop has ended, when a
    // deferred delete would never run.
    QObject::connect(driver, &QObject::destroyed, window,
                     [window = QPointer<QWidget>(window)] { delete window; });
}
