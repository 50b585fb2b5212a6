#pragma once

// Makes screen readers see the program's two windows as windows (frames) named by their
// captions, rather than as plain panes, and a picture that carries an action (the "?") as a
// button that they can press.
void RegisterWindowAccessibility();
