#include "Headers.h"

#include <fstream>
#include <iterator>
#include <regex>
#include <stdexcept>

std::vector<std::string> windowsHeaders() {
    // What a VBA programmer reaches for. winsock2.h must come before
    // windows.h, or windows.h brings in the old winsock.h instead.
    return {// sockets and the network
            "<winsock2.h>", "<ws2tcpip.h>", "<mswsock.h>",
            // the core: windows.h takes in user, gdi, kernel, registry,
            // national language, console, multimedia, printing, common dialogs,
            // shell basics, services, network connections, version
            "<windows.h>",
            // shell
            "<shellapi.h>", "<shlobj.h>", "<shlwapi.h>", "<shellscalingapi.h>",
            // common dialogs and controls
            "<commdlg.h>", "<commctrl.h>", "<richedit.h>", "<cderr.h>", "<dlgs.h>",
            // internet
            "<wininet.h>", "<iphlpapi.h>", "<icmpapi.h>", "<ras.h>", "<raserror.h>",
            // registry, security and credentials
            "<aclapi.h>", "<sddl.h>", "<wincrypt.h>", "<wincred.h>", "<ntsecapi.h>", "<wintrust.h>",
            "<lmcons.h>", "<userenv.h>", "<dpapi.h>", "<winsafer.h>",
            // processes, tool help, debugging, error reporting, tracing
            "<tlhelp32.h>", "<psapi.h>", "<dbghelp.h>", "<winternl.h>", "<wtsapi32.h>", "<powrprof.h>",
            "<pdh.h>", "<werapi.h>", "<wct.h>", "<evntprov.h>", "<evntrace.h>",
            // printing and multimedia
            "<winspool.h>", "<mmsystem.h>", "<mmreg.h>", "<msacm.h>", "<vfw.h>", "<digitalv.h>",
            // OpenGL
            "<GL/gl.h>", "<GL/glu.h>",
            // setup, devices and virtual disks
            "<setupapi.h>", "<cfgmgr32.h>", "<dbt.h>", "<winioctl.h>", "<hidsdi.h>", "<virtdisk.h>",
            // network management
            "<lm.h>", "<winnetwk.h>", "<dsgetdc.h>",
            // desktop window manager, themes, input method, scripts
            "<dwmapi.h>", "<uxtheme.h>", "<vssym32.h>", "<imm.h>", "<winnls32.h>", "<usp10.h>",
            // OLE automation basics and the property system
            "<ole2.h>", "<oleauto.h>", "<olectl.h>", "<ocidl.h>", "<propsys.h>", "<propvarutil.h>",
            // Windows Installer, ODBC, the event log
            "<msi.h>", "<msiquery.h>", "<sqlext.h>", "<odbcinst.h>", "<winevt.h>"};
}

TargetVersion newestVersion(const std::string& text) {
    // Only the release values (NTDDI_WIN10_CO), not NTDDI_VERSION itself
    // nor the masks and helpers around them.
    static const std::regex Define(R"(#\s*define\s+(NTDDI_WIN\w*)\s+(0[xX][0-9A-Fa-f]+))");
    TargetVersion newest;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), Define); it != std::sregex_iterator();
         ++it) {
        const unsigned long value = std::stoul((*it)[2].str(), nullptr, 16);
        if (newest.name.empty() || value > newest.value)
            newest = TargetVersion{(*it)[1].str(), value};
    }
    return newest;
}

TargetVersion newestVersionIn(const std::string& includeDir) {
    const std::string path = includeDir + "/sdkddkver.h";
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    TargetVersion v = newestVersion(text);
    if (v.name.empty())
        throw std::runtime_error(path + " names no Windows release (NTDDI_WIN...)");
    return v;
}

std::string hexVersion(unsigned long value, int digits) {
    static const char* Digits = "0123456789ABCDEF";
    std::string out(static_cast<std::size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i, value >>= 4)
        out[static_cast<std::size_t>(i)] = Digits[value & 15];
    return "0x" + out;
}

std::vector<std::string> versionDefines(const TargetVersion& version) {
    // _WIN32_WINNT is the upper half of NTDDI_VERSION.
    const std::string winnt = hexVersion(version.value >> 16, 4);
    return {"-DNTDDI_VERSION=" + hexVersion(version.value, 8), "-D_WIN32_WINNT=" + winnt,
            "-DWINVER=" + winnt};
}
