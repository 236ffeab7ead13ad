/*
 * Merges the 64-bit and 32-bit generator results into one VBA file. generateBoth parses both
 * builds on two threads, hands each build the other's typedef sizes, builds both, then calls
 * mergeBuilds. mergeBuilds copies renamed functions into the 32-bit set, widens Long to LongPtr
 * where the 64-bit build is pointer-sized, drops constants no line can hold, and names the 64-bit
 * declarations before the 32-bit-only ones. renderBoth walks the merged key order and writes each
 * declaration either plainly or inside a #If Win64 group, and viewOf reads one build's lines back
 * out of that text.
 */
#include "TwoBuilds.h"

#include "VbaNames.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <map>
#include <set>
#include <thread>

namespace {

// Runs f on a thread of its own and hands back its exception, if any.
template <class F> std::thread beside(F f, std::exception_ptr& failure) {
    // failure is captured by reference, so it must outlive the thread; both() ensures this by
    // joining before reading it.
    return std::thread([f, &failure]() mutable {
        try {
            f();
        } catch (...) {
            failure = std::current_exception();
        }
    });
}

// x86 runs on a new thread while x64 runs on the caller's. When both fail, the x64 exception is
// rethrown and the x86 one is dropped.
void both(const std::function<void()>& x64, const std::function<void()>& x86) {
    std::exception_ptr failure;
    std::thread t = beside(x86, failure);
    std::exception_ptr own;
    try {
        x64();
    } catch (...) {
        own = std::current_exception();
    }
    // Join before any rethrow: destroying a joinable std::thread calls std::terminate, and failure
    // is written by the other thread.
    t.join();
    if (own)
        std::rethrow_exception(own);
    if (failure)
        std::rethrow_exception(failure);
}

// One build takes the functions that it exports under another name: a copy
// of the exported one under the C name the other build declares.
void addRenamed(Declarations& to, const Declarations& other) {
    // These pointers into to.functions stay valid because copies are gathered in added and
    // appended only after the loop.
    std::map<std::string, const VbaFunction*> byCName;
    for (const VbaFunction& f : to.functions)
        byCName[f.cName] = &f;
    std::vector<VbaFunction> added;
    for (const VbaFunction& f : other.functions) {
        // A name this build already declares is skipped. Otherwise, if to.renames maps the other
        // build's C name Foo to a function Bar that this build has, a copy of Bar named Foo is
        // added.
        if (byCName.count(f.cName))
            continue;
        const auto rename = to.renames.find(f.cName);
        if (rename == to.renames.end())
            continue;
        const auto target = byCName.find(rename->second);
        if (target == byCName.end())
            continue;
        VbaFunction copy = *target->second;
        copy.cName = f.cName;
        added.push_back(copy);
    }
    to.functions.insert(to.functions.end(), added.begin(), added.end());
}

// An empty result from constantLines means the constant cannot be written at all. Its C name goes
// into a set, so a constant dropped from both builds is listed once.
void dropTooLong(std::vector<VbaConstant>& constants, std::set<std::string>& tooLong) {
    std::vector<VbaConstant> kept;
    for (const VbaConstant& c : constants) {
        if (constantLines(c).empty())
            tooLong.insert(c.cName);
        else
            kept.push_back(c);
    }
    constants = std::move(kept);
}

// What C makes 8 bytes on 64-bit and 4 on 32-bit is pointer-sized, whatever
// name one build's headers give it (SQLLEN is a macro for SQLINTEGER on
// 32-bit, GetWindowLongA's LONG stands for GetWindowLongPtrA's LONG_PTR):
// LongPtr on both, as LongPtr is 4 bytes on 32-bit.
void widen(VbaTypeRef& x86, const VbaTypeRef& x64) {
    // Only Long becomes LongPtr; any other difference stays and later shows up as a #If group.
    if (x86.builtin == "Long" && x64.builtin == "LongPtr")
        x86.builtin = "LongPtr";
}

void pointerSizedAlike(Declarations& x86, const Declarations& x64) {
    std::map<std::string, const VbaFunction*> functions;
    for (const VbaFunction& f : x64.functions)
        functions[f.cName] = &f;
    // The result is always compared, but parameters are compared only when both counts match, and
    // then only where the name and ByVal agree at the same position.
    for (VbaFunction& f : x86.functions) {
        const auto it = functions.find(f.cName);
        if (it == functions.end())
            continue;
        const VbaFunction& other = *it->second;
        widen(f.result, other.result);
        if (other.parameters.size() != f.parameters.size())
            continue;
        for (std::size_t i = 0; i < f.parameters.size(); ++i)
            if (f.parameters[i].name == other.parameters[i].name &&
                f.parameters[i].byVal == other.parameters[i].byVal)
                widen(f.parameters[i].type, other.parameters[i].type);
    }
    std::map<std::string, const VbaRecord*> records;
    for (const VbaRecord& r : x64.records)
        records[r.key] = &r;
    // Records are matched by key and members by name and count, so an array member whose length
    // differs between builds keeps its own type.
    for (VbaRecord& r : x86.records) {
        const auto it = records.find(r.key);
        if (it == records.end())
            continue;
        std::map<std::string, const VbaMember*> members;
        for (const VbaMember& m : it->second->members)
            members[m.name] = &m;
        for (VbaMember& m : r.members) {
            const auto other = members.find(m.name);
            if (other != members.end() && other->second->count == m.count)
                widen(m.type, other->second->type);
        }
    }
}

// If two entries share a key, the later one wins. The pointers stay valid only while list is left
// unchanged.
template <class T, class Key> std::map<std::string, const T*> index(const std::vector<T>& list, Key key) {
    std::map<std::string, const T*> out;
    for (const T& t : list)
        out[key(t)] = &t;
    return out;
}

// Writes one declaration: plain, or the group that gives each build its own.
void emit(std::vector<std::string>& out, const std::vector<std::string>* x64,
          const std::vector<std::string>* x86) {
    // Identical lines are written once, outside any group. Lines from x64 alone give "#If Win64
    // Then", lines, "#End If"; lines from x86 alone give "#If Not Win64 Then", lines, "#End If";
    // differing lines give both branches around "#Else".
    if (x64 && x86 && *x64 == *x86) {
        out.insert(out.end(), x64->begin(), x64->end());
        return;
    }
    out.push_back(x64 ? "#If Win64 Then" : "#If Not Win64 Then");
    if (x64)
        out.insert(out.end(), x64->begin(), x64->end());
    if (x64 && x86)
        out.push_back("#Else");
    if (x86)
        out.insert(out.end(), x86->begin(), x86->end());
    out.push_back("#End If");
}

// Every declaration of one kind in the file's order, each followed by a blank
// line when blank says so (the Types).
template <class T, class Key, class Lines>
void emitAll(std::vector<std::string>& out, const std::vector<std::string>& order, const std::vector<T>& x64,
             const std::vector<T>& x86, Key key, Lines linesOf, const TwoBuilds& b, bool blank) {
    // A key missing from one build reaches emit as nullptr, which yields a one-sided group.
    const auto in64 = index(x64, key);
    const auto in86 = index(x86, key);
    for (const std::string& k : order) {
        const auto a = in64.find(k);
        const auto c = in86.find(k);
        std::vector<std::string> lines64, lines86;
        // linesOf receives the build's own Declarations, so the names it writes come from that
        // build.
        if (a != in64.end())
            lines64 = linesOf(b.x64, *a->second);
        if (c != in86.end())
            lines86 = linesOf(b.x86, *c->second);
        emit(out, a != in64.end() ? &lines64 : nullptr, c != in86.end() ? &lines86 : nullptr);
        if (blank)
            out.push_back("");
    }
}

} // namespace

