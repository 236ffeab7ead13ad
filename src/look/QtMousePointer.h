#pragma once

// Shows the program's mouse pointer value as Qt's application-wide override
// cursor: the hourglass while the program works, nothing otherwise.
namespace QtMousePointer {
void install();
}
