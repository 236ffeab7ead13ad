#include "DeclgenFixture.h"

#include "WindowsOptions.h"

#include <functional>
#include <map>
#include <regex>
#include <sstream>

namespace DeclgenTest {

namespace {

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

std::vector<std::string> commonArguments(const std::string& includeDir, bool x86 = false) {
    std::vector<std::string> args{"-x",
                                  "c",
                                  "-target",
                                  x86 ? "i686-w64-mingw32" : "x86_64-w64-mingw32",
                                  "-std=gnu11",
                                  "-w",
                                  "-nostdinc",
                                  "-resource-dir",
                                  DECLGEN_RESOURCE_DIR,
                                  "-isystem",
                                  std::string(DECLGEN_RESOURCE_DIR) + "/include"};
    if (!includeDir.empty())
        args.push_back("-I" + includeDir);
    return args;
}

GeneratorRun finish(GeneratorOptions options) {
    GeneratorRun run;
    run.owned = std::make_unique<Generator>(std::move(options));
    run.generator = run.owned.get();
    run.declarations = run.owned->run();
    run.text = render(run.declarations);
    run.lines = splitLines(run.text);
    return run;
}

struct VbaMemberLine {
    std::string name, type;
    long long count = 0;
};

BothRun finishBoth(GeneratorOptions x64, GeneratorOptions x86) {
    BothRun run;
    run.runs = generateBoth(std::move(x64), std::move(x86));
    run.text = renderBoth(run.runs.builds);
    run.lines = splitLines(run.text);
    run.view64 = viewOf(run.lines, true);
    run.view86 = viewOf(run.lines, false);
    return run;
}

// The Types of a view as their member lines say.
std::map<std::string, std::vector<VbaMemberLine>> readTypes(const std::vector<std::string>& lines,
                                                            std::vector<std::string>& problems) {
    std::map<std::string, std::vector<VbaMemberLine>> types;
    const std::regex member(R"(^\t(\w+)(?:\(0 To (\d+)\))? As (\w+)$)");
    std::string current;
    for (const std::string& line : lines) {
        if (line.rfind("Type ", 0) == 0) {
            current = line.substr(5);
            types[current];
        } else if (line == "End Type") {
            current.clear();
        } else if (!current.empty()) {
            std::smatch m;
            if (!std::regex_match(line, m, member)) {
                problems.push_back("unreadable member line: " + line);
                continue;
            }
            types[current].push_back({m[1], m[3], m[2].matched ? std::stoll(m[2]) + 1 : 0});
        }
    }
    return types;
}

// VBA's layout of the Types: 64-bit Office aligns every member to its own
// size (a Type to its largest member's), 32-bit Office to at most 4; a
// Type's size is rounded up to its alignment.
struct Layout {
    long long size = 0, align = 1;
    std::vector<long long> offsets;
};

class VbaLayouts {
public:
    VbaLayouts(const std::vector<std::string>& lines, bool x86) : m_x86(x86) {
        m_types = readTypes(lines, problems);
    }

    const Layout* of(const std::string& name) {
        if (const auto it = m_layouts.find(name); it != m_layouts.end())
            return &it->second;
        const auto t = m_types.find(name);
        if (t == m_types.end())
            return nullptr;
        Layout l;
        long long at = 0;
        for (const VbaMemberLine& m : t->second) {
            long long size = 0, align = 0;
            if (!sizeOf(m.type, size, align)) {
                problems.push_back(name + ": unknown member type " + m.type);
                return nullptr;
            }
            at = (at + align - 1) / align * align;
            l.offsets.push_back(at);
            at += size * std::max<long long>(m.count, 1);
            l.align = std::max(l.align, align);
        }
        l.size = (at + l.align - 1) / l.align * l.align;
        return &(m_layouts[name] = l);
    }

    bool sizeOf(const std::string& type, long long& size, long long& align) {
        static const std::map<std::string, long long> Scalars{{"Byte", 1},    {"Integer", 2},  {"Long", 4},
                                                              {"Single", 4},  {"LongLong", 8}, {"Double", 8},
                                                              {"Currency", 8}};
        if (type == "LongPtr" || type == "String") {
            size = align = m_x86 ? 4 : 8;
            return true;
        }
        if (const auto s = Scalars.find(type); s != Scalars.end()) {
            if (m_x86 && type == "LongLong")
                return false; // 32-bit VBA has none
            size = s->second;
            align = m_x86 ? std::min<long long>(size, 4) : size;
            return true;
        }
        if (const Layout* inner = of(type)) {
            size = inner->size;
            align = inner->align;
            return true;
        }
        return false;
    }

