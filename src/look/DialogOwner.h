#pragma once

class QWidget;

// The window a new modal dialog or message box belongs to: the program's
// active window while it is still on screen. A window that has just closed
// may still be the active one for a moment and be deleted soon after, taking
// its children with it, so it is never chosen; then the first visible window
// of the program is, or none.
QWidget* dialogOwner();
