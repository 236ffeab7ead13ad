#include "Corrections.h"

#include <cctype>
#include <fstream>
#include <iterator>
#include <stdexcept>

const std::vector<Correction>& corrections() {
    static const std::vector<Correction> list{
        // Documented: ProhibitDynamicCode, AllowThreadOptOut, AllowRemoteDowngrade,
        // AuditProhibitDynamicCode : 1 each, ReservedFlags : 28; one DWORD in all.
        {"winnt.h", "PROCESS_MITIGATION_DYNAMIC_CODE_POLICY is 4 bytes (its bit fields fill one DWORD)",
         "DWORD AllowRemoteDowngrade :1; DWORD ReservedFlags :30;",
         "DWORD AllowRemoteDowngrade :1; DWORD AuditProhibitDynamicCode :1; DWORD ReservedFlags :28;"},
        // Documented: one union holding every alternative, VmRegion/Continue,
        // VmQueryStatus/VmQueryResult, VmReadStatus/VmReadBytesCompleted and
        // Status included; 52 bytes under the header's 4-byte packing.
        {"psdk_inc/_dbg_common.h", "MINIDUMP_CALLBACK_OUTPUT is 52 bytes (one union of all its alternatives)",
         "HANDLE Handle; }; __C89_NAMELESS struct { MINIDUMP_MEMORY_INFO VmRegion; WINBOOL Continue; }; "
         "HRESULT Status; } MINIDUMP_CALLBACK_OUTPUT",
         "HANDLE Handle;\n"
         "      __C89_NAMELESS struct { MINIDUMP_MEMORY_INFO VmRegion; WINBOOL Continue; };\n"
         "      __C89_NAMELESS struct { HRESULT VmQueryStatus; MINIDUMP_MEMORY_INFO VmQueryResult; };\n"
         "      __C89_NAMELESS struct { HRESULT VmReadStatus; ULONG VmReadBytesCompleted; };\n"
         "      HRESULT Status;\n"
         "    };\n"
         "  } MINIDUMP_CALLBACK_OUTPUT"},
        // Documented: MIB_IPFORWARDROW ForwardRow, then the preference and
        // view set; the C branch of the header made the row a union.
        {"iprtrmib.h", "MIB_IPDESTROW is 64 bytes (it starts with a whole MIB_IPFORWARDROW)",
         "typedef struct _MIB_IPDESTROW { #ifdef __cplusplus", "typedef struct _MIB_IPDESTROW {\n#if 1"},
        // Documented: BOOLEAN Active; DWORD64 LastInputTime.
        {"winnt.h", "POWER_SESSION_RIT_STATE is 16 bytes (LastInputTime is a 64-bit value)",
         "BOOLEAN Active; DWORD LastInputTime; } POWER_SESSION_RIT_STATE",
         "BOOLEAN Active; DWORD64 LastInputTime; } POWER_SESSION_RIT_STATE"},
        // Documented: the record holds an EXTLOGPEN32, whose brush hatch is
        // a 32-bit value, as metafiles store it.
        {"wingdi.h", "EMREXTCREATEPEN holds an EXTLOGPEN32, not an EXTLOGPEN (56 bytes, not 64)",
         "DWORD cbBits; EXTLOGPEN elp; } EMREXTCREATEPEN",
         "DWORD cbBits; EXTLOGPEN32 elp; } EMREXTCREATEPEN"},
        // Documented: declared between pshpack1.h and poppack.h, 26 bytes.
        {"ipexport.h", "IPV6_ADDRESS_EX is packed to 26 bytes",
         "typedef struct _IPV6_ADDRESS_EX { USHORT sin6_port; ULONG sin6_flowinfo; USHORT sin6_addr[8]; "
         "ULONG sin6_scope_id; } IPV6_ADDRESS_EX, *PIPV6_ADDRESS_EX;",
         "#pragma pack(push, 1)\n"
         "typedef struct _IPV6_ADDRESS_EX { USHORT sin6_port; ULONG sin6_flowinfo; USHORT sin6_addr[8]; "
         "ULONG sin6_scope_id; } IPV6_ADDRESS_EX, *PIPV6_ADDRESS_EX;\n"
         "#pragma pack(pop)"},
        // Documented: K32GetWsChangesEx(HANDLE, PPSAPI_WS_WATCH_INFORMATION_EX, PDWORD cb).
        {"psapi.h", "K32GetWsChangesEx's cb is a pointer to a DWORD",
         "GetWsChangesEx( HANDLE hProcess, PPSAPI_WS_WATCH_INFORMATION_EX lpWatchInfoEx, DWORD cb );",
         "GetWsChangesEx( HANDLE hProcess, PPSAPI_WS_WATCH_INFORMATION_EX lpWatchInfoEx, PDWORD cb );"},
        // Documented: kJobProduction = 1, kJobConsumption = 2.
        {"winspool.h", "kJobProduction = 1, kJobConsumption = 2",
         "typedef enum tagEPrintXPSJobOperation { kJobProduction, kJobConsumption }",
         "typedef enum tagEPrintXPSJobOperation { kJobProduction = 1, kJobConsumption = 2 }"},
        // Documented: flags 1, 2, 4 and 8, PRINTER_OPTION_NO_CLIENT_DATA included.
        {"winspool.h", "PRINTER_OPTION_NO_CACHE = 1, _CACHE = 2, _CLIENT_CHANGE = 4, _NO_CLIENT_DATA = 8",
         "typedef enum tagPRINTER_OPTION_FLAGS { PRINTER_OPTION_NO_CACHE, PRINTER_OPTION_CACHE, "
         "PRINTER_OPTION_CLIENT_CHANGE }",
         "typedef enum tagPRINTER_OPTION_FLAGS { PRINTER_OPTION_NO_CACHE = 1, PRINTER_OPTION_CACHE = 2, "
         "PRINTER_OPTION_CLIENT_CHANGE = 4, PRINTER_OPTION_NO_CLIENT_DATA = 8 }"},
        // Documented: FileDispositionInfoEx = 21 and FileRenameInfoEx = 22
        // since Windows 10 1607; the header compares _WIN32_WINNT, which
        // never holds a release number, so the two vanish and the rest shift.
        {"minwinbase.h", "FileDispositionInfoEx = 21, FileRenameInfoEx = 22 (the later classes 23 to 25)",
         "#if _WIN32_WINNT >= 0x0A000002 FileDispositionInfoEx,",
         "#if NTDDI_VERSION >= 0x0A000002\n    FileDispositionInfoEx,"},
        // Documented: HREPORT is a HANDLE, PWER_SUBMIT_RESULT a pointer to
        // WER_SUBMIT_RESULT; the header uses both and declares neither.
        {"werapi.h",
         "HREPORT is a HANDLE and PWER_SUBMIT_RESULT a WER_SUBMIT_RESULT*, which werapi.h never declares",
         "WerCustomAction } WER_SUBMIT_RESULT;",
         "WerCustomAction } WER_SUBMIT_RESULT, *PWER_SUBMIT_RESULT;\ntypedef HANDLE HREPORT;"},
    };
    return list;
}

