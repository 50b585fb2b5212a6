#include "systemcodepages.h"

#ifdef _WIN32
#include <windows.h>
#endif

std::optional<CodePages> SystemCodePages()
{
#ifdef _WIN32
    // The operating system's ANSI and OEM code pages, which Windows takes at start from the
    // system locale ("language for non-Unicode programs"; a system set to UTF-8 gives 65001).
    // They are the process's too while its manifest sets no activeCodePage
    // (tests/windows/resources.py checks it): with UTF-8 there, these would give 65001. The
    // system locale's own defaults (LOCALE_IDEFAULTANSICODEPAGE) would miss a system set to
    // UTF-8, and the registry's ACP and OEMCP, the same values on Windows, are in Wine shared by
    // every process of a prefix: the last one started under another locale overwrites them.
    return CodePages{static_cast<int>(GetACP()), static_cast<int>(GetOEMCP())};
#else
    return std::nullopt;
#endif
}
