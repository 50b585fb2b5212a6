#pragma once

// Makes the font families that the windows name resolve to fonts that Debian has.
void RegisterFontSubstitutes();
