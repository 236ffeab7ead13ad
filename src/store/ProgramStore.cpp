#include "store/ProgramStore.h"

QString gMdbPath;
CJet gJet;
