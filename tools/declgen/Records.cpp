#include "Records.h"

#include "Clang.h"
#include "TypeMap.h"
#include "VbaNames.h"

#include <algorithm>
#include <stdexcept>

namespace {

bool startsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}
bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

long long roundUp(long long value, long long align) {
    return (value + align - 1) / align * align;
}

bool isRecordCursor(CXCursor c) {
    const CXCursorKind k = clang_getCursorKind(c);
    return k == CXCursor_StructDecl || k == CXCursor_UnionDecl;
}

CXCursor declarationOf(CXType record) {
    return clang_getCursorDefinition(clang_getTypeDeclaration(clang_getCanonicalType(record)));
}

bool isUnion(CXType record) {
    return clang_getCursorKind(clang_getTypeDeclaration(clang_getCanonicalType(record))) ==
           CXCursor_UnionDecl;
}

bool isAnonymousType(CXType record) {
    const CXCursor d = clang_getTypeDeclaration(clang_getCanonicalType(record));
    return clang_Cursor_isAnonymous(d) || clang_Cursor_isAnonymousRecordDecl(d);
}

std::vector<CXCursor> fieldsOf(CXType record) {
    std::vector<CXCursor> fields;
    clang_Type_visitFields(
        clang_getCanonicalType(record),
        [](CXCursor c, CXClientData data) {
            static_cast<std::vector<CXCursor>*>(data)->push_back(c);
            return CXVisit_Continue;
        },
        &fields);
    return fields;
}

} // namespace

// One member before its place is checked: where C puts it and how VBA writes it.
struct Records::Item {
    long long offset = 0;
    long long size = 0; // of one element
    long long align = 1;
    VbaMember member;
    std::vector<std::string> bitNames; // the bit fields folded into this one
};

Records::Records(const SourceFilter& filter, const TypeMap::Target& target)
    : m_filter(filter), m_target(target) {}

void Records::visit(CXCursor c) {
    const CXCursorKind kind = clang_getCursorKind(c);
    if (isRecordCursor(c) && clang_isCursorDefinition(c)) {
        const std::string key = Clang::usr(c);
        if (!m_infos.count(key)) {
            Info info;
            info.cursor = c;
            info.key = key;
            info.file = Clang::fileOf(c);
            info.isUnion = kind == CXCursor_UnionDecl;
            if (!clang_Cursor_isAnonymous(c) && !clang_Cursor_isAnonymousRecordDecl(c))
                info.tag = Clang::spelling(c);
            m_infos.emplace(key, info);
            m_order.push_back(key);
        }
        // Records written inside records are records of their own in C.
        Clang::children(c, [this](CXCursor child) {
            if (isRecordCursor(child))
                visit(child);
            return true;
        });
        return;
    }
    if (kind == CXCursor_TypedefDecl) {
        const CXType under = clang_getTypedefDeclUnderlyingType(c);
        // Only a typedef of the record itself names it; a typedef of another
        // typedef (OPENFILENAME for OPENFILENAMEA) is an alias.
        if (under.kind == CXType_Elaborated || under.kind == CXType_Record) {
            const CXType canon = clang_getCanonicalType(under);
            if (canon.kind == CXType_Record)
                m_typedefs[Clang::usr(declarationOf(canon))].push_back(Clang::spelling(c));
        }
    }
}

void Records::collect(CXCursor root) {
    Clang::children(root, [this](CXCursor c) {
        visit(c);
        return true;
    });
}

void Records::name() {
    if (m_named)
        return;
    m_named = true;
    std::map<std::string, std::string>& keyOfName = m_keyOfName;
    for (const std::string& key : m_order) {
        Info& info = m_infos[key];
        for (const std::string& t : m_typedefs[key])
            if (!startsWith(t, "_")) {
                info.cName = t;
                break;
            }
        if (info.cName.empty() && !startsWith(info.tag, "_"))
            info.cName = info.tag;
        if (!info.cName.empty() && !keyOfName.count(info.cName))
            keyOfName[info.cName] = key;
    }
    // The ANSI member of an A/W pair takes the plain name, as the functions
    // that use it do; the wide one keeps its W.
    for (const std::string& key : m_order) {
        Info& info = m_infos[key];
        info.record.key = key;
        info.record.cName = info.cName;
        info.record.name = info.cName;
        if (endsWith(info.cName, "A") && info.cName.size() > 1) {
            const std::string base = info.cName.substr(0, info.cName.size() - 1);
            if (keyOfName.count(base + "W") && !keyOfName.count(base))
                info.record.name = base;
        }
    }
}