namespace {

// The text with every run of white space made one blank, and where each
// character of it came from.
struct Squeezed {
    std::string text;
    std::vector<std::size_t> origin;
};

Squeezed squeeze(const std::string& s) {
    Squeezed out;
    bool blank = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (std::isspace(static_cast<unsigned char>(s[i]))) {
            blank = true;
            continue;
        }
        if (blank && !out.text.empty()) {
            out.text += ' ';
            out.origin.push_back(i);
        }
        blank = false;
        out.text += s[i];
        out.origin.push_back(i);
    }
    return out;
}

} // namespace

bool replaceOnce(std::string& text, const std::string& written, const std::string& corrected) {
    const Squeezed t = squeeze(text);
    const std::string w = squeeze(written).text;
    if (w.empty())
        return false;
    const std::size_t at = t.text.find(w);
    if (at == std::string::npos || t.text.find(w, at + 1) != std::string::npos)
        return false;
    const std::size_t begin = t.origin[at];
    const std::size_t end = t.origin[at + w.size() - 1] + 1;
    text.replace(begin, end - begin, corrected);
    return true;
}

std::map<std::string, std::string> correctedHeaders(const std::string& includeDir,
                                                    const std::vector<Correction>& list) {
    std::map<std::string, std::string> texts;
    for (const Correction& c : list) {
        const std::string path = includeDir + "/" + c.header;
        auto it = texts.find(path);
        if (it == texts.end()) {
            std::ifstream in(path, std::ios::binary);
            if (!in)
                throw std::runtime_error("cannot read " + path + " to correct it");
            it = texts
                     .emplace(path, std::string{std::istreambuf_iterator<char>(in),
                                                std::istreambuf_iterator<char>()})
                     .first;
        }
        if (!replaceOnce(it->second, c.written, c.corrected))
            throw std::runtime_error("the correction \"" + std::string(c.summary) + "\" no longer matches " +
                                     path + " exactly once; the header has changed");
    }
    return texts;
}
