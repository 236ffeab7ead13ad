#pragma once

// The folders of the XDG base directory rule, as every part of the program
// and Qt reads them from the environment. The rule says a relative path in
// those variables is invalid and is to be ignored; left in place, Qt would
// take it relative to whatever folder the program was started in (the
// settings would land there) and our private folders would turn it down
// (the one-window lock would be off). The program starts by taking them out.
namespace XdgFolders {

// Unsets XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_CACHE_HOME, XDG_STATE_HOME and
// XDG_RUNTIME_DIR when relative, and drops the relative entries of
// XDG_CONFIG_DIRS and XDG_DATA_DIRS (unsetting them when none is left), so
// that each falls back to its default folder. Call before anything reads them.
void ignoreRelative();

} // namespace XdgFolders
