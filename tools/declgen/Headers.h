#pragma once

#include <string>
#include <vector>

// The headers the shipped file is made from, in include order.
std::vector<std::string> windowsHeaders();
