#pragma once

#include "cli/CliSupport.h"

#include <optional>

// The commands of vorquel-cli, one file each.
namespace Cli {

extern const char* const ConvertUsage;
int convertCommand(const Arguments& args);

extern const char* const ListUsage;
int listCommand(const Arguments& args);

extern const char* const ShowUsage;
int showCommand(const Arguments& args);

extern const char* const SearchUsage;
int searchCommand(const Arguments& args);
extern const char* const WebUsage;
int webCommand(const Arguments& args);
extern const char* const WhereUsage;
int whereCommand(const Arguments& args);

// True when the file is a store with its tables; otherwise says why not
// on stderr.
bool storeIsUsable(const QString& path);
// The line for a store that another program holds locked.
QString lockedMessage(const QString& path);

} // namespace Cli
