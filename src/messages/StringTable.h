#pragma once

#include <QString>

// The program's string table. Throws AppError 326 for an id it does not hold.
QString LoadResString(int id);
