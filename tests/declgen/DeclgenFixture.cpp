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

std::vector<std::string> commonArguments(const std::string& includeDir) {
    std::vector<std::string> args{"-x",
                                  "c",
                                  "-target",
                                  "x86_64-w64-mingw32",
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
    run.generator = std::make_unique<Generator>(std::move(options));
    run.declarations = run.generator->run();
    run.text = render(run.declarations);
    run.lines = splitLines(run.text);
    return run;
}

struct VbaMemberLine {
    std::string name, type;
    long long count = 0;
};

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

const GeneratorRun& windowsRun() {
    static const GeneratorRun run = [] {
        GeneratorOptions options =
            windowsOptions(DECLGEN_MINGW_INCLUDE, DECLGEN_MINGW_LIB, DECLGEN_RESOURCE_DIR);
        return finish(std::move(options));
    }();
    return run;
}

std::vector<std::string> layoutDifferences(const GeneratorRun& run) {
    // The types as the file writes them, read back from the text.
    std::map<std::string, std::vector<VbaMemberLine>> types;
    const std::regex member(R"(^\t(\w+)(?:\(0 To (\d+)\))? As (\w+)$)");
    std::string current;
    for (const std::string& line : run.lines) {
        if (line.rfind("Type ", 0) == 0) {
            current = line.substr(5);
            types[current];
        } else if (line == "End Type") {
            current.clear();
        } else if (!current.empty()) {
            std::smatch m;
            if (!std::regex_match(line, m, member))
                return {"unreadable member line: " + line};
            types[current].push_back({m[1], m[3], m[2].matched ? std::stoll(m[2]) + 1 : 0});
        }
    }

    // 64-bit Office aligns every member to its own size (a Type to its
    // largest member's) and rounds a Type's size up to that alignment.
    struct Layout {
        long long size = 0, align = 1;
        std::vector<long long> offsets;
    };
    std::map<std::string, Layout> layouts;
    std::vector<std::string> problems;
    std::function<const Layout*(const std::string&)> layoutOf =
        [&](const std::string& name) -> const Layout* {
        if (const auto it = layouts.find(name); it != layouts.end())
            return &it->second;
        const auto t = types.find(name);
        if (t == types.end())
            return nullptr;
        static const std::map<std::string, long long> Scalars{
            {"Byte", 1},    {"Integer", 2}, {"Long", 4},   {"Single", 4},  {"LongLong", 8},
            {"LongPtr", 8}, {"Double", 8},  {"String", 8}, {"Currency", 8}};
        Layout l;
        long long at = 0;
        for (const VbaMemberLine& m : t->second) {
            long long size = 0, align = 0;
            if (const auto s = Scalars.find(m.type); s != Scalars.end()) {
                size = align = s->second;
            } else if (const Layout* inner = layoutOf(m.type)) {
                size = inner->size;
                align = inner->align;
            } else {
                problems.push_back(name + ": unknown member type " + m.type);
                return nullptr;
            }
            at = (at + align - 1) / align * align;
            l.offsets.push_back(at);
            at += size * std::max<long long>(m.count, 1);
            l.align = std::max(l.align, align);
        }
        l.size = (at + l.align - 1) / l.align * l.align;
        return &(layouts[name] = l);
    };

    for (const VbaRecord& r : run.declarations.records) {
        const Layout* l = layoutOf(r.name);
        if (!l) {
            problems.push_back(r.name + ": no layout");
            continue;
        }
        const CXType c = run.generator->recordType(r.key);
        if (l->size != clang_Type_getSizeOf(c))
            problems.push_back(r.name + ": LenB " + std::to_string(l->size) + ", sizeof " +
                               std::to_string(clang_Type_getSizeOf(c)));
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
    return problems;
}

} // namespace DeclgenTest