std::string Records::keyOf(CXType record) {
    name();
    const CXCursor decl = declarationOf(record);
    if (clang_Cursor_isNull(decl))
        return std::string();
    const auto it = m_infos.find(Clang::usr(decl));
    if (it == m_infos.end() || !layOut(it->second))
        return std::string();
    return it->first;
}

void Records::refuse(Info& info, const std::string& why, bool packing) {
    info.state = Info::Refused;
    if (info.cName.empty())
        return;
    if (packing)
        m_packed.push_back(info.cName);
    else
        m_refused["structure: " + why].push_back(info.cName);
}

bool Records::fillerItem(CXType type, long long count, long long offset, const std::string& name,
                         const std::string& cPath, std::vector<Item>& items, const char* unusual,
                         std::string& why) {
    const long long align = clang_Type_getAlignOf(type);
    const long long size = clang_Type_getSizeOf(type) * count;
    if (align <= 0 || align > 8 || size <= 0 || size % align != 0) {
        why = unusual;
        return false;
    }
    Item item;
    item.offset = offset;
    item.size = align;
    item.member.type.builtin = TypeMap::integerOfSize(align, m_target.x86);
    item.align = TypeMap::scalarAlign(item.member.type.builtin, m_target.x86);
    item.member.name = name;
    item.member.count = size / align;
    item.member.cPath = cPath;
    item.member.cOffset = offset;
    items.push_back(item);
    return true;
}

bool Records::unionItems(CXType unionType, long long offset, const std::string& name,
                         const std::string& cPath, std::vector<Item>& items, std::string& why) {
    return (!m_unionPlaceholders && firstAlternative(unionType, offset, name, cPath, items)) ||
           unionPlaceholder(unionType, offset, name, cPath, items, why);
}

bool Records::firstAlternative(CXType unionType, long long offset, const std::string& name,
                               const std::string& cPath, std::vector<Item>& items) {
    // The first alternative's members, where they sit where C puts them
    // (OVERLAPPED keeps Offset and OffsetHigh); the record they are placed in
    // checks that its members and size then come out as in C.
    // Only an alternative that fills the union: the rest would be room
    // that other alternatives use, which is no padding.
    const std::vector<CXCursor> fields = fieldsOf(unionType);
    if (fields.empty() || clang_Cursor_isBitField(fields.front()) ||
        clang_Type_getSizeOf(clang_getCursorType(fields.front())) != clang_Type_getSizeOf(unionType))
        return false;
    std::vector<Item> alternative;
    std::string why;
    const Place at{offset, cPath.empty() ? std::string() : cPath + ".",
                   name.empty() ? std::string() : name + "_"};
    if (!collectField(fields.front(), at, alternative, why) || alternative.empty())
        return false;
    long long end = offset;
    for (const Item& i : alternative) {
        if (i.offset < end || i.offset % i.align != 0)
            return false;
        end = i.offset + i.size * std::max<long long>(i.member.count, 1);
    }
    if (end > offset + clang_Type_getSizeOf(unionType))
        return false;
    items.insert(items.end(), alternative.begin(), alternative.end());
    return true;
}

bool Records::unionPlaceholder(CXType unionType, long long offset, const std::string& name,
                               const std::string& cPath, std::vector<Item>& items, std::string& why) {
    const long long align = clang_Type_getAlignOf(unionType);
    const long long size = clang_Type_getSizeOf(unionType);
    if (align <= 0 || align > 8 || size <= 0 || size % align != 0) {
        why = "union of unusual alignment";
        return false;
    }
    // The union becomes an array of its most-aligned member's type; an
    // unnamed union takes that member's name.
    std::string type, memberName;
    for (CXCursor f : fieldsOf(unionType)) {
        const CXType ft = clang_getCursorType(f);
        if (clang_Cursor_isBitField(f) || clang_getCanonicalType(ft).kind == CXType_Record)
            continue;
        if (clang_getCanonicalType(ft).kind == CXType_ConstantArray)
            continue;
        const TypeMap::Mapped m = TypeMap::map(
            ft, TypeMap::Use::Member, [](CXType) { return std::string(); }, {}, m_target);
        if (!m.valid || TypeMap::scalarSize(m.type, m_target.x86) != align)
            continue;
        type = m.type == "String" ? "LongPtr" : m.type;
        memberName = Clang::spelling(f);
        break;
    }
    if (type.empty())
        type = TypeMap::integerOfSize(align, m_target.x86);
    Item item;
    item.offset = offset;
    item.size = align;
    item.align = TypeMap::scalarAlign(type, m_target.x86);
    item.member.name = !name.empty() ? name : !memberName.empty() ? memberName : std::string("u");
    item.member.type.builtin = type;
    item.member.count = size / align == 1 ? 0 : size / align;
    item.member.cPath = cPath;
    item.member.cOffset = offset;
    items.push_back(item);
    return true;
}