// Each thread touches only its own generator and sizes. The second round starts only after both
// parses finish, because each build needs the other's typedefSizes.
BothRuns generateBoth(GeneratorOptions x64, GeneratorOptions x86) {
    BothRuns runs;
    runs.x64 = std::make_unique<Generator>(std::move(x64));
    runs.x86 = std::make_unique<Generator>(std::move(x86));
    TypedefSizes sizes64, sizes86;
    both(
        [&] {
            runs.x64->parse();
            sizes64 = runs.x64->typedefSizes();
        },
        [&] {
            runs.x86->parse();
            sizes86 = runs.x86->typedefSizes();
        });
    // The sizes are crossed: x64 gets sizes86 and x86 gets sizes64.
    both([&] { runs.builds.x64 = runs.x64->build(&sizes86); },
         [&] { runs.builds.x86 = runs.x86->build(&sizes64); });
    mergeBuilds(runs.builds);
    return runs;
}

namespace {

template <class T, class Key>
std::vector<T> missingFrom(const std::vector<T>& from, const std::vector<T>& in, Key key) {
    // A set difference by key that keeps the order of from.
    std::set<std::string> present;
    for (const T& t : in)
        present.insert(key(t));
    std::vector<T> out;
    for (const T& t : from)
        if (!present.count(key(t)))
            out.push_back(t);
    return out;
}

// The keys of the file's order: the 64-bit declarations in their order, the
// 32-bit ones alone merged in by name, without regard to case.
template <class T, class Key>
std::vector<std::string> ordered(const std::vector<T>& x64, const std::vector<T>& only86, Key key) {
    // Comparison ignores case through VbaNames::upper, and ties fall back to the exact name. x64
    // keeps its own order, and each 32-bit-only entry goes before the first remaining 64-bit entry
    // it sorts before. For example, x64 [B, D] and only86 [C] give B, C, D.
    const auto before = [](const T& a, const T& b) {
        const std::string ua = VbaNames::upper(a.name), ub = VbaNames::upper(b.name);
        return ua != ub ? ua < ub : a.name < b.name;
    };
    std::vector<std::string> keys;
    std::size_t i = 0, j = 0;
    while (i < x64.size() || j < only86.size()) {
        if (j < only86.size() && (i == x64.size() || before(only86[j], x64[i])))
            keys.push_back(key(only86[j++]));
        else
            keys.push_back(key(x64[i++]));
    }
    return keys;
}

} // namespace

