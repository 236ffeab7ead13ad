#pragma once

#include "store/CJet.h"

#include <QString>

// The program's one store, shared by every front end: where it lives (as
// StoreLocation chooses it, set once at start) and the object that reaches it.
extern QString gMdbPath;
extern CJet gJet;
