#include "VbaNames.h"

#include <algorithm>

namespace VbaNames {

namespace {

bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

const std::set<std::string>& keywords() {
    // Reserved words, the type names, and the statements and functions that
    // VBA parses specially (Len, Mid, Open, Input, ...).
    static const std::set<std::string> words{
        "ADDRESSOF",  "ALIAS",    "AND",    "ANY",     "APPEND",     "AS",         "ATTRIBUTE", "BASE",
        "BINARY",     "BOOLEAN",  "BYREF",  "BYTE",    "BYVAL",      "CALL",       "CASE",      "CBOOL",
        "CBYTE",      "CCUR",     "CDATE",  "CDBL",    "CDEC",       "CDECL",      "CINT",      "CLNG",
        "CLNGLNG",    "CLNGPTR",  "CLOSE",  "COMPARE", "CONST",      "CSNG",       "CSTR",      "CURRENCY",
        "CVAR",       "CVERR",    "DATE",   "DEBUG",   "DECIMAL",    "DECLARE",    "DEFBOOL",   "DEFBYTE",
        "DEFCUR",     "DEFDATE",  "DEFDBL", "DEFDEC",  "DEFINT",     "DEFLNG",     "DEFLNGLNG", "DEFLNGPTR",
        "DEFOBJ",     "DEFSNG",   "DEFSTR", "DEFVAR",  "DIM",        "DO",         "DOEVENTS",  "DOUBLE",
        "EACH",       "ELSE",     "ELSEIF", "EMPTY",   "END",        "ENDIF",      "ENUM",      "EQV",
        "ERASE",      "ERROR",    "EVENT",  "EXIT",    "EXPLICIT",   "FALSE",      "FIX",       "FOR",
        "FRIEND",     "FUNCTION", "GET",    "GLOBAL",  "GOSUB",      "GOTO",       "IF",        "IMP",
        "IMPLEMENTS", "IN",       "INPUT",  "INPUTB",  "INT",        "INTEGER",    "IS",        "LBOUND",
        "LEN",        "LENB",     "LET",    "LIB",     "LIKE",       "LINE",       "LOCK",      "LONG",
        "LONGLONG",   "LONGPTR",  "LOOP",   "LSET",    "ME",         "MID",        "MIDB",      "MOD",
        "NEW",        "NEXT",     "NOT",    "NOTHING", "NULL",       "OBJECT",     "ON",        "OPEN",
        "OPTION",     "OPTIONAL", "OR",     "OUTPUT",  "PARAMARRAY", "PRESERVE",   "PRINT",     "PRIVATE",
        "PROPERTY",   "PTRSAFE",  "PUBLIC", "PUT",     "RAISEEVENT", "RANDOM",     "REDIM",     "REM",
        "RESET",      "RESUME",   "RETURN", "RSET",    "SEEK",       "SELECT",     "SET",       "SGN",
        "SINGLE",     "SPC",      "STATIC", "STEP",    "STOP",       "STRING",     "SUB",       "TAB",
        "THEN",       "TO",       "TRUE",   "TYPE",    "TYPEOF",     "UBOUND",     "UNLOCK",    "UNTIL",
        "VARIANT",    "WEND",     "WHILE",  "WIDTH",   "WITH",       "WITHEVENTS", "WRITE",     "XOR",
    };
    return words;
}

} // namespace

std::string upper(const std::string& name) {
    std::string u = name;
    for (char& c : u)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u;
}

bool isKeyword(const std::string& name) {
    return keywords().count(upper(name)) > 0;
}

Registry::Registry() = default;

bool Registry::taken(const std::string& name) const {
    return isKeyword(name) || m_used.count(upper(name)) > 0;
}

std::string Registry::claim(const std::string& wanted) {
    std::string name = wanted;
    while (taken(name))
        name += '_';
    m_used.insert(upper(name));
    return name;
}

std::string local(const std::string& cName, const std::string& fallback) {
    std::string name = cName;
    name.erase(0, name.find_first_not_of('_'));
    if (name.empty())
        name = fallback;
    if (isKeyword(name) || endsWith(name, "Function") || endsWith(name, "Sub"))
        name += '_';
    return name;
}

std::string readerName(const std::string& line) {
    std::size_t at = line.find("Function ");
    std::size_t skip = 9;
    if (at == std::string::npos) {
        at = line.find("Sub ");
        skip = 4;
    }
    if (at == std::string::npos)
        return std::string();
    const std::string rest = line.substr(at + skip);
    const std::size_t blank = rest.find(' ');
    if (blank == std::string::npos)
        return std::string();
    std::string name = rest.substr(0, blank);
    name.erase(0, name.find_first_not_of(' '));
    return name;
}

} // namespace VbaNames