void mergeBuilds(TwoBuilds& b) {
    // Copies are added before widening, so a copied function is compared with the 64-bit function
    // of the same C name. Both steps come before naming so that the copies are named too.
    addRenamed(b.x86, b.x64);
    pointerSizedAlike(b.x86, b.x64);
    std::set<std::string> tooLong;
    // Too-long constants are dropped before missingFrom and naming, so they receive no name and
    // take no place in the order.
    dropTooLong(b.x64.constants, tooLong);
    dropTooLong(b.x86.constants, tooLong);
    b.tooLong.assign(tooLong.begin(), tooLong.end());

    // 64-bit Office's names are the file's names as they have always been;
    // what only 32-bit Office has is named after them, and the declarations
    // of both take the names the 64-bit ones have.
    const auto recordKey = [](const VbaRecord& r) {
        return r.key;
    };
    const auto functionKey = [](const VbaFunction& f) {
        return f.cName;
    };
    const auto constantKey = [](const VbaConstant& c) {
        return c.cName;
    };
    VbaNames::Registry registry;
    // The shared registry already holds every 64-bit name before only86 is named.
    assignNames(b.x64, registry, {});
    Declarations only86;
    only86.records = missingFrom(b.x86.records, b.x64.records, recordKey);
    only86.functions = missingFrom(b.x86.functions, b.x64.functions, functionKey);
    only86.constants = missingFrom(b.x86.constants, b.x64.constants, constantKey);
    std::set<std::string> named;
    for (const VbaFunction& f : b.x64.functions)
        named.insert(f.cName);
    // Types named in only86 are looked up there; give it the 64-bit ones too
    // so that a Declare line of it reads with its types' names.
    assignNames(only86, registry, named);

    // Every x86 key is either in x64 or in only86, so each lookup below finds a name. A
    // declaration present in both builds takes the 64-bit name.
    std::map<std::string, std::string> recordNames, functionNames, constantNames;
    for (const Declarations* d : {&b.x64, &only86}) {
        for (const VbaRecord& r : d->records)
            recordNames[r.key] = r.name;
        for (const VbaFunction& f : d->functions)
            functionNames[f.cName] = f.name;
        for (const VbaConstant& c : d->constants)
            constantNames[c.cName] = c.name;
    }
    for (VbaRecord& r : b.x86.records)
        r.name = recordNames[r.key];
    for (VbaFunction& f : b.x86.functions) {
        f.name = functionNames[f.cName];
        // This runs after the function's name is set, so its parameters are checked against the
        // name it now has.
        renameClashingParameters(f);
    }
    for (VbaConstant& c : b.x86.constants)
        c.name = constantNames[c.cName];
    // The merged key order is what renderBoth follows.
    b.records = ordered(b.x64.records, only86.records, recordKey);
    b.functions = ordered(b.x64.functions, only86.functions, functionKey);
    b.constants = ordered(b.x64.constants, only86.constants, constantKey);
}

