#pragma once

#include "Declarations.h"
#include "SourceFilter.h"

#include <clang-c/Index.h>

#include <map>
#include <string>
#include <vector>

// The structures and unions of the headers: what each is called, and its
// layout written as VBA members that sit exactly where C puts them.
class Records {
public:
    explicit Records(const SourceFilter& filter);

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
    bool collectFields(CXType record, long long base, const std::string& cPrefix,
                       const std::string& namePrefix, std::vector<Item>& items, int& unions,
                       std::string& why);
    bool unionItem(CXType unionType, long long offset, const std::string& name, const std::string& cPath,
                   std::vector<Item>& items, int& unions, std::string& why);
    bool opaqueItem(CXType record, long long offset, const std::string& name, const std::string& cPath,
                    std::vector<Item>& items, std::string& why);
    void refuse(Info& info, const std::string& why, bool packing);
    void visit(CXCursor c);
    void name();

    const SourceFilter& m_filter;
    std::vector<std::string> m_order; // keys in the order first met
    std::map<std::string, Info> m_infos;
    std::map<std::string, std::vector<std::string>> m_typedefs; // key -> typedef names naming it directly
    bool m_named = false;
    bool m_recordsAsBytes = false; // while one record is placed, for its own members only
    std::map<std::string, std::string> m_keyOfName;
    std::map<std::string, std::vector<std::string>> m_refused;
    std::vector<std::string> m_packed;
};
