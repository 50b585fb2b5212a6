#pragma once

// Puts Qt's own texts (the fields' context menu, the boxes' button) into Croatian, as the
// rest of the interface, whatever the desktop's language.
void InstallQtTranslation();
