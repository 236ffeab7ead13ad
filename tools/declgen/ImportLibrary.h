#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// What the import libraries say about one function: which DLL exports it and
// under which name.
struct ImportEntry {
    std::string dll;        // as the library spells it, e.g. "USER32.dll"
    std::string exportName; // the name in the DLL's export table
    // The bytes a 32-bit __stdcall function takes from the stack, from its
    // decorated symbol (_GetWindowRect@8); -1 where the symbol says nothing:
    // the 64-bit libraries, or a __cdecl function (_wsprintfA).
    int stackBytes = -1;
};

// The functions that a folder of import libraries (lib*.a) makes callable,
// read straight from the archives so that no outside tool's version can
// change the result. Keyed by the C name (the symbol after "__imp_").
using ImportTable = std::map<std::string, std::vector<ImportEntry>>;

namespace ImportLibrary {

// Reads one archive and adds what it imports. Both member layouts occur: the
// short import records that newer linkers write, and the older one object
// per function whose DLL name sits in a separate tail object, reached through
// the head object's symbol.
// decorated: the 32-bit libraries, whose symbols carry the C decoration
// (_name for __cdecl, _name@N for __stdcall); the table is keyed by the
// undecorated name all the same.
void read(const std::string& archivePath, ImportTable& table, bool decorated = false);

// Every lib*.a of a folder, in name order.
ImportTable readFolder(const std::string& folder, bool decorated = false);

// The C name and the stack bytes of a 32-bit symbol: "_GetWindowRect@8"
// gives GetWindowRect and 8, "_wsprintfA" wsprintfA and -1; false for a
// symbol of neither form (a __fastcall "@name@N").
bool undecorate(const std::string& symbol, std::string& cName, int& stackBytes);

// DLLs that hold the C run-time or only forward to other DLLs: their
// functions are not offered.
bool isExcludedDll(const std::string& dll);

// The DLL to name when several export one function: the first of a fixed
// list, then any other in name order. Excluded DLLs are never chosen; empty
// when nothing is left.
const ImportEntry* choose(const std::vector<ImportEntry>& entries);

// The DLL that the headers document for a function, in this order: the one
// its declaration's import macro names (WINADVAPI: advapi32), the one its
// header belongs to (usp10.h: usp10), else the fixed list of choose(). A
// documented DLL is taken only when it exports the function.
const ImportEntry* chooseDocumented(const std::vector<ImportEntry>& entries, const std::string& importMacro,
                                    const std::string& header);

// The import macro's DLL, or empty for a macro that names none.
std::string dllOfImportMacro(const std::string& macro);
// The DLL of a header (its file name, "usp10.h" or "GL/gl.h"), or empty.
std::string dllOfHeader(const std::string& header);

// The fixed list itself, for the closing notes and the file's header.
const std::vector<std::string>& precedence();

// "USER32.dll" -> "user32", "WINSPOOL.DRV" -> "winspool.drv".
std::string libName(const std::string& dll);

} // namespace ImportLibrary
