#include "Clang.h"

#include <stdexcept>

namespace Clang {

std::string text(CXString s) {
    const char* c = clang_getCString(s);
    std::string out = c ? c : "";
    clang_disposeString(s);
    return out;
}

std::string spelling(CXCursor c) {
    return text(clang_getCursorSpelling(c));
}

std::string spelling(CXType t) {
    return text(clang_getTypeSpelling(t));
}

std::string usr(CXCursor c) {
    return text(clang_getCursorUSR(c));
}

std::string fileOf(CXCursor c) {
    CXFile file = nullptr;
    clang_getSpellingLocation(clang_getCursorLocation(c), &file, nullptr, nullptr, nullptr);
    return file ? text(clang_getFileName(file)) : std::string();
}

Parsed parse(const ParseSetup& setup) {
    Parsed parsed;
    parsed.index.reset(clang_createIndex(0, 0));
    std::vector<const char*> args;
    for (const std::string& a : setup.arguments)
        args.push_back(a.c_str());
    std::vector<CXUnsavedFile> unsaved{
        {setup.fileName.c_str(), setup.source.c_str(), static_cast<unsigned long>(setup.source.size())}};
    for (const auto& [path, text] : setup.overlays)
        unsaved.push_back({path.c_str(), text.c_str(), static_cast<unsigned long>(text.size())});
    unsigned options = CXTranslationUnit_SkipFunctionBodies | CXTranslationUnit_KeepGoing;
    if (setup.preprocessingRecord)
        options |= CXTranslationUnit_DetailedPreprocessingRecord;
    CXTranslationUnit unit = nullptr;
    const CXErrorCode error = clang_parseTranslationUnit2(
        parsed.index.get(), setup.fileName.c_str(), args.data(), static_cast<int>(args.size()),
        unsaved.data(), static_cast<unsigned>(unsaved.size()), options, &unit);
    if (error != CXError_Success || !unit)
        throw std::runtime_error("libclang could not parse " + setup.fileName);
    parsed.unit.reset(unit);
    return parsed;
}

std::vector<std::string> fatalDiagnostics(CXTranslationUnit unit) {
    std::vector<std::string> out;
    const unsigned count = clang_getNumDiagnostics(unit);
    for (unsigned i = 0; i < count; ++i) {
        CXDiagnostic d = clang_getDiagnostic(unit, i);
        if (clang_getDiagnosticSeverity(d) >= CXDiagnostic_Fatal)
            out.push_back(text(clang_formatDiagnostic(d, clang_defaultDiagnosticDisplayOptions())));
        clang_disposeDiagnostic(d);
    }
    return out;
}

std::vector<std::string> macroBody(CXTranslationUnit unit, CXCursor macro) {
    CXToken* tokens = nullptr;
    unsigned count = 0;
    clang_tokenize(unit, clang_getCursorExtent(macro), &tokens, &count);
    std::vector<std::string> out;
    for (unsigned i = 1; i < count; ++i)
        out.push_back(text(clang_getTokenSpelling(unit, tokens[i])));
    clang_disposeTokens(unit, tokens, count);
    return out;
}

} // namespace Clang