    const std::map<std::string, std::vector<VbaMemberLine>>& types() const { return m_types; }
    std::vector<std::string> problems;

private:
    bool m_x86;
    std::map<std::string, std::vector<VbaMemberLine>> m_types;
    std::map<std::string, Layout> m_layouts;
};

bool isPadding(const VbaMemberLine& m) {
    static const std::regex Padding("Padding\\d+");
    return m.type == "Byte" && std::regex_match(m.name, Padding);
}

} // namespace

bool GeneratorRun::hasLine(const std::string& line) const {
    for (const std::string& l : lines)
        if (l == line)
            return true;
    return false;
}

std::string GeneratorRun::lineStartingWith(const std::string& start) const {
    for (const std::string& l : lines)
        if (l.rfind(start, 0) == 0)
            return l;
    return std::string();
}

GeneratorRun runFixture(const std::string& header, const std::vector<std::string>& imports) {
    GeneratorOptions options;
    options.includes = {"\"" + std::string(DECLGEN_FIXTURES) + "/" + header + "\""};
    options.clangArguments = commonArguments(std::string());
    options.sourceRoots = {DECLGEN_FIXTURES};
    for (const std::string& name : imports)
        options.imports[name].push_back({"fixture.dll", name});
    return finish(std::move(options));
}

std::vector<std::string> layoutDifferences(const std::vector<std::string>& viewLines, const Declarations& d,
                                           const Generator& generator, bool x86) {
    VbaLayouts layouts(viewLines, x86);
    std::vector<std::string> problems;
    for (const VbaRecord& r : d.records) {
        const Layout* l = layouts.of(r.name);
        if (!l) {
            problems.push_back(r.name + ": no layout");
            continue;
        }
        const CXType c = generator.recordType(r.key);
        if (l->size != clang_Type_getSizeOf(c))
            problems.push_back(r.name + ": LenB " + std::to_string(l->size) + ", sizeof " +
                               std::to_string(clang_Type_getSizeOf(c)));
        if (l->offsets.size() != r.members.size())
            problems.push_back(r.name + ": " + std::to_string(l->offsets.size()) + " member lines for " +
                               std::to_string(r.members.size()) + " members");
        for (std::size_t i = 0; i < r.members.size() && i < l->offsets.size(); ++i) {
            const VbaMember& m = r.members[i];
            // Named C members are asked of libclang by name; padding, folded
            // bit fields and flattened records by the offset recorded for them.
            long long expected = m.cOffset;
            if (!m.cPath.empty() && m.cPath.find('.') == std::string::npos)
                expected = clang_Type_getOffsetOf(c, m.cPath.c_str()) / 8;
            if (l->offsets[i] != expected)
                problems.push_back(r.name + "." + m.name + ": VBA offset " + std::to_string(l->offsets[i]) +
                                   ", C offset " + std::to_string(expected));
        }
    }
    problems.insert(problems.end(), layouts.problems.begin(), layouts.problems.end());
    return problems;
}

std::vector<std::string> layoutDifferences(const GeneratorRun& run) {
    return layoutDifferences(run.lines, run.declarations, *run.generator, false);
}

std::vector<std::string> needlessPadding(const std::vector<std::string>& viewLines, bool x86) {
    VbaLayouts layouts(viewLines, x86);
    std::vector<std::string> problems;
    for (const auto& [name, members] : layouts.types()) {
        const Layout* l = layouts.of(name);
        if (!l)
            continue;
        for (std::size_t i = 0; i < members.size(); ++i) {
            if (!isPadding(members[i]))
                continue;
            // Where the next member, or the end, would be without the padding.
            const long long at = l->offsets[i], end = at + members[i].count;
            long long align = l->align;
            if (i + 1 < members.size()) {
                long long size = 0;
                layouts.sizeOf(members[i + 1].type, size, align);
            }
            if ((at + align - 1) / align * align == end)
                problems.push_back(name + "." + members[i].name);
        }
    }
    return problems;
}

BothRun runBothFixture(const std::string& header, const std::vector<std::string>& imports64,
                       const std::vector<Export86>& imports86) {
    GeneratorOptions x64, x86;
    x64.includes = {"\"" + std::string(DECLGEN_FIXTURES) + "/" + header + "\""};
    x64.sourceRoots = {DECLGEN_FIXTURES};
    x86 = x64;
    x64.clangArguments = commonArguments(std::string());
    x86.clangArguments = commonArguments(std::string(), true);
    x86.x86 = true;
    for (const std::string& name : imports64)
        x64.imports[name].push_back({"fixture.dll", name});
    for (const Export86& e : imports86)
        x86.imports[e.name].push_back({"fixture.dll", e.name, e.stackBytes});
    return finishBoth(std::move(x64), std::move(x86));
}

const BothRun& windowsBoth() {
    static const BothRun run = [] {
        BothRun both = finishBoth(
            windowsOptions(DECLGEN_MINGW_INCLUDE, DECLGEN_MINGW_LIB, DECLGEN_RESOURCE_DIR, false),
            windowsOptions(DECLGEN_MINGW_INCLUDE, DECLGEN_MINGW_X86_LIB, DECLGEN_RESOURCE_DIR, true));
        both.runs.builds.headerComments = headerComment({DECLGEN_MINGW_INCLUDE, {}, {}}, both.runs.builds);
        both.text = renderBoth(both.runs.builds);
        both.lines = splitLines(both.text);
        return both;
    }();
    return run;
}

const GeneratorRun& windowsRun() {
    static const GeneratorRun run = [] {
        const BothRun& both = windowsBoth();
        GeneratorRun r;
        r.generator = both.runs.x64.get();
        r.declarations = both.runs.builds.x64;
        r.text = both.text;
        r.lines = both.lines;
        return r;
    }();
    return run;
}

} // namespace DeclgenTest
