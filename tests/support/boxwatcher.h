#pragma once

#include "messages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

// Closes every message box that a window shows, as a user would with OK, and records each
// as its kind and the four fields as they stood: "range:|1000||". A box that is not one of
// the two fixed boxes is recorded as "icon|title|text:fields".
class BoxWatcher : public QObject {
public:
    explicit BoxWatcher(QWidget* form) : form_(form)
    {
        connect(&timer_, &QTimer::timeout, this, &BoxWatcher::closeBox);
        timer_.start(5);
    }

    QStringList boxes;

private:
    void closeBox()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        const auto is = [box](const Message& message, QMessageBox::Icon icon) {
            return box->icon() == icon &&
                   box->windowTitle() == QString::fromStdString(message.title) &&
                   box->text() == QString::fromStdString(message.text)
                                      .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        };
        QString kind;
        if (is(Messages::rangeWarning, QMessageBox::Warning))
            kind = QStringLiteral("range");
        else if (is(Messages::tooBigError, QMessageBox::Critical))
            kind = QStringLiteral("tooBig");
        else
            kind = QStringLiteral("%1|%2|%3").arg(box->icon()).arg(box->windowTitle(), box->text());
        if (box->buttons().size() != 1 || box->standardButtons() != QMessageBox::Ok)
            kind += QStringLiteral(" (not one OK button)");
        if (!box->isModal())
            kind += QStringLiteral(" (not modal)");
        QStringList fields;
        for (const char* name : {"Text1", "Text2", "Text3", "Text4"})
            fields << form_->findChild<QLineEdit*>(QString::fromLatin1(name))->text();
        boxes << kind + u':' + fields.join(u'|');
        box->button(QMessageBox::Ok)->click();
    }

    QWidget* form_;
    QTimer timer_;
};