bool Records::collectFields(CXType record, const Place& at, std::vector<Item>& items, std::string& why) {
    for (CXCursor f : fieldsOf(record))
        if (!collectField(f, at, items, why))
            return false;
    return true;
}

bool Records::collectField(CXCursor f, const Place& at, std::vector<Item>& items, std::string& why) {
    // A type name the headers never declare: clang guesses int, and a guess
    // would be a wrong layout.
    if (clang_isInvalidDeclaration(f))
        throw std::runtime_error("a C type that the headers never declare (give it in the corrections): " +
                                 Clang::spelling(clang_getCursorSemanticParent(f)) + "." +
                                 Clang::spelling(f) + " (" + Clang::fileOf(f) + ")");
    if (clang_Cursor_getOffsetOfField(f) < 0) {
        why = "member without an offset";
        return false;
    }
    const std::string fieldName = Clang::spelling(f);
    if (clang_Cursor_isBitField(f)) {
        bitFieldItem(f, at, fieldName.empty() ? std::string() : at.namePrefix + fieldName, items);
        return true;
    }
    const CXType fc = clang_getCanonicalType(clang_getCursorType(f));
    if (fc.kind == CXType_Record && !TypeMap::isCurrencyRecord(fc))
        return recordField(f, at, items, why);
    if (fc.kind == CXType_ConstantArray || fc.kind == CXType_IncompleteArray)
        return arrayField(f, at, items, why);
    return scalarField(f, at, items, why);
}

void Records::bitFieldItem(CXCursor f, const Place& at, const std::string& name, std::vector<Item>& items) {
    // Bit fields are folded into the integer that stores them.
    const int width = clang_getFieldDeclBitWidth(f);
    const long long unit = clang_Type_getSizeOf(clang_getCanonicalType(clang_getCursorType(f)));
    if (width == 0 || unit <= 0)
        return;
    const long long start = at.base + clang_Cursor_getOffsetOfField(f) / (unit * 8) * unit;
    if (!items.empty() && !items.back().bitNames.empty() && items.back().offset == start &&
        items.back().size == unit) {
        items.back().bitNames.push_back(name);
        return;
    }
    Item item;
    item.offset = start;
    item.size = unit;
    item.member.type.builtin = TypeMap::integerOfSize(unit, m_target.x86);
    item.align = TypeMap::scalarAlign(item.member.type.builtin, m_target.x86);
    item.member.cOffset = start;
    item.bitNames.push_back(name);
    items.push_back(item);
}

bool Records::recordField(CXCursor f, const Place& at, std::vector<Item>& items, std::string& why) {
    const std::string fieldName = Clang::spelling(f);
    const CXType fc = clang_getCanonicalType(clang_getCursorType(f));
    const long long offset = at.base + clang_Cursor_getOffsetOfField(f) / 8;
    const std::string cPath = fieldName.empty() ? std::string() : at.cPrefix + fieldName;
    const std::string name = fieldName.empty() ? std::string() : at.namePrefix + fieldName;
    const std::string key = keyOf(fc);
    // A declared record placed where VBA would not put it (inside a packed
    // one) takes its room as stand-in integers instead.
    if (!key.empty() && !fieldName.empty() && !m_recordsAsBytes && offset % m_infos[key].record.align == 0) {
        const VbaRecord& r = m_infos[key].record;
        Item item;
        item.offset = offset;
        item.size = r.size;
        item.align = r.align;
        item.member.name = name;
        item.member.type.recordKey = key;
        item.member.cPath = cPath;
        item.member.cOffset = offset;
        items.push_back(item);
        return true;
    }
    if (isUnion(fc))
        return unionItems(fc, offset, name, cPath, items, why);
    if (fieldName.empty())
        return collectFields(fc, Place{offset, at.cPrefix, at.namePrefix}, items, why);
    if (isAnonymousType(fc))
        return collectFields(fc, Place{offset, cPath + ".", name + "_"}, items, why);
    // A record the file does not declare still has to take its room.
    return fillerItem(fc, 1, offset, name, cPath, items, "member of unusual alignment", why);
}

