#pragma once

// The program's start: names the application, hands over to a running
// instance (and ends) if there is one, sets gMdbPath, then opens the start-up
// screen and the main window. Returns once the main window's opening sequence
// is done; the caller then runs the event loop.
void Main();
