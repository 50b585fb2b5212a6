// A small UI Automation client: what a Windows screen reader learns of a window. It finds
// the window by its title, takes its node from UI Automation's node API and walks the tree
// below it (first child, next sibling), writing each element's name, control type, value and
// whether it can be invoked (the "?" picture can), one line each, to a file (Wine's console
// output is unreliable). Whether an element can be invoked is read as a property: Wine 8's
// UiaGetPatternProvider is an unimplemented stub that ends the process.
//
//   uiaclient.exe TITLE OUTPUT-FILE [SECONDS]
//
// Every call below the root runs on a worker thread that must finish within SECONDS (10 by
// default); if it does not, the file ends with a "stopped:" line naming the call that gave
// no answer and the client exits with code 3. 0 means the whole tree was walked, 1 any other
// failure, 2 a missing window or API.
//
// mingw-w64 declares neither the node API nor its structures and has no import library for
// uiautomationcore.dll: they are declared here and looked up by name in the DLL, which is
// loaded from the system folder only.

#include <cstdio>
#include <string>
#include <windows.h>

namespace {

using HUIANODE = void*;
using PROPERTYID = int;

struct UiaCondition {
    int conditionType; // 0: ConditionType_True
};

struct UiaCacheRequest {
    UiaCondition* viewCondition;
    int scope; // 1: TreeScope_Element
    PROPERTYID* properties;
    int propertyCount;
    int* patterns;
    int patternCount;
    int elementMode; // 1: AutomationElementMode_Full
};

using NodeFromHandle = HRESULT(WINAPI*)(HWND, HUIANODE*);
using GetPropertyValue = HRESULT(WINAPI*)(HUIANODE, PROPERTYID, VARIANT*);
using Navigate = HRESULT(WINAPI*)(HUIANODE, int, UiaCondition*, UiaCacheRequest*, SAFEARRAY**,
                                  BSTR*);
using NodeFromVariant = HRESULT(WINAPI*)(VARIANT*, HUIANODE*);
using NodeRelease = BOOL(WINAPI*)(HUIANODE);

constexpr PROPERTYID controlTypeProperty = 30003;
constexpr PROPERTYID nameProperty = 30005;
constexpr PROPERTYID valueProperty = 30045;
constexpr PROPERTYID invokableProperty = 30031; // IsInvokePatternAvailable
constexpr int firstChild = 3;
constexpr int nextSibling = 1;

NodeFromHandle nodeFromHandle;
GetPropertyValue getPropertyValue;
Navigate navigate;
NodeFromVariant nodeFromVariant;
NodeRelease nodeRelease;

FILE* output;
// What the worker is doing, for the "stopped:" line when it hangs.
const char* volatile currentCall = "";

void Write(const std::string& line)
{
    std::fputs(line.c_str(), output);
    std::fputc('\n', output);
    std::fflush(output);
}

std::string Utf8(const wchar_t* text)
{
    if (!text)
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string result(size > 0 ? size - 1 : 0, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), size, nullptr, nullptr);
    return result;
}

std::string Hex(HRESULT result)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lx", static_cast<unsigned long>(result));
    return text;
}

// A property as text: a string as it is, a number in decimal, anything else by its kind.
std::string Property(HUIANODE node, PROPERTYID property)
{
    VARIANT value;
    VariantInit(&value);
    const HRESULT result = getPropertyValue(node, property, &value);
    std::string text;
    if (FAILED(result))
        text = "<error " + Hex(result) + ">";
    else if (value.vt == VT_BSTR)
        text = "\"" + Utf8(value.bstrVal) + "\"";
    else if (value.vt == VT_I4)
        text = std::to_string(value.lVal);
    else if (value.vt == VT_BOOL)
        text = value.boolVal ? "true" : "false";
    else if (value.vt == VT_UNKNOWN)
        text = "<unsupported>"; // UI Automation's "not supported" value
    else if (value.vt == VT_EMPTY)
        text = "<empty>";
    else
        text = "<type " + std::to_string(value.vt) + ">";
    VariantClear(&value);
    return text;
}

