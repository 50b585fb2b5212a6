#pragma once

#include <QPalette>

// The pictures behind the windows' texts are light whatever the desktop's colour scheme, so
// the labels on them and the fields (whose text colours are fixed) take their colours from
// Qt's own light palette: under a dark or high-contrast scheme they stay as readable as
// under the default one, which this palette is.
QPalette LightPalette();
