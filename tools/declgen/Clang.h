#pragma once

#include <clang-c/Index.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

// Thin RAII and string helpers over libclang's C interface.
namespace Clang {

struct IndexDeleter {
    void operator()(void* index) const { clang_disposeIndex(index); }
};
struct UnitDeleter {
    void operator()(CXTranslationUnit unit) const { clang_disposeTranslationUnit(unit); }
};
struct EvalDeleter {
    void operator()(void* result) const { clang_EvalResult_dispose(result); }
};
using Index = std::unique_ptr<void, IndexDeleter>;
using Unit = std::unique_ptr<CXTranslationUnitImpl, UnitDeleter>;
using Eval = std::unique_ptr<void, EvalDeleter>;

std::string text(CXString s);
std::string spelling(CXCursor c);
std::string spelling(CXType t);
std::string usr(CXCursor c);
// The file a cursor was written in; empty for built-in and command-line ones.
std::string fileOf(CXCursor c);

// Visits the direct children; the callback returns false to stop.
template <class F> void children(CXCursor parent, F&& visit) {
    clang_visitChildren(
        parent,
        [](CXCursor c, CXCursor, CXClientData data) {
            return (*static_cast<F*>(data))(c) ? CXChildVisit_Continue : CXChildVisit_Break;
        },
        &visit);
}

// What one parse needs: the source text of a unit that includes everything,
// and the compiler's arguments.
struct ParseSetup {
    std::string fileName; // a name for the in-memory unit
    std::string source;
    std::vector<std::string> arguments;
    bool preprocessingRecord = false;
    // Files read from these texts in place of the disk, by full path.
    std::map<std::string, std::string> overlays;
};

// A parsed unit together with the index it belongs to; the unit goes first.
struct Parsed {
    Index index;
    Unit unit;
    CXCursor root() const { return clang_getTranslationUnitCursor(unit.get()); }
};

// Throws std::runtime_error when libclang cannot produce a unit at all;
// errors in the source only leave the affected declarations invalid.
Parsed parse(const ParseSetup& setup);

// Fatal-level diagnostics of a unit, formatted, for the tool's own report.
std::vector<std::string> fatalDiagnostics(CXTranslationUnit unit);

// The macro's replacement tokens (its name dropped).
std::vector<std::string> macroBody(CXTranslationUnit unit, CXCursor macro);

} // namespace Clang