void Describe(HUIANODE node, int depth)
{
    currentCall = "UiaGetPropertyValue";
    std::string line(2 * depth, ' ');
    line += "name=" + Property(node, nameProperty);
    line += " controltype=" + Property(node, controlTypeProperty);
    line += " value=" + Property(node, valueProperty);
    line += " invokable=" + Property(node, invokableProperty);
    currentCall = "";
    Write(line);
}

// The element in that direction from node, or nullptr where there is none.
HUIANODE Step(HUIANODE node, int direction, const char* call)
{
    UiaCondition all = {0};
    UiaCacheRequest request = {&all, 1, nullptr, 0, nullptr, 0, 1};
    SAFEARRAY* data = nullptr;
    BSTR structure = nullptr;
    currentCall = call;
    const HRESULT result = navigate(node, direction, &all, &request, &data, &structure);
    currentCall = "";
    HUIANODE found = nullptr;
    if (SUCCEEDED(result) && data) {
        LONG index[2] = {0, 0};
        VARIANT element;
        VariantInit(&element);
        if (SUCCEEDED(SafeArrayGetElement(data, index, &element)))
            nodeFromVariant(&element, &found);
        VariantClear(&element);
    } else if (FAILED(result)) {
        Write(std::string("error: ") + call + " failed with " + Hex(result));
    }
    if (data)
        SafeArrayDestroy(data);
    SysFreeString(structure);
    return found;
}

void Walk(HUIANODE node, int depth)
{
    for (HUIANODE child = Step(node, firstChild, "UiaNavigate(FirstChild)"); child;) {
        Describe(child, depth);
        Walk(child, depth + 1);
        HUIANODE next = Step(child, nextSibling, "UiaNavigate(NextSibling)");
        nodeRelease(child);
        child = next;
    }
}

DWORD WINAPI Worker(void* root)
{
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    Walk(static_cast<HUIANODE>(root), 1);
    CoUninitialize();
    return 0;
}

} // namespace

int wmain(int argc, wchar_t* argv[])
{
    if (argc < 3)
        return 2;
    output = _wfopen(argv[2], L"w");
    if (!output)
        return 2;
    const DWORD seconds = argc > 3 ? wcstoul(argv[3], nullptr, 10) : 10;

    HWND window = nullptr;
    for (int tries = 0; !window && tries < 100; ++tries) {
        window = FindWindowW(nullptr, argv[1]);
        if (!window)
            Sleep(100);
    }
    if (!window) {
        Write("error: no window of that title");
        return 2;
    }

    const HMODULE core =
        LoadLibraryExW(L"uiautomationcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!core) {
        Write("error: uiautomationcore.dll is missing");
        return 2;
    }
    const auto find = [core](const char* name) {
        return reinterpret_cast<void*>(GetProcAddress(core, name));
    };
    nodeFromHandle = reinterpret_cast<NodeFromHandle>(find("UiaNodeFromHandle"));
    getPropertyValue = reinterpret_cast<GetPropertyValue>(find("UiaGetPropertyValue"));
    navigate = reinterpret_cast<Navigate>(find("UiaNavigate"));
    nodeFromVariant = reinterpret_cast<NodeFromVariant>(find("UiaHUiaNodeFromVariant"));
    nodeRelease = reinterpret_cast<NodeRelease>(find("UiaNodeRelease"));
    if (!nodeFromHandle || !getPropertyValue || !navigate || !nodeFromVariant || !nodeRelease) {
        Write("error: uiautomationcore.dll lacks the node API");
        return 2;
    }

    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    HUIANODE root = nullptr;
    if (FAILED(nodeFromHandle(window, &root)) || !root) {
        Write("error: UiaNodeFromHandle gave no node");
        return 1;
    }
    Describe(root, 0);

    HANDLE worker = CreateThread(nullptr, 0, Worker, root, 0, nullptr);
    if (WaitForSingleObject(worker, seconds * 1000) == WAIT_TIMEOUT) {
        Write(std::string("stopped: ") + currentCall + " gave no answer within " +
              std::to_string(seconds) + " s");
        std::fclose(output);
        // The worker is stuck inside UI Automation: end without waiting for it.
        TerminateProcess(GetCurrentProcess(), 3);
    }
    nodeRelease(root);
    Write("done");
    std::fclose(output);
    return 0;
}