bool Records::arrayField(CXCursor f, const Place& at, std::vector<Item>& items, std::string& why) {
    const std::string fieldName = Clang::spelling(f);
    const long long offset = at.base + clang_Cursor_getOffsetOfField(f) / 8;
    const std::string cPath = fieldName.empty() ? std::string() : at.cPrefix + fieldName;
    const std::string name = fieldName.empty() ? std::string() : at.namePrefix + fieldName;
    long long count = 1;
    CXType element = clang_getCursorType(f);
    while (clang_getCanonicalType(element).kind == CXType_ConstantArray ||
           clang_getCanonicalType(element).kind == CXType_IncompleteArray) {
        const long long n = clang_getNumElements(clang_getCanonicalType(element));
        count *= n < 0 ? 0 : n;
        CXType next = clang_getArrayElementType(element);
        if (next.kind == CXType_Invalid)
            next = clang_getArrayElementType(clang_getCanonicalType(element));
        element = next;
    }
    if (count == 0)
        return true; // a trailing open array takes no room
    const CXType ec = clang_getCanonicalType(element);
    Item item;
    item.offset = offset;
    item.member.name = name;
    item.member.count = count;
    item.member.cPath = cPath;
    item.member.cOffset = offset;
    if (ec.kind == CXType_Record && !TypeMap::isCurrencyRecord(ec)) {
        const std::string key = keyOf(ec);
        if (key.empty() || m_recordsAsBytes || offset % m_infos[key].record.align != 0)
            return fillerItem(ec, count, offset, name, cPath, items, "array of unusual alignment", why);
        const VbaRecord& r = m_infos[key].record;
        item.size = r.size;
        item.align = r.align;
        item.member.type.recordKey = key;
        items.push_back(item);
        return true;
    }
    TypeMap::Mapped m = TypeMap::map(
        element, TypeMap::Use::Member, [](CXType) { return std::string(); }, {}, m_target);
    if (!m.valid) {
        why = "member type " + Clang::spelling(element);
        return false;
    }
    // A String in a structure is a pointer; an array of characters is
    // bytes, and Byte keeps LenB equal to the C size.
    if (m.type == "String")
        m.type = "LongPtr";
    item.size = TypeMap::scalarSize(m.type, m_target.x86);
    item.align = TypeMap::scalarAlign(m.type, m_target.x86);
    item.member.type.builtin = m.type;
    items.push_back(item);
    return true;
}

bool Records::scalarField(CXCursor f, const Place& at, std::vector<Item>& items, std::string& why) {
    const std::string fieldName = Clang::spelling(f);
    const CXType ft = clang_getCursorType(f);
    const TypeMap::Mapped m = TypeMap::map(
        ft, TypeMap::Use::Member, [this](CXType r) { return keyOf(r); }, {}, m_target);
    if (!m.valid || m.type.empty()) {
        why = "member type " + Clang::spelling(ft);
        return false;
    }
    Item item;
    item.offset = at.base + clang_Cursor_getOffsetOfField(f) / 8;
    item.size = TypeMap::scalarSize(m.type, m_target.x86);
    item.align = TypeMap::scalarAlign(m.type, m_target.x86);
    item.member.name = fieldName.empty() ? std::string() : at.namePrefix + fieldName;
    item.member.type.builtin = m.type;
    item.member.cPath = fieldName.empty() ? std::string() : at.cPrefix + fieldName;
    item.member.cOffset = item.offset;
    items.push_back(item);
    return true;
}

bool Records::place(Info& info, CXType type, bool recordsAsBytes, std::vector<VbaMember>& members,
                    long long& vbaAlign, std::string& why, bool& packing) {
    std::vector<Item> items;
    const bool saved = m_recordsAsBytes;
    m_recordsAsBytes = recordsAsBytes;
    const bool ok = info.isUnion ? unionItems(type, 0, std::string(), std::string(), items, why)
                                 : collectFields(type, Place{}, items, why);
    m_recordsAsBytes = saved;
    if (!ok)
        return false;
    if (items.empty()) {
        why = "no members";
        return false;
    }
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.offset < b.offset; });

    // Place the members as VBA would, writing out the padding that C has
    // and VBA would not add by itself.
    const long long cSize = clang_Type_getSizeOf(type);
    const long long cAlign = clang_Type_getAlignOf(type);
    long long at = 0, maxAlign = 1;
    int paddings = 0;
    auto pad = [&](long long bytes) {
        VbaMember p;
        p.name = "Padding" + std::to_string(++paddings);
        p.type.builtin = "Byte";
        p.count = bytes;
        p.padding = true;
        p.cOffset = at;
        members.push_back(p);
        at += bytes;
    };
    for (Item& item : items) {
        if (item.offset < at || item.offset % item.align != 0) {
            why = "packed";
            packing = true;
            return false;
        }
        if (roundUp(at, item.align) != item.offset)
            pad(item.offset - at);
        if (!item.bitNames.empty())
            item.member.name = item.bitNames.size() == 1 ? item.bitNames[0] : item.bitNames[0] + "_bits";
        members.push_back(item.member);
        at = item.offset + item.size * std::max<long long>(item.member.count, 1);
        maxAlign = std::max(maxAlign, item.align);
    }
    if (at > cSize) {
        why = "packed";
        packing = true;
        return false;
    }
    if (at < cSize && roundUp(at, maxAlign) != cSize)
        pad(cSize - at);
    // 32-bit VBA aligns nothing to more than 4: a record that C aligns to 8
    // there is laid out with its padding written, and aligned to 4.
    if (maxAlign < (m_target.x86 ? std::min<long long>(cAlign, 4) : cAlign)) {
        why = "alignment VBA cannot give";
        return false;
    }
    // A packed record whose members all sit where VBA would put them and
    // whose size VBA's rounding gives is declared like any other: it then
    // aligns as VBA aligns it, and a record holding it is checked by that.
    if (roundUp(cSize, maxAlign) != cSize) {
        why = "packed";
        packing = true;
        return false;
    }

    vbaAlign = maxAlign;
    return true;
}

