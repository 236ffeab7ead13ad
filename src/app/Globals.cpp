#include "app/Globals.h"

QString gMdbPath;
CJet gJet;
CMsg gMsg;