// Writes the header comments, the packing notes for each build, a blank line, the Types each
// followed by a blank line, the Declares, one blank line, then the constants. Every line, the last
// included, ends with CR LF.
std::string renderBoth(const TwoBuilds& b) {
    std::vector<std::string> lines;
    for (const std::string& c : b.headerComments)
        lines.push_back("' " + c);
    for (const std::string& c : packedComment("Structures left out of 64-bit Office because VBA cannot give "
                                              "their packing",
                                              b.x64.packedLeftOut))
        lines.push_back("' " + c);
    for (const std::string& c : packedComment("Structures left out of 32-bit Office because VBA cannot give "
                                              "their packing",
                                              b.x86.packedLeftOut))
        lines.push_back("' " + c);
    lines.push_back("");

    emitAll(
        lines, b.records, b.x64.records, b.x86.records, [](const VbaRecord& r) { return r.key; },
        [&](const Declarations& d, const VbaRecord& r) { return typeLines(d, r); }, b, true);
    emitAll(
        lines, b.functions, b.x64.functions, b.x86.functions, [](const VbaFunction& f) { return f.cName; },
        [](const Declarations& d, const VbaFunction& f) {
            return std::vector<std::string>{declareLine(d, f)};
        },
        b, false);
    lines.push_back("");
    emitAll(
        lines, b.constants, b.x64.constants, b.x86.constants, [](const VbaConstant& c) { return c.cName; },
        [](const Declarations&, const VbaConstant& c) { return constantLines(c); }, b, false);

    std::string out;
    for (const std::string& l : lines) {
        out += l;
        out += "\r\n";
    }
    return out;
}

// Lines outside a group are kept. Inside a group, the #If line chooses the branch and #Else flips
// it, and the directive lines never reach the view. For example, with win64 false, "#If Win64
// Then", A, "#Else", B, "#End If" keeps only B. An "#Else" or "#End If" outside a group is kept as
// an ordinary line.
std::vector<std::string> viewOf(const std::vector<std::string>& fileLines, bool win64) {
    std::vector<std::string> view;
    // Inside a group: whether the branch being read is the build's.
    bool inGroup = false, taken = true;
    for (const std::string& l : fileLines) {
        if (l == "#If Win64 Then" || l == "#If Not Win64 Then") {
            inGroup = true;
            taken = (l == "#If Win64 Then") == win64;
        } else if (inGroup && l == "#Else") {
            taken = !taken;
        } else if (inGroup && l == "#End If") {
            inGroup = false;
            taken = true;
        } else if (taken) {
            view.push_back(l);
        }
    }
    return view;
}
