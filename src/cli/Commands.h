#pragma once

#include "cli/CliSupport.h"

// The commands of vorquel-cli, one file each.
namespace Cli {

extern const char* const ConvertUsage;
int convertCommand(const Arguments& args);

} // namespace Cli
