#pragma once

#include "Declarations.h"
#include "ImportLibrary.h"

#include <string>
#include <vector>

// Functions declared by hand: exports that the headers give only as macros
// (the memory helpers), the names VBA code has always called them by, and
// exports whose names begin with an underscore, which VBA cannot declare
// under their own names.
struct Helper {
    const char* name;       // the name in the file
    const char* dll;        // "kernel32"
    const char* exportName; // in the DLL's export table
    const char* parameters; // as the line writes them: "ByRef Destination As Any, ..."
    const char* result;     // "" for a Sub
};

const std::vector<Helper>& helpers();

// The helper as a function of the file; its C name is its own name.
VbaFunction helperFunction(const Helper& h);

// True when the import libraries list the helper's export in its DLL.
bool helperIsExported(const Helper& h, const ImportTable& imports);

// Functions that the headers declare for the program itself to supply (the
// RPC run-time calls them); an import library that happens to list the name
// does not make them the API.
bool suppliedByTheProgram(const std::string& cName);
