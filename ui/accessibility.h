#pragma once

class QWidget;

// Makes screen readers see the program's two windows as windows (frames) named by their
// captions, rather than as plain panes, and a picture that carries an action (the "?") as a
// button that they can press.
void RegisterWindowAccessibility();

// Keeps a control of a window out of what screen readers read of that window: a copy of a
// text drawn as its shadow, a rule, a layer that only catches clicks.
void HideFromScreenReaders(QWidget* control);

// Makes screen readers speak the fields' texts whole, and speak what an Announcement says.
// Qt 6.4 reports a line edit's text attributes as empty runs, one at each offset, and Orca
// builds the spoken line from those runs: it dropped every field's last character.
void RegisterTextAccessibility();
