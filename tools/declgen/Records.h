#pragma once

#include "Declarations.h"
#include "SourceFilter.h"
#include "TypeMap.h"

#include <clang-c/Index.h>

#include <map>
#include <string>
#include <vector>

// The structures and unions of the headers: what each is called, and its
// layout written as VBA members that sit exactly where C puts them.
class Records {
public:
    Records(const SourceFilter& filter, const TypeMap::Target& target);

    // Gathers every record definition and the typedefs that name them.
    void collect(CXCursor root);

    // The key of a record that the file declares (a canonical record type);
    // empty when it is not declared. Lays the record out on first use.
    std::string keyOf(CXType record);

    // The C type of a record, by its key.
    CXType typeOf(const std::string& key) const;

    // Lays out every record and hands over those that are declared.
    void finish(Declarations& out);

private:
    struct Info {
        CXCursor cursor;
        std::string key, cName, tag, file;
        bool isUnion = false;
        enum State { Fresh, Busy, Declared, Refused } state = Fresh;
        VbaRecord record;
    };
    struct Item;

    bool layOut(Info& info);
    // One attempt at VBA members for a record; recordsAsBytes writes every
    // declared record inside it as stand-in bytes. packing tells a refusal
    // for packing from the others.
    bool place(Info& info, CXType type, bool recordsAsBytes, std::vector<VbaMember>& members,
               long long& vbaAlign, std::string& why, bool& packing);
    // Where one member of a record goes: base is the record's offset in the
    // declared one, the prefixes those of flattened records.
    struct Place {
        long long base = 0;
        std::string cPrefix, namePrefix;
    };
    bool collectFields(CXType record, const Place& at, std::vector<Item>& items, std::string& why);
    bool collectField(CXCursor field, const Place& at, std::vector<Item>& items, std::string& why);
    void bitFieldItem(CXCursor field, const Place& at, const std::string& name, std::vector<Item>& items);
    bool recordField(CXCursor field, const Place& at, std::vector<Item>& items, std::string& why);
    bool arrayField(CXCursor field, const Place& at, std::vector<Item>& items, std::string& why);
    bool scalarField(CXCursor field, const Place& at, std::vector<Item>& items, std::string& why);
    bool unionItems(CXType unionType, long long offset, const std::string& name, const std::string& cPath,
                    std::vector<Item>& items, std::string& why);
    bool firstAlternative(CXType unionType, long long offset, const std::string& name,
                          const std::string& cPath, std::vector<Item>& items);
    bool unionPlaceholder(CXType unionType, long long offset, const std::string& name,
                          const std::string& cPath, std::vector<Item>& items, std::string& why);
    // Integers that take a record's room where its members cannot be
    // written: of the record's alignment, the whole size.
    bool fillerItem(CXType type, long long count, long long offset, const std::string& name,
                    const std::string& cPath, std::vector<Item>& items, const char* unusual,
                    std::string& why);
    // place() with first alternatives, then placeholders, then stand-ins.
    bool placeSomeWay(Info& info, CXType type, std::vector<VbaMember>& members, long long& vbaAlign,
                      std::string& why, bool& packing);
    void refuse(Info& info, const std::string& why, bool packing);
    void visit(CXCursor c);
    void name();

    const SourceFilter& m_filter;
    TypeMap::Target m_target;
    std::vector<std::string> m_order; // keys in the order first met
    std::map<std::string, Info> m_infos;
    std::map<std::string, std::vector<std::string>> m_typedefs; // key -> typedef names naming it directly
    bool m_named = false;
    bool m_recordsAsBytes = false;    // while one record is placed, for its own members only
    bool m_unionPlaceholders = false; // the same, for its unions
    std::map<std::string, std::string> m_keyOfName;
    std::map<std::string, std::vector<std::string>> m_refused;
    std::vector<std::string> m_packed;
};
