// Prints the clipboard's sequence number, which changes with every change of the clipboard
// ("SEQUENCE 12"), and its text as a program that reads it from Windows gets it: the bytes of
// CF_TEXT and the UTF-16 code units of CF_UNICODETEXT in hexadecimal, without the ending 0,
// one line each ("CF_TEXT E8", "CF_UNICODETEXT 010D"); "none" for a format that is missing.
// With --place TEXT it first puts TEXT on the clipboard as CF_UNICODETEXT alone, as a
// Unicode program copies, so that what follows is what Windows itself makes of it as CF_TEXT.
// Usage: clipboardtext.exe [--place TEXT]
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <windows.h>

namespace {

void Print(const char* name, const unsigned char* bytes, std::size_t size, int width)
{
    std::printf("%s", name);
    if (!bytes)
        std::printf(" none");
    for (std::size_t i = 0; bytes && i + width <= size; i += width) {
        unsigned value = bytes[i];
        if (width == 2)
            value |= unsigned(bytes[i + 1]) << 8;
        if (value == 0)
            break;
        std::printf(width == 2 ? " %04X" : " %02X", value);
    }
    std::printf("\n");
}

void PrintFormat(const char* name, UINT format, int width)
{
    const HANDLE data = GetClipboardData(format);
    const auto* bytes = data ? static_cast<const unsigned char*>(GlobalLock(data)) : nullptr;
    Print(name, bytes, bytes ? GlobalSize(data) : 0, width);
    if (bytes)
        GlobalUnlock(data);
}

bool Place(const wchar_t* text)
{
    const std::size_t size = (std::wcslen(text) + 1) * sizeof(wchar_t);
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
    std::memcpy(GlobalLock(memory), text, size);
    GlobalUnlock(memory);
    if (!OpenClipboard(nullptr))
        return false;
    EmptyClipboard();
    const bool placed = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    CloseClipboard();
    return placed;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc == 3 && std::wcscmp(argv[1], L"--place") == 0) {
        if (!Place(argv[2]))
            return 1;
    } else if (argc != 1) {
        return 2;
    }
    std::printf("SEQUENCE %lu\n", GetClipboardSequenceNumber());
    if (!OpenClipboard(nullptr))
        return 1;
    PrintFormat("CF_TEXT", CF_TEXT, 1);
    PrintFormat("CF_UNICODETEXT", CF_UNICODETEXT, 2);
    CloseClipboard();
    std::fflush(stdout);
    return 0;
}
