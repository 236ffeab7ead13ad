#pragma once

// Remembers which of the program's windows was active last (the main window,
// or a dialog open over it) so that a hand-over from a second start can bring
// exactly that one back.
namespace LastActiveWindow {

// Starts watching; call once the application object exists.
void install();

// Restores the remembered window if it is minimised and brings it to the front.
// Falls back to any visible window of the program when none was active yet.
void bringForward();

} // namespace LastActiveWindow
