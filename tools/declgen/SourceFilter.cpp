/*
 * Decides whether a header's path counts: it must start with one of the roots, must not pass
 * through a sec_api or sys folder, and its base name must not be a C run-time header. Every test
 * is a plain, case-sensitive string comparison on forward slashes, so roots and paths must be
 * spelled alike.
 */
#include "SourceFilter.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// The C and C++ run-time headers that windows.h and friends pull in.
bool isRuntimeHeader(std::string_view base) {
    static const std::array<std::string_view, 38> Names{
        "assert.h", "complex.h", "conio.h",    "crtdbg.h", "ctype.h",    "direct.h", "dos.h",    "errno.h",
        "excpt.h",  "fcntl.h",   "fenv.h",     "float.h",  "inttypes.h", "io.h",     "limits.h", "locale.h",
        "malloc.h", "math.h",    "mbstring.h", "memory.h", "process.h",  "search.h", "setjmp.h", "share.h",
        "signal.h", "stdarg.h",  "stddef.h",   "stdint.h", "stdio.h",    "stdlib.h", "string.h", "tchar.h",
        "time.h",   "vadefs.h",  "wchar.h",    "wctype.h", "crtdefs.h",  "stdbool.h"};
    // Exact match on the base name, case included.
    if (std::find(Names.begin(), Names.end(), base) != Names.end())
        return true;
    // _mingw.h and its companions, corecrt*.h, and sal.h's annotations.
    return base.rfind("_mingw", 0) == 0 || base.rfind("corecrt", 0) == 0 || base == "_cygwin.h" ||
           base == "sal.h" || base == "_bsd_types.h";
}

} // namespace

SourceFilter::SourceFilter(std::vector<std::string> roots) : m_roots(std::move(roots)) {}

bool SourceFilter::accepts(const std::string& file) const {
    // A root is a bare prefix, so a root "C:/inc" also accepts "C:/include/x.h"; no separator is
    // required after it.
    bool under = false;
    for (const std::string& root : m_roots)
        if (file.rfind(root, 0) == 0)
            under = true;
    if (!under)
        return false;
    // These folders are refused wherever they appear in the path, even inside a root.
    if (file.find("/sec_api/") != std::string::npos || file.find("/sys/") != std::string::npos)
        return false;
    const std::size_t slash = file.find_last_of('/');
    // With no slash the whole path is the base name; "a/b/stdio.h" gives "stdio.h".
    const std::string_view base = std::string_view(file).substr(slash == std::string::npos ? 0 : slash + 1);
    return !isRuntimeHeader(base);
}