bool Records::placeSomeWay(Info& info, CXType type, std::vector<VbaMember>& members, long long& vbaAlign,
                           std::string& why, bool& packing) {
    // Unions are written as their first alternatives where the record then
    // lays out as in C, else as placeholders. A record that fails only
    // because a declared record inside it sits where VBA would not put it
    // (in a packed record) is tried once more with such members as stand-in
    // integers, as an undeclared record would be. why and packing tell the
    // first attempt's failure.
    const bool outerPlaceholders = m_unionPlaceholders; // of the record being placed around this one
    for (const bool recordsAsBytes : {false, true}) {
        for (const bool placeholders : {false, true}) {
            std::vector<VbaMember> tried;
            std::string whyTried;
            bool packingTried = false;
            m_unionPlaceholders = placeholders;
            const bool ok = place(info, type, recordsAsBytes, tried, vbaAlign, whyTried, packingTried);
            m_unionPlaceholders = outerPlaceholders;
            if (ok) {
                members = std::move(tried);
                return true;
            }
            if (!recordsAsBytes && !placeholders) {
                why = whyTried;
                packing = packingTried;
            }
        }
        if (!packing)
            break;
    }
    return false;
}

bool Records::layOut(Info& info) {
    if (info.state == Info::Declared)
        return true;
    if (info.state != Info::Fresh)
        return false;
    info.state = Info::Busy;
    name();

    const std::string& cName = info.cName;
    // A name defined twice (under different conditions) is declared once.
    if (cName.empty() || startsWith(cName, "_") || !m_filter.accepts(info.file) ||
        m_keyOfName[cName] != info.key) {
        info.state = Info::Refused;
        return false;
    }
    // DECLARE_HANDLE's stand-in records (HWND__) and the COM interfaces'
    // method tables are not data a VBA program fills.
    if (endsWith(cName, "__") || endsWith(cName, "Vtbl")) {
        info.state = Info::Refused;
        return false;
    }
    const CXType type = clang_getCursorType(info.cursor);
    for (CXCursor f : fieldsOf(type))
        if (Clang::spelling(f) == "lpVtbl") {
            info.state = Info::Refused;
            return false;
        }
    const long long cSize = clang_Type_getSizeOf(type);
    const long long cAlign = clang_Type_getAlignOf(type);
    if (cSize <= 0 || cAlign <= 0) {
        refuse(info, "empty or incomplete", false);
        return false;
    }

    std::vector<VbaMember> members;
    long long vbaAlign = 1;
    std::string why;
    bool packing = false;
    if (!placeSomeWay(info, type, members, vbaAlign, why, packing)) {
        refuse(info, why, packing);
        return false;
    }

    VbaNames::Registry names;
    for (VbaMember& m : members)
        m.name = names.claim(VbaNames::local(m.name, "Member"));
    info.record.members = std::move(members);
    info.record.size = cSize;
    info.record.align = vbaAlign;
    info.state = Info::Declared;
    return true;
}

CXType Records::typeOf(const std::string& key) const {
    const auto it = m_infos.find(key);
    return it == m_infos.end() ? CXType{CXType_Invalid, {nullptr, nullptr}}
                               : clang_getCursorType(it->second.cursor);
}

void Records::finish(Declarations& out) {
    name();
    for (const std::string& key : m_order) {
        Info& info = m_infos[key];
        if (layOut(info))
            out.records.push_back(info.record);
    }
    for (auto& [why, names] : m_refused)
        for (const std::string& n : names)
            out.leftOut[why].push_back(n);
    out.packedLeftOut = m_packed;
}
