#include "ImportLibrary.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace ImportLibrary {

namespace {

std::uint16_t u16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t u32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::string cString(const unsigned char* p, const unsigned char* end) {
    const unsigned char* stop = p;
    while (stop < end && *stop != 0)
        ++stop;
    return std::string(reinterpret_cast<const char*>(p), reinterpret_cast<const char*>(stop));
}

std::string lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

struct Symbol {
    std::string name;
    std::int16_t section = 0; // 1-based; 0 undefined
    std::uint32_t value = 0;
};

struct Section {
    std::string name;
    std::uint32_t size = 0, rawData = 0;
};

// One object of the older layout, reduced to what the links between head,
// tail and function objects need.
struct ObjectFacts {
    std::vector<Symbol> symbols;
    std::vector<Section> sections;
    const unsigned char* data = nullptr;
    std::size_t length = 0;

    const unsigned char* sectionData(int index, std::uint32_t offset, std::uint32_t& available) const {
        if (index < 1 || static_cast<std::size_t>(index) > sections.size())
            return nullptr;
        const Section& s = sections[static_cast<std::size_t>(index - 1)];
        if (s.rawData == 0 || offset >= s.size || s.rawData + s.size > length)
            return nullptr;
        available = s.size - offset;
        return data + s.rawData + offset;
    }
};

bool parseObject(const unsigned char* data, std::size_t length, ObjectFacts& facts) {
    if (length < 20)
        return false;
    const std::uint16_t sectionCount = u16(data + 2);
    const std::uint32_t symbolTable = u32(data + 8);
    const std::uint32_t symbolCount = u32(data + 12);
    const std::uint16_t optionalHeader = u16(data + 16);
    const std::size_t sectionTable = 20 + optionalHeader;
    if (sectionTable + sectionCount * 40ull > length || symbolTable + symbolCount * 18ull > length)
        return false;
    const unsigned char* strings = data + symbolTable + symbolCount * 18ull;
    const unsigned char* end = data + length;
    facts.data = data;
    facts.length = length;
    for (std::uint16_t i = 0; i < sectionCount; ++i) {
        const unsigned char* h = data + sectionTable + i * 40u;
        facts.sections.push_back({cString(h, h + 8), u32(h + 16), u32(h + 20)});
    }
    for (std::uint32_t i = 0; i < symbolCount; ++i) {
        const unsigned char* s = data + symbolTable + i * 18ull;
        Symbol sym;
        if (u32(s) == 0) {
            const std::uint32_t offset = u32(s + 4);
            if (strings + offset < end)
                sym.name = cString(strings + offset, end);
        } else {
            sym.name = cString(s, s + 8);
        }
        sym.value = u32(s + 8);
        sym.section = static_cast<std::int16_t>(u16(s + 12));
        facts.symbols.push_back(sym);
        i += s[17]; // auxiliary records
    }
    return true;
}

bool startsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}
bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

struct PendingFunction {
    std::string cName, exportName, head;
};

} // namespace

bool undecorate(const std::string& symbol, std::string& cName, int& stackBytes) {
    if (symbol.size() < 2 || symbol[0] != '_')
        return false;
    cName = symbol.substr(1);
    stackBytes = -1;
    const std::size_t at = cName.rfind('@');
    if (at != std::string::npos && at + 1 < cName.size() &&
        cName.find_first_not_of("0123456789", at + 1) == std::string::npos) {
        stackBytes = std::stoi(cName.substr(at + 1));
        cName.erase(at);
    }
    return !cName.empty();
}

namespace {

void addImport(ImportTable& table, const std::string& symbol, const std::string& dll,
               const std::string& exported, bool decorated) {
    if (!decorated) {
        table[symbol].push_back({dll, exported});
        return;
    }
    std::string cName;
    int stackBytes = -1;
    if (undecorate(symbol, cName, stackBytes))
        table[cName].push_back({dll, exported, stackBytes});
}

} // namespace

