#pragma once

#include "app/CMsg.h"
#include "store/CJet.h"

#include <QString>

// Program-wide state shared by every window.
extern QString gMdbPath; // the store file, as StoreLocation chooses it
extern CJet gJet;        // the one store access object
extern CMsg gMsg;        // the one message service
