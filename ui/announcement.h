#pragma once

#include <QLabel>

// A sentence that screen readers speak and the window does not show: a label without size,
// exposed as a notification (RegisterAccessibility), shown anew with each sentence so
// that a screen reader speaks it as it appears. It draws nothing and takes no clicks.
class Announcement : public QLabel {
    Q_OBJECT

public:
    explicit Announcement(QWidget* parent);

    void Announce(const QString& sentence);
};
