// Prints the texts of the controls in every top-level window of a title, one line each as
// "class: text" in UTF-8, a blank line between windows: what a native message box says,
// which Wine's message boxes do not copy with Ctrl+C. Usage: windowtexts.exe TITLE
#include <cstdio>
#include <string>
#include <windows.h>

namespace {

std::string Utf8(const std::wstring& text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string result(size, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), result.data(), size, nullptr,
                        nullptr);
    return result;
}

BOOL CALLBACK PrintControl(HWND control, LPARAM)
{
    wchar_t name[64] = {};
    GetClassNameW(control, name, 64);
    std::wstring text(GetWindowTextLengthW(control) + 1, L'\0');
    text.resize(GetWindowTextW(control, text.data(), int(text.size())));
    std::printf("%s: %s\n", Utf8(name).c_str(), Utf8(text).c_str());
    return TRUE;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 2)
        return 2;
    int found = 0;
    for (HWND window = FindWindowW(nullptr, argv[1]); window;
         window = FindWindowExW(nullptr, window, nullptr, argv[1])) {
        EnumChildWindows(window, PrintControl, 0);
        std::printf("\n");
        ++found;
    }
    std::fflush(stdout);
    return found ? 0 : 1;
}
