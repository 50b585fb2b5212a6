#include "announcement.h"

#include <QAccessible>

Announcement::Announcement(QWidget* parent) : QLabel(parent)
{
    setGeometry(0, 0, 0, 0);
    hide();
}

void Announcement::Announce(const QString& sentence)
{
    // A screen reader speaks a notification when it starts showing.
    if (isHidden()) {
        setText(sentence);
        show();
        return;
    }
    // Once shown, it stays shown, and screen readers are told that it disappears and
    // appears again, as hide() and show() would tell them: show() would also ask the X
    // server where the mouse pointer is, a round trip on every Enter.
    QAccessibleEvent hidden(this, QAccessible::ObjectHide);
    QAccessible::updateAccessibility(&hidden);
    setText(sentence);
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}