namespace {

// What the objects of the older layout say, linked once the whole archive
// has been read: function -> head symbol -> tail symbol -> DLL.
struct OlderLayout {
    std::map<std::string, std::string> dllOfIname;  // tail symbol -> DLL name
    std::map<std::string, std::string> inameOfHead; // head symbol -> tail symbol
    std::vector<PendingFunction> functions;
};

// A short import record: the symbol and the DLL as two strings.
bool readShortImport(const unsigned char* m, std::size_t size, ImportTable& table, bool decorated) {
    if (size < 20 || u16(m) != 0 || u16(m + 2) != 0xFFFF)
        return false;
    const unsigned char* end = m + size;
    const std::uint16_t type = u16(m + 18);
    const int importType = type & 3;      // 0 code
    const int nameType = (type >> 2) & 7; // 0 ordinal, 1 name, 2 no prefix, 3 undecorate
    const std::string symbol = cString(m + 20, end);
    const std::string dll = cString(m + 20 + symbol.size() + 1, end);
    if (importType != 0 || nameType == 0)
        return true;
    std::string exported = symbol;
    if (nameType >= 2 && !exported.empty() &&
        (exported[0] == '_' || exported[0] == '@' || exported[0] == '?'))
        exported.erase(0, 1);
    if (nameType == 3) {
        const auto at = exported.find('@');
        if (at != std::string::npos)
            exported.erase(at);
    }
    addImport(table, symbol, dll, exported, decorated);
    return true;
}

// One object of the older layout: a function's, a head's or a tail's.
void readObject(const unsigned char* m, std::size_t size, OlderLayout& layout, bool decorated) {
    ObjectFacts facts;
    if (!parseObject(m, size, facts))
        return;
    std::string imp, head, iname, exported;
    // 32-bit symbols carry C's leading underscore: __head_, __imp__.
    const char* headPrefix = decorated ? "__head_" : "_head_";
    for (const Symbol& s : facts.symbols) {
        if (s.section > 0 && startsWith(s.name, "__imp_"))
            imp = s.name.substr(6);
        else if (s.section == 0 && startsWith(s.name, headPrefix))
            head = s.name;
        else if (s.section > 0 && startsWith(s.name, headPrefix))
            layout.inameOfHead[s.name]; // a head object; its tail is linked below
        if (s.section > 0 && endsWith(s.name, "_iname")) {
            std::uint32_t available = 0;
            if (const unsigned char* p = facts.sectionData(s.section, s.value, available))
                layout.dllOfIname[s.name] = cString(p, p + available);
        }
        if (s.section == 0 && endsWith(s.name, "_iname"))
            iname = s.name;
    }
    if (!iname.empty())
        for (const Symbol& s : facts.symbols)
            if (s.section > 0 && startsWith(s.name, headPrefix))
                layout.inameOfHead[s.name] = iname;
    if (imp.empty() || head.empty())
        return;
    // The hint/name entry: a two-byte hint, then the exported name. An
    // object without one imports by ordinal, which we do not offer.
    for (std::size_t i = 0; i < facts.sections.size(); ++i) {
        if (facts.sections[i].name != ".idata$6")
            continue;
        std::uint32_t available = 0;
        if (const unsigned char* p = facts.sectionData(static_cast<int>(i + 1), 0, available);
            p && available > 2)
            exported = cString(p + 2, p + available);
    }
    if (!exported.empty())
        layout.functions.push_back({imp, exported, head});
}

void link(const OlderLayout& layout, ImportTable& table, bool decorated) {
    for (const PendingFunction& f : layout.functions) {
        const auto h = layout.inameOfHead.find(f.head);
        if (h == layout.inameOfHead.end())
            continue;
        const auto d = layout.dllOfIname.find(h->second);
        if (d == layout.dllOfIname.end() || d->second.empty())
            continue;
        addImport(table, f.cName, d->second, f.exportName, decorated);
    }
}

} // namespace

