#include "announcement.h"

Announcement::Announcement(QWidget* parent) : QLabel(parent)
{
    setGeometry(0, 0, 0, 0);
    hide();
}

void Announcement::Announce(const QString& sentence)
{
    // A screen reader speaks a notification when it starts showing, so it is hidden first.
    hide();
    setText(sentence);
    show();
}
