#pragma once

#include <QIcon>
#include <QPixmap>

class QWidget;

// The program icon at every size drawn for it, from 16 to 256 px: the windows' icon.
QIcon ProgramIcon();

// A picture of the resources as sharp as the screen that widget is on can show it: its
// name@2x version with twice the pixels where the screen has twice the density.
QPixmap Picture(const QString& resource, const QWidget* widget);
