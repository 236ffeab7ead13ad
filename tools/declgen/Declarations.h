#pragma once

#include <map>
#include <string>
#include <vector>

// What the generator found, before and after the names are made unique.
// Types refer to each other by a key (libclang's USR of the C record), so
// that renaming a type needs no second pass over its users.

struct VbaTypeRef {
    std::string builtin;   // "Long", "LongPtr", ...; empty for a declared structure
    std::string recordKey; // the declared structure otherwise
};

struct VbaMember {
    std::string name;
    VbaTypeRef type;
    long long count = 0; // 0: not an array; otherwise the elements (0 To count-1)
    bool padding = false;
    std::string cPath; // the C member it stands for, "a.b" through flattened records
    long long cOffset = 0;
};

struct VbaRecord {
    std::string key;
    std::string cName; // the C name it was found under
    std::string name;  // the name in the file
    std::vector<VbaMember> members;
    long long size = 0, align = 1;
};

struct VbaParameter {
    std::string name;
    bool byVal = true;
    VbaTypeRef type;
};

struct VbaFunction {
    std::string cName;
    std::string name;
    std::string lib;        // "user32"
    std::string exportName; // written as Alias when it differs from name
    std::vector<VbaParameter> parameters;
    VbaTypeRef result; // empty builtin and key: a Sub
};

struct VbaConstant {
    std::string name;
    std::string type; // Long, LongLong, LongPtr, Single, Double, String
    std::string value;
    std::string cName = {}; // the name it was found under
};

struct Declarations {
    std::vector<VbaRecord> records;
    std::vector<VbaFunction> functions;
    std::vector<VbaConstant> constants;
    // What was left out, by reason, with the C names concerned.
    std::map<std::string, std::vector<std::string>> leftOut;
    // Records that would need a packing VBA cannot express: named in the
    // file's header.
    std::vector<std::string> packedLeftOut;
    std::vector<std::string> headerComments;
    // Macros that only rename a function (#define GetWindowLongPtrA
    // GetWindowLongA): how one build calls what the other exports.
    std::map<std::string, std::string> renames;

    const VbaRecord* record(const std::string& key) const;
    std::string typeName(const VbaTypeRef& ref) const;

private:
    friend struct DeclarationsIndex;
    mutable std::map<std::string, std::size_t> m_byKey;
};
