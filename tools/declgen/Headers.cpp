#include "Headers.h"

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
            "<lmcons.h>", "<userenv.h>", "<dpapi.h>",
            // processes, tool help, debugging
            "<tlhelp32.h>", "<psapi.h>", "<dbghelp.h>", "<winternl.h>", "<wtsapi32.h>", "<powrprof.h>",
            "<pdh.h>",
            // printing and multimedia
            "<winspool.h>", "<mmsystem.h>", "<mmreg.h>", "<msacm.h>", "<vfw.h>", "<digitalv.h>",
            // setup and devices
            "<setupapi.h>", "<cfgmgr32.h>", "<dbt.h>", "<winioctl.h>", "<hidsdi.h>",
            // network management
            "<lm.h>", "<winnetwk.h>", "<dsgetdc.h>",
            // desktop window manager, themes, input method, scripts
            "<dwmapi.h>", "<uxtheme.h>", "<vssym32.h>", "<imm.h>", "<usp10.h>",
            // OLE automation basics
            "<ole2.h>", "<oleauto.h>", "<olectl.h>", "<ocidl.h>"};
}
