#pragma once

#include <string>
#include <vector>

// The headers the shipped file is made from, in include order.
std::vector<std::string> windowsHeaders();

// The Windows release the headers are read for.
struct TargetVersion {
    std::string name;        // "NTDDI_WIN10_CO"
    unsigned long value = 0; // 0x0A00000B
};

// The newest NTDDI_VERSION that a copy of sdkddkver.h defines (its
// NTDDI_WIN* values); an empty name when it defines none.
TargetVersion newestVersion(const std::string& sdkddkverText);

// The same, read from the header folder; throws when the header is missing
// or names no version.
TargetVersion newestVersionIn(const std::string& includeDir);

// -D arguments that select that release: NTDDI_VERSION and the matching
// _WIN32_WINNT and WINVER.
std::vector<std::string> versionDefines(const TargetVersion& version);

// "0x0A00000B"
std::string hexVersion(unsigned long value, int digits);
