#include "Helpers.h"

#include <algorithm>
#include <stdexcept>

const std::vector<Helper>& helpers() {
    static const std::vector<Helper> list{
        // winnt.h makes these memmove and memset macros; kernel32 exports them.
        {"RtlMoveMemory", "kernel32", "RtlMoveMemory",
         "ByRef Destination As Any, ByRef Source As Any, ByVal Length As LongPtr", ""},
        {"RtlZeroMemory", "kernel32", "RtlZeroMemory", "ByRef Destination As Any, ByVal Length As LongPtr",
         ""},
        {"RtlFillMemory", "kernel32", "RtlFillMemory",
         "ByRef Destination As Any, ByVal Length As LongPtr, ByVal Fill As Byte", ""},
        {"CopyMemory", "kernel32", "RtlMoveMemory",
         "ByRef Destination As Any, ByRef Source As Any, ByVal Length As LongPtr", ""},
        {"MoveMemory", "kernel32", "RtlMoveMemory",
         "ByRef Destination As Any, ByRef Source As Any, ByVal Length As LongPtr", ""},
        {"ZeroMemory", "kernel32", "RtlZeroMemory", "ByRef Destination As Any, ByVal Length As LongPtr", ""},
        {"FillMemory", "kernel32", "RtlFillMemory",
         "ByRef Destination As Any, ByVal Length As LongPtr, ByVal Fill As Byte", ""},
        // The 16-bit file functions: HFILE is an int, the buffers are
        // written as the other buffers of the file are.
        {"lopen", "kernel32", "_lopen", "ByVal lpPathName As String, ByVal iReadWrite As Long", "Long"},
        {"lclose", "kernel32", "_lclose", "ByVal hFile As Long", "Long"},
        {"lread", "kernel32", "_lread", "ByVal hFile As Long, ByRef lpBuffer As Any, ByVal uBytes As Long",
         "Long"},
        {"lwrite", "kernel32", "_lwrite",
         "ByVal hFile As Long, ByVal lpBuffer As String, ByVal uBytes As Long", "Long"},
        {"lcreat", "kernel32", "_lcreat", "ByVal lpPathName As String, ByVal iAttribute As Long", "Long"},
        {"llseek", "kernel32", "_llseek", "ByVal hFile As Long, ByVal lOffset As Long, ByVal iOrigin As Long",
         "Long"},
        {"hread", "kernel32", "_hread", "ByVal hFile As Long, ByRef lpBuffer As Any, ByVal lBytes As Long",
         "Long"},
        {"hwrite", "kernel32", "_hwrite",
         "ByVal hFile As Long, ByVal lpBuffer As String, ByVal lBytes As Long", "Long"},
    };
    return list;
}

VbaFunction helperFunction(const Helper& h) {
    VbaFunction f;
    f.cName = h.name;
    f.name = h.name;
    f.lib = h.dll;
    f.exportName = h.exportName;
    f.result.builtin = h.result;
    // "ByRef Destination As Any, ByVal Length As LongPtr"
    const std::string text = h.parameters;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(", ", start);
        if (end == std::string::npos)
            end = text.size();
        const std::string one = text.substr(start, end - start);
        const std::size_t blank = one.find(' ');
        const std::size_t as = one.find(" As ");
        if (blank == std::string::npos || as == std::string::npos || as <= blank)
            throw std::logic_error("unreadable helper parameter: " + one);
        VbaParameter p;
        p.byVal = one.compare(0, blank, "ByVal") == 0;
        p.name = one.substr(blank + 1, as - blank - 1);
        p.type.builtin = one.substr(as + 4);
        f.parameters.push_back(p);
        start = end + 2;
    }
    return f;
}

bool helperIsExported(const Helper& h, const ImportTable& imports) {
    const auto it = imports.find(h.exportName);
    if (it == imports.end())
        return false;
    for (const ImportEntry& e : it->second)
        if (ImportLibrary::libName(e.dll) == h.dll && e.exportName == h.exportName)
            return true;
    return false;
}

bool suppliedByTheProgram(const std::string& cName) {
    static const std::vector<std::string> names{"MIDL_user_allocate", "MIDL_user_free"};
    return std::find(names.begin(), names.end(), cName) != names.end();
}
