#pragma once

// Makes screen readers see the program's two windows as windows (frames) named by their
// captions, rather than as plain panes.
void RegisterWindowAccessibility();