void read(const std::string& archivePath, ImportTable& table, bool decorated) {
    std::ifstream in(archivePath, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open " + archivePath);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in),
                                           std::istreambuf_iterator<char>()};
    if (bytes.size() < 8 || std::memcmp(bytes.data(), "!<arch>\n", 8) != 0)
        return;
    OlderLayout older;
    std::size_t pos = 8;
    while (pos + 60 <= bytes.size()) {
        const unsigned char* header = bytes.data() + pos;
        const std::string name = cString(header, header + 16);
        const std::size_t size =
            std::strtoull(std::string(reinterpret_cast<const char*>(header) + 48, 10).c_str(), nullptr, 10);
        const std::size_t start = pos + 60;
        pos = start + size + (size & 1);
        if (start + size > bytes.size())
            break;
        // The archive's own symbol and name tables.
        if (name.rfind("/ ", 0) == 0 || name.rfind("// ", 0) == 0 || name.rfind("/SYM64/", 0) == 0)
            continue;
        if (!readShortImport(bytes.data() + start, size, table, decorated))
            readObject(bytes.data() + start, size, older, decorated);
    }
    link(older, table, decorated);
}

ImportTable readFolder(const std::string& folder, bool decorated) {
    std::vector<std::string> archives;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string file = entry.path().filename().string();
        if (startsWith(file, "lib") && endsWith(file, ".a"))
            archives.push_back(entry.path().string());
    }
    std::sort(archives.begin(), archives.end());
    ImportTable table;
    for (const std::string& a : archives)
        read(a, table, decorated);
    // One DLL can be named by several archives (a library and its alias):
    // keep each pair once, in a fixed order.
    for (auto& [name, entries] : table) {
        std::sort(entries.begin(), entries.end(), [](const ImportEntry& a, const ImportEntry& b) {
            return std::tie(a.dll, a.exportName, a.stackBytes) < std::tie(b.dll, b.exportName, b.stackBytes);
        });
        entries.erase(std::unique(entries.begin(), entries.end(),
                                  [](const ImportEntry& a, const ImportEntry& b) {
                                      return lower(a.dll) == lower(b.dll) && a.exportName == b.exportName;
                                  }),
                      entries.end());
    }
    return table;
}

bool isExcludedDll(const std::string& dll) {
    const std::string d = lower(dll);
    // The C run-time in all its generations, and the API-set contract names
    // that only forward to the DLLs listed below.
    return startsWith(d, "msvcr") || startsWith(d, "msvcp") || startsWith(d, "ucrt") ||
           startsWith(d, "crtdll") || startsWith(d, "vcruntime") || startsWith(d, "api-ms-win-") ||
           startsWith(d, "ext-ms-") || d == "msvcrt.dll" || startsWith(d, "msvcirt") ||
           // mingw-w64's own threads library is no part of Windows, and a
           // kernel driver's exports cannot be reached through Declare.
           startsWith(d, "libwinpthread") || endsWith(d, ".sys");
}

const std::vector<std::string>& precedence() {
    // The DLL a program has always reached a function through comes first:
    // the classic system DLLs before the newer ones that re-export them
    // (kernel32 before kernelbase, ws2_32 before wsock32, shell32 before
    // shlwapi, and so on).
    static const std::vector<std::string> list{
        "kernel32", "user32",   "gdi32",    "advapi32", "shell32",  "comdlg32", "comctl32",     "ole32",
        "oleaut32", "ws2_32",   "wsock32",  "wininet",  "winhttp",  "winmm",    "winspool.drv", "version",
        "shlwapi",  "psapi",    "netapi32", "iphlpapi", "setupapi", "cfgmgr32", "dwmapi",       "uxtheme",
        "crypt32",  "secur32",  "userenv",  "wtsapi32", "imm32",    "msimg32",  "mpr",          "rasapi32",
        "dbghelp",  "winscard", "hid",      "opengl32", "bcrypt",   "ncrypt",   "urlmon",       "shcore",
        "rpcrt4",   "credui",   "msacm32",  "msvfw32",  "avifil32", "ntdll",    "kernelbase"};
    return list;
}

std::string libName(const std::string& dll) {
    std::string d = lower(dll);
    if (endsWith(d, ".dll"))
        d.erase(d.size() - 4);
    return d;
}

