#include "TypeMap.h"

#include "Clang.h"

#include <array>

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
};

Mapped simple(const char* type) {
    Mapped m;
    m.valid = true;
    m.type = type;
    return m;
}

Mapped invalid() {
    return Mapped{};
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

// The table. A rule further down is reached only when none above applied.
const std::array<Rule, 14> Table{{
    {"void result", [](const Context& x) { return x.use == Use::Result && x.canon.kind == CXType_Void; },
     [](const Context&) {
         Mapped m = simple("");
         m.sub = true;
         return m;
     }},
    // ULONG_PTR and its family are integers in C but change size with the
    // platform, which is what LongPtr is for.
    {"pointer-sized integer",
     [](const Context& x) { return isInteger(x.canon) && pointerSizedInteger(x.written); },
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
    {"pointer", [](const Context& x) { return isPointer(x.canon) || x.canon.kind == CXType_BlockPointer; },
     [](const Context&) {
         return simple("LongPtr");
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
    {"64-bit integer", [](const Context& x) { return isInteger(x.canon) && sizeOf(x.canon) == 8; },
     [](const Context&) {
         return simple("LongLong");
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

bool pointerSizedInteger(CXType type) {
    static const std::array<const char*, 5> Names{"size_t", "ssize_t", "ptrdiff_t", "intptr_t", "uintptr_t"};
    CXType t = type;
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

Mapped map(CXType type, Use use, const RecordLookup& declared) {
    const Context x{type, canonical(type), use, declared};
    for (const Rule& r : Table) {
        if (!r.applies(x))
            continue;
        Mapped m = r.gives(x);
        m.rule = r.name;
        if (!m.recordKey.empty() || !m.valid)
            return m;
        if (use != Use::Parameter)
            m.byVal = true;
        return m;
    }
    return invalid();
}

int scalarSize(const std::string& t) {
    if (t == "Byte")
        return 1;
    if (t == "Integer")
        return 2;
    if (t == "Long" || t == "Single")
        return 4;
    if (t == "LongLong" || t == "LongPtr" || t == "Double" || t == "String" || t == "Currency")
        return 8;
    return 0;
}

std::string integerOfSize(long long size) {
    switch (size) {
    case 1:
        return "Byte";
    case 2:
        return "Integer";
    case 4:
        return "Long";
    default:
        return "LongLong";
    }
}

} // namespace TypeMap
