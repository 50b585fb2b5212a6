#pragma once

class QWidget;

// How screen readers see the program:
// - its windows as windows (frames) named by their captions, rather than as plain panes, or
//   as alerts, read whole as they appear (ReadWholeWhenShown);
// - a picture that carries an action (the "?") as a button that they can press;
// - the fields' texts whole: Qt 6.4 reports a line edit's text attributes as empty runs,
//   one at each offset, and Orca builds the spoken line from those runs, so it dropped
//   every field's last character;
// - an Announcement as a notification, spoken as it appears.
void RegisterAccessibility();

// Keeps a control of a window out of what screen readers read of that window: a copy of a
// text drawn as its shadow, a rule, a layer that only catches clicks.
void HideFromScreenReaders(QWidget* control);

// Has screen readers read a window's texts when it appears, as they read a message box, not
// only its caption. Called before the window is shown.
void ReadWholeWhenShown(QWidget* window);