const ImportEntry* choose(const std::vector<ImportEntry>& entries) {
    const ImportEntry* best = nullptr;
    std::size_t bestRank = 0;
    std::string bestName;
    for (const ImportEntry& e : entries) {
        if (isExcludedDll(e.dll))
            continue;
        const std::string name = libName(e.dll);
        const auto& list = precedence();
        const std::size_t rank =
            static_cast<std::size_t>(std::find(list.begin(), list.end(), name) - list.begin());
        if (!best || rank < bestRank || (rank == bestRank && name < bestName)) {
            best = &e;
            bestRank = rank;
            bestName = name;
        }
    }
    return best;
}

std::string dllOfImportMacro(const std::string& macro) {
    // The macros that the headers put before a declaration to import it from
    // one DLL. A macro shared by several DLLs (DECLSPEC_IMPORT, WINAPI) is
    // not here, nor NTSYSAPI: winnt.h puts it before the Rtl functions that
    // kernel32 documents (RtlCaptureContext, RtlUnwind...).
    static const std::map<std::string, std::string> table{
        {"WINBASEAPI", "kernel32"},      {"WINADVAPI", "advapi32"},
        {"WINUSERAPI", "user32"},        {"WINABLEAPI", "user32"},
        {"WINGDIAPI", "gdi32"},          {"WINMMAPI", "winmm"},
        {"WINSPOOLAPI", "winspool.drv"}, {"WINCOMMDLGAPI", "comdlg32"},
        {"WINCOMMCTRLAPI", "comctl32"},  {"WINSHELLAPI", "shell32"},
        {"SHSTDAPI", "shell32"},         {"SHSTDAPI_", "shell32"},
        {"SHDOCAPI", "shdocvw"},         {"SHDOCAPI_", "shdocvw"},
        {"LWSTDAPI", "shlwapi"},         {"LWSTDAPI_", "shlwapi"},
        {"LWSTDAPIV", "shlwapi"},        {"LWSTDAPIV_", "shlwapi"},
        {"WINOLEAPI", "ole32"},          {"WINOLEAPI_", "ole32"},
        {"WINOLEAUTAPI", "oleaut32"},    {"WINOLEAUTAPI_", "oleaut32"},
        {"WINSETUPAPI", "setupapi"},     {"CMAPI", "cfgmgr32"},
        {"WINCFGMGR32API", "cfgmgr32"},  {"VIRTDISKAPI", "virtdisk"},
        {"USERENVAPI", "userenv"},       {"CREDUIAPI", "credui"},
        {"DSGETDCAPI", "netapi32"},      {"EVNTAPI", "advapi32"},
        {"WMIAPI", "advapi32"},          {"RPCRTAPI", "rpcrt4"},
        {"RPCNSAPI", "rpcns4"},          {"INTERNETAPI", "wininet"},
        {"INTERNETAPI_", "wininet"},     {"BOOLAPI", "wininet"},
        {"URLCACHEAPI", "wininet"},      {"WINSOCK_API_LINKAGE", "ws2_32"},
        {"IMAGEAPI", "dbghelp"},         {"DBHLPAPI", "dbghelp"},
        {"WINCRYPT32API", "crypt32"},    {"WINCRYPT32STRINGAPI", "crypt32"},
        {"AUTHZAPI", "authz"},           {"ACLUIAPI", "aclui"},
        {"NTDSAPI", "ntdsapi"},          {"WINLDAPAPI", "wldap32"},
        {"WINNORMALIZEAPI", "normaliz"}, {"WINGLAPI", "opengl32"},
    };
    const auto it = table.find(macro);
    return it == table.end() ? std::string() : it->second;
}

