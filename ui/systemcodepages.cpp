#include "systemcodepages.h"

#ifdef _WIN32
#include <cwchar>
#include <windows.h>
#endif

std::optional<CodePages> SystemCodePages()
{
#ifdef _WIN32
    // The code pages that Windows sets at start from the system locale ("language for
    // non-Unicode programs"), the registry's ACP and OEMCP. GetACP() and GetOEMCP() give the
    // process's, which a manifest's activeCodePage can set to UTF-8; the system locale's
    // defaults (LOCALE_IDEFAULTANSICODEPAGE) would miss a system set to UTF-8.
    const auto read = [](const wchar_t* name) {
        wchar_t value[8] = {};
        DWORD size = sizeof value;
        if (RegGetValueW(HKEY_LOCAL_MACHINE, L"SYSTEM\\CurrentControlSet\\Control\\Nls\\CodePage",
                         name, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS)
            return 0;
        return static_cast<int>(std::wcstol(value, nullptr, 10));
    };
    const int ansi = read(L"ACP");
    const int oem = read(L"OEMCP");
    if (ansi > 0 && oem > 0)
        return CodePages{ansi, oem};
#endif
    return std::nullopt;
}
