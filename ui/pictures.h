#pragma once

#include <QIcon>
#include <QPixmap>

class QWidget;

// The program icon at every size drawn for it, from 16 to 256 px: the windows' icon.
QIcon ProgramIcon();

// A PNG picture of the resources as sharp as the screen that widget is on can show it: its
// name@2x version with twice the pixels where the screen has twice the density. Both windows
// read their pictures through these two, by Qt's PNG reader alone.
QPixmap Picture(const QString& resource, const QWidget* widget);