std::string dllOfHeader(const std::string& header) {
    // Headers whose functions come from one DLL, where a declaration names
    // no import macro of its own (usp10.h, cfgmgr32.h, lzexpand.h...) or
    // several DLLs export the same name.
    static const std::map<std::string, std::string> table{
        {"usp10.h", "usp10"},
        {"shlwapi.h", "shlwapi"},
        {"cfgmgr32.h", "cfgmgr32"},
        {"lzexpand.h", "lz32"},
        {"oleauto.h", "oleaut32"},
        {"olectl.h", "oleaut32"},
        {"ole2.h", "ole32"},
        {"objbase.h", "ole32"},
        {"combaseapi.h", "ole32"},
        {"winuser.h", "user32"},
        {"wingdi.h", "gdi32"},
        {"winreg.h", "advapi32"},
        {"winsvc.h", "advapi32"},
        {"winver.h", "version"},
        {"winnetwk.h", "mpr"},
        {"mmsystem.h", "winmm"},
        {"shellapi.h", "shell32"},
        {"shlobj.h", "shell32"},
        {"shlobj_core.h", "shell32"},
        {"commdlg.h", "comdlg32"},
        {"commctrl.h", "comctl32"},
        {"wininet.h", "wininet"},
        {"iphlpapi.h", "iphlpapi"},
        {"icmpapi.h", "iphlpapi"},
        {"ras.h", "rasapi32"},
        {"sddl.h", "advapi32"},
        {"aclapi.h", "advapi32"},
        {"wincred.h", "advapi32"},
        {"ntsecapi.h", "advapi32"},
        {"wintrust.h", "wintrust"},
        {"userenv.h", "userenv"},
        {"psapi.h", "psapi"},
        {"dbghelp.h", "dbghelp"},
        {"tlhelp32.h", "kernel32"},
        {"wtsapi32.h", "wtsapi32"},
        {"powrprof.h", "powrprof"},
        {"pdh.h", "pdh"},
        {"winspool.h", "winspool.drv"},
        {"msacm.h", "msacm32"},
        {"setupapi.h", "setupapi"},
        {"hidsdi.h", "hid"},
        {"dsgetdc.h", "netapi32"},
        {"dwmapi.h", "dwmapi"},
        {"uxtheme.h", "uxtheme"},
        {"imm.h", "imm32"},
        {"winsock2.h", "ws2_32"},
        {"ws2tcpip.h", "ws2_32"},
        {"mswsock.h", "mswsock"},
        {"shellscalingapi.h", "shcore"},
        {"winternl.h", "ntdll"},
        {"gl.h", "opengl32"},
        {"glu.h", "glu32"},
        {"werapi.h", "wer"},
        {"propsys.h", "propsys"},
        {"propvarutil.h", "propsys"},
        {"evntrace.h", "advapi32"},
        {"evntprov.h", "advapi32"},
        {"winsafer.h", "advapi32"},
        {"wct.h", "advapi32"},
        {"virtdisk.h", "virtdisk"},
        {"winnls32.h", "user32"},
        {"winscard.h", "winscard"},
        {"wincrypt.h", "crypt32"},
        {"dpapi.h", "crypt32"},
        {"vfw.h", "msvfw32"},
        {"ncrypt.h", "ncrypt"},
        {"bcrypt.h", "bcrypt"},
        {"msi.h", "msi"},
        {"msiquery.h", "msi"},
        {"sql.h", "odbc32"},
        {"sqlext.h", "odbc32"},
        {"sqlucode.h", "odbc32"},
        {"odbcinst.h", "odbccp32"},
        {"winevt.h", "wevtapi"},
    };
    const std::size_t slash = header.find_last_of('/');
    const auto it = table.find(lower(slash == std::string::npos ? header : header.substr(slash + 1)));
    return it == table.end() ? std::string() : it->second;
}

const ImportEntry* chooseDocumented(const std::vector<ImportEntry>& entries, const std::string& importMacro,
                                    const std::string& header) {
    for (const std::string& dll : {dllOfImportMacro(importMacro), dllOfHeader(header)}) {
        if (dll.empty())
            continue;
        for (const ImportEntry& e : entries)
            if (!isExcludedDll(e.dll) && libName(e.dll) == dll)
                return &e;
    }
    return choose(entries);
}

} // namespace ImportLibrary
