#pragma once

#include <QIcon>
#include <QImage>

// The program's icons by id: 501 the application, 502 the light bulb. Each
// comes 32 x 32 and 16 x 16 in the 16 colours of the palette.

// One size of an icon; throws AppError 326 for an id or size it lacks.
QImage LoadResPicture(int id, int size = 32);

// Both sizes, for a window's icon.
QIcon LoadResIcon(int id);
