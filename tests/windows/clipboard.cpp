// Prints the Windows clipboard's sequence number, then its text (CF_UNICODETEXT) in UTF-8:
// what the program under test copied, read where the program put it. The number changes with
// every change of the clipboard, so it tells whether anything was copied at all.
// Usage: clipboard.exe
#include <cstdio>
#include <string>
#include <windows.h>

namespace {

std::string Utf8(const wchar_t* text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string result(size, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), size, nullptr, nullptr);
    result.resize(size > 0 ? size - 1 : 0); // without the terminating zero
    return result;
}

} // namespace

int wmain()
{
    std::printf("%lu\n", GetClipboardSequenceNumber());
    if (!OpenClipboard(nullptr))
        return 1;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
            std::printf("%s", Utf8(text).c_str());
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    std::fflush(stdout);
    return 0;
}
