#include "TypeMap.h"

#include "Clang.h"

#include <array>
#include <cctype>
#include <cstring>
#include <vector>

namespace TypeMap {

namespace {

bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

CXType canonical(CXType t) {
    return clang_getCanonicalType(t);
}

bool isRecord(CXType c) {
    return c.kind == CXType_Record;
}

bool isPointer(CXType c) {
    return c.kind == CXType_Pointer || c.kind == CXType_ConstantArray || c.kind == CXType_IncompleteArray ||
           c.kind == CXType_VariableArray || c.kind == CXType_DependentSizedArray;
}

CXType pointee(CXType c) {
    return c.kind == CXType_Pointer ? canonical(clang_getPointeeType(c)) : canonical(clang_getElementType(c));
}

bool isPlainChar(CXType c) {
    return c.kind == CXType_Char_S || c.kind == CXType_Char_U;
}

bool isInteger(CXType c) {
    switch (c.kind) {
    case CXType_Bool:
    case CXType_Char_U:
    case CXType_UChar:
    case CXType_UShort:
    case CXType_UInt:
    case CXType_ULong:
    case CXType_ULongLong:
    case CXType_Char_S:
    case CXType_SChar:
    case CXType_WChar:
    case CXType_Short:
    case CXType_Int:
    case CXType_Long:
    case CXType_LongLong:
    case CXType_Enum:
        return true;
    default:
        return false;
    }
}

long long sizeOf(CXType c) {
    return clang_Type_getSizeOf(c);
}

struct Context {
    CXType written;
    CXType canon;
    Use use;
    const RecordLookup& declared;
    const ParameterFacts& facts;
    const Target& target;
};

std::string lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// One step of sugar off a written type: a typedef to what it names, an
// elaborated or attributed type to the type inside; Invalid when there is
// no sugar left.
CXType desugar(CXType t) {
    switch (t.kind) {
    case CXType_Elaborated:
        return clang_Type_getNamedType(t);
    case CXType_Attributed:
        return clang_Type_getModifiedType(t);
    case CXType_Typedef:
        return clang_getTypedefDeclUnderlyingType(clang_getTypeDeclaration(t));
    default:
        return CXType{CXType_Invalid, {nullptr, nullptr}};
    }
}

// The type a written pointer points to, as written (typedef names kept).
CXType writtenPointee(CXType t) {
    for (int guard = 0; guard < 64 && t.kind != CXType_Invalid; ++guard) {
        if (t.kind == CXType_Pointer)
            return clang_getPointeeType(t);
        if (t.kind == CXType_ConstantArray || t.kind == CXType_IncompleteArray ||
            t.kind == CXType_VariableArray || t.kind == CXType_DependentSizedArray)
            return clang_getArrayElementType(t);
        t = desugar(t);
    }
    return CXType{CXType_Invalid, {nullptr, nullptr}};
}

// The typedef names on the way from a written type to its canonical one.
std::vector<std::string> typedefNames(CXType t) {
    std::vector<std::string> names;
    for (int guard = 0; guard < 64 && t.kind != CXType_Invalid; ++guard) {
        if (t.kind == CXType_Typedef)
            names.push_back(Clang::text(clang_getTypedefName(t)));
        t = desugar(t);
    }
    return names;
}

bool namedAs(CXType t, std::initializer_list<const char*> wanted) {
    for (const std::string& n : typedefNames(t))
        for (const char* w : wanted)
            if (n == w)
                return true;
    return false;
}

// void* written as such, or as LPVOID and its kin; a handle (HANDLE, PSID,
// HGLOBAL) is a void* too but names something else.
bool writtenAsVoidPointer(CXType t) {
    for (int guard = 0; guard < 64 && t.kind != CXType_Invalid; ++guard) {
        if (t.kind == CXType_Typedef) {
            const std::string n = Clang::text(clang_getTypedefName(t));
            return n == "LPVOID" || n == "PVOID" || n == "LPCVOID" || n == "PCVOID";
        }
        if (t.kind == CXType_Pointer)
            return true;
        t = desugar(t);
    }
    return false;
}

bool isParameterPointer(const Context& x) {
    return x.use == Use::Parameter &&
           (x.canon.kind == CXType_Pointer || x.canon.kind == CXType_ConstantArray ||
            x.canon.kind == CXType_IncompleteArray);
}

Mapped byRef(const char* type) {
    Mapped m;
    m.valid = true;
    m.type = type;
    m.byVal = false;
    return m;
}

Mapped simple(const char* type) {
    Mapped m;
    m.valid = true;
    m.type = type;
    return m;
}

Mapped invalid() {
    return Mapped{};
}

// A pointer typedef whose integer is 8 bytes on one build and 4 on the
// other (PULONG_PTR, declared beside ULONG_PTR, names no integer typedef).
bool pointerToPointerSized(CXType written, const Target& target) {
    if (!target.otherSizes)
        return false;
    const long long here = target.x86 ? 4 : 8, there = target.x86 ? 8 : 4;
    for (int guard = 0; guard < 64 && written.kind != CXType_Invalid; ++guard) {
        if (written.kind == CXType_Typedef) {
            const CXType canon = canonical(written);
            const auto it = target.otherSizes->find("*" + Clang::text(clang_getTypedefName(written)));
            if (canon.kind == CXType_Pointer && sizeOf(pointee(canon)) == here &&
                it != target.otherSizes->end() && it->second == there)
                return true;
        }
        written = desugar(written);
    }
    return false;
}

// One row of the table: when it applies and what it gives.
struct Rule {
    const char* name;
    bool (*applies)(const Context&);
    Mapped (*gives)(const Context&);
};

Mapped structure(const Context& x, CXType record, bool byRefParameter) {
    Mapped m;
    m.recordKey = x.declared(record);
    if (m.recordKey.empty())
        return invalid();
    m.valid = true;
    m.byVal = !byRefParameter;
    return m;
}

Mapped map(const Context& x);

// The table. A rule further down is reached only when none above applied.
std::string recordTag(CXType canon) {
    return Clang::spelling(clang_getTypeDeclaration(canon));
}

const std::array<Rule, 22> Table{{
    {"void result", [](const Context& x) { return x.use == Use::Result && x.canon.kind == CXType_Void; },
     [](const Context&) {
         Mapped m = simple("");
         m.sub = true;
         return m;
     }},
    // ULONG_PTR and its family are integers in C but change size with the
    // platform, which is what LongPtr is for.
    {"pointer-sized integer",
     [](const Context& x) { return isInteger(x.canon) && pointerSizedInteger(x.written, x.target); },
     [](const Context&) {
         return simple("LongPtr");
     }},
    // Declare converts String arguments to ANSI and back; a returned pointer
    // cannot become a String, so results stay addresses.
    {"ANSI string", [](const Context& x) { return isPointer(x.canon) && isPlainChar(pointee(x.canon)); },
     [](const Context& x) {
         return simple(x.use == Use::Result ? "LongPtr" : "String");
     }},
    // A pointer to a declared structure is passed ByRef even where NULL is
    // allowed: that is how such declarations are written and used.
    {"pointer to declared structure",
     [](const Context& x) {
         return x.use == Use::Parameter && isPointer(x.canon) && isRecord(pointee(x.canon)) &&
                !x.declared(pointee(x.canon)).empty();
     },
     [](const Context& x) {
         return structure(x, pointee(x.canon), true);
     }},
    // Reserved pointers must take NULL, which ByVal 0 passes.
    {"reserved pointer",
     [](const Context& x) {
         return isParameterPointer(x) && lower(x.facts.name).find("reserved") != std::string::npos;
     },
     [](const Context&) {
         return simple("LongPtr");
     }},
    // A wide string goes as the address StrPtr gives.
    {"wide string",
     [](const Context& x) {
         return isParameterPointer(x) && namedAs(writtenPointee(x.written), {"WCHAR", "wchar_t", "OLECHAR"});
     },
     [](const Context&) {
         return simple("LongPtr");
     }},
    // Bytes are a buffer whatever stands beside them: the caller passes the
    // first element of an array, a String's bytes or a structure.
    {"byte buffer",
     [](const Context& x) { return isParameterPointer(x) && namedAs(writtenPointee(x.written), {"BYTE"}); },
     [](const Context&) {
         return byRef("Any");
     }},
    // An out-parameter or array of numbers: the caller passes the variable
    // (or the first element) itself instead of VarPtr of it.
    {"pointer to a number",
     [](const Context& x) {
         if (!isParameterPointer(x))
             return false;
         const CXType p = pointee(x.canon);
         return isInteger(p) || p.kind == CXType_Float || p.kind == CXType_Double || isPointer(p) ||
                p.kind == CXType_BlockPointer;
     },
     [](const Context& x) {
         const CXType p = pointee(x.canon);
         Mapped m =
             isPointer(p) || p.kind == CXType_BlockPointer || pointerToPointerSized(x.written, x.target)
                 ? simple("LongPtr")
                 : map(Context{writtenPointee(x.written), p, Use::Member, x.declared, x.facts, x.target});
         m.byVal = false;
         return m;
     }},
    // void* beside a size is a buffer of any type, as CopyMemory's are;
    // one named an address (VirtualAlloc's lpAddress) is where memory is, not
    // data to pass, and often NULL.
    {"buffer",
     [](const Context& x) {
         return isParameterPointer(x) && pointee(x.canon).kind == CXType_Void && x.facts.sizeBeside &&
                writtenAsVoidPointer(x.written) && lower(x.facts.name).find("address") == std::string::npos;
     },
     [](const Context&) {
         return byRef("Any");
     }},
    // CY is VBA's own Currency on both builds, by value or inside a Type.
    {"currency", [](const Context& x) { return isCurrencyRecord(x.canon); },
     [](const Context&) {
         return simple("Currency");
     }},
    // Everything else that points: handles, callbacks, a void* that is no
    // buffer (a thread's parameter), a structure the file does not declare.
    {"pointer", [](const Context& x) { return isPointer(x.canon) || x.canon.kind == CXType_BlockPointer; },
     [](const Context&) {
         return simple("LongPtr");
     }},
    // 32-bit code copies a record passed by value onto the stack: the
    // parameter is written as its members (a VARIANT as a Variant, which VBA
    // copies itself; LARGE_INTEGER as the integer it is). A returned record
    // of up to 8 bytes comes back in registers, as an integer would.
    {"structure by value on 32-bit",
     [](const Context& x) { return x.target.x86 && isRecord(x.canon) && x.use != Use::Member; },
     [](const Context& x) {
         const long long size = sizeOf(x.canon);
         if (x.use == Use::Result)
             return size == 1 || size == 2 || size == 4 || size == 8
                        ? simple(integerOfSize(size, true).c_str())
                        : invalid();
         if (isVariantRecord(x.canon))
             return simple("Variant");
         if (isIntegerUnion(x.canon))
             return simple("Currency");
         Mapped m = simple("");
         m.expand = true;
         return m;
     }},
    // The 64-bit calling convention passes a record of 1, 2, 4 or 8 bytes in
    // a register, exactly like an integer of that size.
    {"small structure by value",
     [](const Context& x) {
         const long long size = sizeOf(x.canon);
         return x.use != Use::Member && isRecord(x.canon) &&
                (size == 1 || size == 2 || size == 4 || size == 8);
     },
     [](const Context& x) {
         return simple(integerOfSize(sizeOf(x.canon)).c_str());
     }},
    // Any other record goes by a hidden pointer to a copy, which ByRef
    // gives as well; a returned one needs a hidden argument Declare cannot
    // supply.
    {"structure by value", [](const Context& x) { return isRecord(x.canon) && x.use != Use::Result; },
     [](const Context& x) {
         Mapped m = structure(x, x.canon, x.use == Use::Parameter);
         return m;
     }},
    // 32-bit VBA has no LongLong; Currency has its 8 bytes (read as the
    // value divided by 10,000).
    {"64-bit integer", [](const Context& x) { return isInteger(x.canon) && sizeOf(x.canon) == 8; },
     [](const Context& x) {
         return simple(x.target.x86 ? "Currency" : "LongLong");
     }},
    {"32-bit integer", [](const Context& x) { return isInteger(x.canon) && sizeOf(x.canon) == 4; },
     [](const Context&) {
         return simple("Long");
     }},
    {"16-bit integer", [](const Context& x) { return isInteger(x.canon) && sizeOf(x.canon) == 2; },
     [](const Context&) {
         return simple("Integer");
     }},
    {"8-bit integer", [](const Context& x) { return isInteger(x.canon) && sizeOf(x.canon) == 1; },
     [](const Context&) {
         return simple("Byte");
     }},
    {"float", [](const Context& x) { return x.canon.kind == CXType_Float; },
     [](const Context&) {
         return simple("Single");
     }},
    {"double", [](const Context& x) { return x.canon.kind == CXType_Double; },
     [](const Context&) {
         return simple("Double");
     }},
    {"anything else", [](const Context&) { return true; },
     [](const Context&) {
         return invalid();
     }},
}};

} // namespace

bool pointerSizedInteger(CXType type, const Target& target) {
    static const std::array<const char*, 5> Names{"size_t", "ssize_t", "ptrdiff_t", "intptr_t", "uintptr_t"};
    CXType t = type;
    if (target.otherSizes) {
        // Decided by the sizes clang gives the typedef on the two builds.
        const long long here = target.x86 ? 4 : 8, there = target.x86 ? 8 : 4;
        for (int guard = 0; guard < 64 && t.kind != CXType_Invalid; ++guard) {
            if (t.kind == CXType_Typedef && clang_Type_getSizeOf(t) == here) {
                const auto it = target.otherSizes->find(Clang::text(clang_getTypedefName(t)));
                if (it != target.otherSizes->end() && it->second == there)
                    return true;
            }
            t = desugar(t);
        }
        return false;
    }
    for (int guard = 0; guard < 64; ++guard) {
        if (t.kind == CXType_Elaborated) {
            t = clang_Type_getNamedType(t);
            continue;
        }
        if (t.kind != CXType_Typedef)
            return false;
        const std::string name = Clang::text(clang_getTypedefName(t));
        if (clang_Type_getSizeOf(t) == 8) {
            if (endsWith(name, "_PTR"))
                return true;
            for (const char* n : Names)
                if (name == n)
                    return true;
        }
        t = clang_getTypedefDeclUnderlyingType(clang_getTypeDeclaration(t));
    }
    return false;
}

namespace {

Mapped map(const Context& x) {
    for (const Rule& r : Table) {
        if (!r.applies(x))
            continue;
        Mapped m = r.gives(x);
        m.rule = r.name;
        if (!m.recordKey.empty() || !m.valid)
            return m;
        if (x.use != Use::Parameter)
            m.byVal = true;
        return m;
    }
    return invalid();
}

} // namespace

Mapped map(CXType type, Use use, const RecordLookup& declared, const ParameterFacts& facts,
           const Target& target) {
    return map(Context{type, canonical(type), use, declared, facts, target});
}

bool isCurrencyRecord(CXType type) {
    const CXType c = canonical(type);
    return isRecord(c) && recordTag(c) == "tagCY" && sizeOf(c) == 8;
}

bool isVariantRecord(CXType type) {
    const CXType c = canonical(type);
    return isRecord(c) && recordTag(c) == "tagVARIANT";
}

bool isIntegerUnion(CXType type) {
    const CXType c = canonical(type);
    if (!isRecord(c) || sizeOf(c) != 8 ||
        clang_getCursorKind(clang_getTypeDeclaration(c)) != CXCursor_UnionDecl)
        return false;
    bool found = false;
    clang_Type_visitFields(
        c,
        [](CXCursor f, CXClientData data) {
            const CXType ft = canonical(clang_getCursorType(f));
            if (isInteger(ft) && sizeOf(ft) == 8) {
                *static_cast<bool*>(data) = true;
                return CXVisit_Break;
            }
            return CXVisit_Continue;
        },
        &found);
    return found;
}

bool namesASize(const std::string& name) {
    const std::string l = lower(name);
    for (const char* word : {"size", "len", "bytes"})
        if (l.find(word) != std::string::npos)
            return true;
    // Hungarian counts of bytes: cb, cbData, lpcbData, pcbNeeded, dwcb...
    std::size_t at = 0;
    for (const char* prefix : {"lpdw", "pdw", "lp", "dw", "p", "n", "u", "ul"})
        if (name.rfind(prefix, 0) == 0 && name.compare(std::strlen(prefix), 2, "cb") == 0) {
            at = std::strlen(prefix);
            break;
        }
    if (name.compare(at, 2, "cb") != 0)
        return false;
    return name.size() == at + 2 || std::isupper(static_cast<unsigned char>(name[at + 2])) ||
           name[at + 2] == '_';
}

int scalarSize(const std::string& t, bool x86) {
    if (t == "Byte")
        return 1;
    if (t == "Integer")
        return 2;
    if (t == "Long" || t == "Single")
        return 4;
    if (t == "LongPtr" || t == "String")
        return x86 ? 4 : 8;
    if (t == "LongLong" || t == "Double" || t == "Currency")
        return 8;
    return 0;
}

int scalarAlign(const std::string& t, bool x86) {
    const int size = scalarSize(t, x86);
    return x86 && size > 4 ? 4 : size;
}

std::string integerOfSize(long long size, bool x86) {
    switch (size) {
    case 1:
        return "Byte";
    case 2:
        return "Integer";
    case 4:
        return "Long";
    default:
        return x86 ? "Currency" : "LongLong";
    }
}

} // namespace TypeMap
