#include "VbaNames.h"

#include <algorithm>
#include <vector>

namespace VbaNames {

namespace {

bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

const std::set<std::string>& keywords() {
    // Every reserved identifier of the VBA language, by its kind, then the
    // names of statements and functions that VBA parses specially in a line
    // (Open, Close, Mid...). Upper case; VBA compares without regard to case.
    static const std::set<std::string> words = [] {
        const std::vector<std::vector<const char*>> kinds{
            // statement keywords
            {"CALL",    "CASE",   "CLOSE",      "CONST",  "DECLARE",    "DEFBOOL",   "DEFBYTE",  "DEFCUR",
             "DEFDATE", "DEFDBL", "DEFINT",     "DEFLNG", "DEFLNGLNG",  "DEFLNGPTR", "DEFOBJ",   "DEFSNG",
             "DEFSTR",  "DEFVAR", "DIM",        "DO",     "ELSE",       "ELSEIF",    "END",      "ENDIF",
             "ENUM",    "ERASE",  "EVENT",      "EXIT",   "FOR",        "FRIEND",    "FUNCTION", "GET",
             "GLOBAL",  "GOSUB",  "GOTO",       "IF",     "IMPLEMENTS", "INPUT",     "LET",      "LOCK",
             "LOOP",    "LSET",   "NEXT",       "ON",     "OPEN",       "OPTION",    "PRINT",    "PRIVATE",
             "PUBLIC",  "PUT",    "RAISEEVENT", "REDIM",  "RESUME",     "RETURN",    "RSET",     "SEEK",
             "SELECT",  "SET",    "STATIC",     "STOP",   "SUB",        "TYPE",      "UNLOCK",   "WEND",
             "WHILE",   "WITH",   "WRITE"},
            // the comment keyword
            {"REM"},
            // marker keywords
            {"ANY",        "AS",       "BYREF",  "BYVAL", "CASE",       "EACH",  "ELSE",
             "IN",         "NEW",      "SHARED", "UNTIL", "WITHEVENTS", "WRITE", "OPTIONAL",
             "PARAMARRAY", "PRESERVE", "SPC",    "TAB",   "THEN",       "TO"},
            // operator identifiers
            {"ADDRESSOF", "AND", "EQV", "IMP", "IS", "LIKE", "NEW", "MOD", "NOT", "OR", "TYPEOF", "XOR"},
            // reserved names
            {"ABS",     "CBOOL",   "CBYTE", "CCUR", "CDATE", "CDBL",  "CDEC",  "CINT",  "CLNG",
             "CLNGLNG", "CLNGPTR", "CSNG",  "CSTR", "CVAR",  "CVERR", "DATE",  "DEBUG", "DOEVENTS",
             "FIX",     "INT",     "LEN",   "LENB", "ME",    "PSET",  "SCALE", "SGN",   "STRING"},
            // special forms
            {"ARRAY", "CIRCLE", "INPUT", "INPUTB", "LBOUND", "SCALE", "UBOUND"},
            // reserved type identifiers
            {"BOOLEAN", "BYTE", "CURRENCY", "DATE", "DOUBLE", "INTEGER", "LONG", "LONGLONG", "LONGPTR",
             "SINGLE", "STRING", "VARIANT"},
            // literal identifiers
            {"TRUE", "FALSE", "NOTHING", "EMPTY", "NULL"},
            // reserved for the implementation and for the future
            {"ATTRIBUTE",
             "LINEINPUT",
             "VB_BASE",
             "VB_CONTROL",
             "VB_CREATABLE",
             "VB_CUSTOMIZABLE",
             "VB_DESCRIPTION",
             "VB_EXPOSED",
             "VB_EXT_KEY",
             "VB_GLOBALNAMESPACE",
             "VB_HELPID",
             "VB_INVOKE_FUNC",
             "VB_INVOKE_PROPERTY",
             "VB_INVOKE_PROPERTYPUT",
             "VB_INVOKE_PROPERTYPUTREF",
             "VB_MEMBERFLAGS",
             "VB_NAME",
             "VB_PREDECLAREDID",
             "VB_PROCDATA",
             "VB_TEMPLATEDERIVED",
             "VB_USERMEMID",
             "VB_VARDESCRIPTION",
             "VB_VARHELPID",
             "VB_VARMEMBERFLAGS",
             "VB_VARPROCDATA",
             "VB_VARUSERMEMID",
             "CDECL",
             "DECIMAL",
             "DEFDEC"},
            // parsed specially in a statement or a Declare line
            {"ALIAS", "APPEND", "BASE", "BINARY", "COMPARE", "ERROR", "EXPLICIT", "LIB", "LINE", "MID",
             "MIDB", "OBJECT", "OUTPUT", "PROPERTY", "PTRSAFE", "RANDOM", "RESET", "STEP", "WIDTH"},
        };
        std::set<std::string> all;
        for (const auto& kind : kinds)
            all.insert(kind.begin(), kind.end());
        return all;
    }();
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
