// The window as a Windows screen reader (Narrator, NVDA) meets it, through UI Automation: starts
// the program, walks the window's tree and compares every control with the form (its name,
// AutomationId, control type, the frame it is in and its rectangle there, and whether a text box
// is read-only), then types 600 into TD, presses 显示 and expects the range message with its text
// and 确定 holding the focus; 确定 closes it and gives the focus back to 显示, and 退出 ends the
// program with exit code 0. Buttons are pressed through the Invoke pattern and text set through
// the Value pattern; where UI Automation lacks them (Wine 10 has no control patterns), by keyboard
// instead, as a screen reader's user does, and the client says so.
//
// Usage: uia-client.exe PROGRAM.exe EXPECTED.tsv [SCREENSHOT.bmp]
//   EXPECTED.tsv  one line per control, as windows/uia-expected.py reads them from the form
//   SCREENSHOT    the screen while the message shows, as a bitmap
// Prints every difference and ends with "UI Automation: passed" (exit code 0) or
// "UI Automation: failed" (exit code 1).
#include <uiautomation.h>
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string utf8(const std::wstring& text) {
    if (text.empty())
        return {};
    int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr,
                                   nullptr);
    std::string result(size, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), result.data(), size, nullptr,
                        nullptr);
    return result;
}

std::wstring wide(const std::string& text) {
    if (text.empty())
        return {};
    int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring result(size, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), result.data(), size);
    return result;
}

// The output is UTF-8, whatever the console's code page (it goes to a pipe or a file).
void say(const std::wstring& line) {
    std::string bytes = utf8(line) + "\n";
    fwrite(bytes.data(), 1, bytes.size(), stdout);
    fflush(stdout);
}

std::wstring hex(HRESULT result) {
    wchar_t text[16];
    swprintf(text, 16, L"0x%08lx", static_cast<unsigned long>(result));
    return text;
}

int failures = 0;
void differs(const std::wstring& line) {
    ++failures;
    say(L"DIFFERS: " + line);
}

std::atomic<const wchar_t*> current_step{L"starting"};
void step(const wchar_t* what) {
    current_step = what;
    say(std::wstring(L"-- ") + what);
}

// Any step that hangs (a pattern call that never returns, a window that never comes) fails the
// test with the step's name instead of stalling CI.
void start_watchdog(DWORD milliseconds) {
    std::thread([milliseconds] {
        Sleep(milliseconds);
        differs(std::wstring(L"timed out while ") + current_step.load());
        say(L"UI Automation: failed");
        fflush(stdout);
        TerminateProcess(GetCurrentProcess(), 1);
    }).detach();
}

template <class T> struct Com {
    T* p = nullptr;
    Com() = default;
    Com(const Com&) = delete;
    Com& operator=(const Com&) = delete;
    ~Com() {
        if (p)
            p->Release();
    }
    T** out() { return &p; }
    T* operator->() const { return p; }
    explicit operator bool() const { return p != nullptr; }
};

std::wstring control_type_name(CONTROLTYPEID type) {
    static const std::map<CONTROLTYPEID, std::wstring> names = {
        {UIA_WindowControlTypeId,   L"Window"  },
        {UIA_TextControlTypeId,     L"Text"    },
        {UIA_EditControlTypeId,     L"Edit"    },
        {UIA_ComboBoxControlTypeId, L"ComboBox"},
        {UIA_GroupControlTypeId,    L"Group"   },
        {UIA_ButtonControlTypeId,   L"Button"  },
        {UIA_ImageControlTypeId,    L"Image"   },
        {UIA_PaneControlTypeId,     L"Pane"    },
        {UIA_ListControlTypeId,     L"List"    },
        {UIA_ListItemControlTypeId, L"ListItem"},
        {UIA_TitleBarControlTypeId, L"TitleBar"},
    };
    auto found = names.find(type);
    return found != names.end() ? found->second : L"type " + std::to_wstring(type);
}

// What the client reads of one element.
struct Element {
    IUIAutomationElement* element = nullptr; // held for the run
    std::wstring automation_id, name, type, parent_id;
    RECT rect{};
    int depth = 0;
};

// A property as a text; empty where the element has none. (Wine answers E_NOTIMPL to
// GetCurrentPropertyValue and to get_CurrentAutomationId, but not to GetCurrentPropertyValueEx.)
std::wstring text_property(IUIAutomationElement* element, PROPERTYID id) {
    VARIANT value;
    VariantInit(&value);
    element->GetCurrentPropertyValueEx(id, FALSE, &value);
    std::wstring text = value.vt == VT_BSTR && value.bstrVal
                            ? std::wstring(value.bstrVal, SysStringLen(value.bstrVal))
                            : L"";
    VariantClear(&value);
    return text;
}

Element read_element(IUIAutomationElement* element, const std::wstring& parent_id, int depth) {
    Element read;
    read.element = element;
    read.parent_id = parent_id;
    read.depth = depth;
    read.automation_id = text_property(element, UIA_AutomationIdPropertyId);
    read.name = text_property(element, UIA_NamePropertyId);
    CONTROLTYPEID type = 0;
    element->get_CurrentControlType(&type);
    read.type = control_type_name(type);
    element->get_CurrentBoundingRectangle(&read.rect);
    return read;
}

// The parent's id is a copy: the vector that holds the parent grows during the walk.
void walk(IUIAutomationTreeWalker* walker, IUIAutomationElement* parent, std::wstring parent_id,
          int depth, std::vector<Element>& into) {
    IUIAutomationElement* child = nullptr;
    walker->GetFirstChildElement(parent, &child);
    while (child) {
        into.push_back(read_element(child, parent_id, depth));
        walk(walker, child, into.back().automation_id, depth + 1, into);
        IUIAutomationElement* next = nullptr;
        walker->GetNextSiblingElement(child, &next);
        child = next;
    }
}

// The tree under a top-level window, the window first; empty where UI Automation has no element
// for it.
std::vector<Element> tree_of(IUIAutomation* automation, HWND window) {
    IUIAutomationElement* root = nullptr;
    HRESULT result = automation->ElementFromHandle(window, &root);
    if (FAILED(result) || !root) {
        differs(L"no UI Automation element for the window (" + hex(result) + L")");
        return {};
    }
    // The raw view, every element, as a screen reader walks it; Wine has no ready-made raw
    // view walker (E_NOTIMPL) but makes one for the condition that every element meets.
    Com<IUIAutomationTreeWalker> walker;
    result = automation->get_RawViewWalker(walker.out());
    if (FAILED(result) || !walker) {
        Com<IUIAutomationCondition> every;
        automation->CreateTrueCondition(every.out());
        if (every)
            result = automation->CreateTreeWalker(every.p, walker.out());
    }
    std::vector<Element> tree{read_element(root, L"", 0)};
    if (FAILED(result) || !walker) {
        differs(L"no tree walker (" + hex(result) + L")");
        return tree;
    }
    walk(walker.p, root, tree.front().automation_id, 1, tree);
    return tree;
}

std::wstring rect_text(const RECT& r) {
    return std::to_wstring(r.left) + L"," + std::to_wstring(r.top) + L" " +
           std::to_wstring(r.right - r.left) + L"×" + std::to_wstring(r.bottom - r.top);
}

void print_tree(const std::vector<Element>& tree) {
    for (const Element& e : tree)
        say(std::wstring(2 * e.depth, L' ') + e.type + L" \"" + e.name + L"\" [" + e.automation_id +
            L"] " + rect_text(e.rect));
}

// One line of the form's expectations.
struct Expected {
    std::wstring automation_id, type, name, read_only;
    int x, y, width, height;
};

std::vector<Expected> read_expected(const wchar_t* path) {
    std::vector<Expected> rows;
    FILE* file = _wfopen(path, L"rb");
    if (!file) {
        differs(std::wstring(L"cannot read ") + path);
        return rows;
    }
    std::string all;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, file)) > 0;)
        all.append(buffer, n);
    fclose(file);
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find('\n', start);
        if (end == std::string::npos)
            end = all.size();
        std::vector<std::wstring> fields;
        std::wstring line = wide(all.substr(start, end - start));
        for (size_t from = 0;;) {
            size_t tab = line.find(L'\t', from);
            fields.push_back(line.substr(from, tab - from));
            if (tab == std::wstring::npos)
                break;
            from = tab + 1;
        }
        if (fields.size() == 8)
            rows.push_back({fields[0], fields[1], fields[2], fields[7], std::stoi(fields[3]),
                            std::stoi(fields[4]), std::stoi(fields[5]), std::stoi(fields[6])});
        start = end + 1;
    }
    if (rows.empty())
        differs(std::wstring(L"no controls in ") + path);
    return rows;
}

const Element* find_id(const std::vector<Element>& tree, const std::wstring& id) {
    for (const Element& e : tree)
        if (e.automation_id == id)
            return &e;
    return nullptr;
}

// The name, type and place of every control of the form, and whether a text box takes typing.
void compare_with_form(const std::vector<Element>& tree, const std::vector<Expected>& form) {
    for (const Expected& want : form) {
        const Element* got = find_id(tree, want.automation_id);
        if (!got) {
            differs(want.automation_id + L": not in the tree (" + want.type + L" \"" + want.name +
                    L"\")");
            continue;
        }
        if (got->name != want.name)
            differs(want.automation_id + L": name \"" + got->name + L"\", the form says \"" +
                    want.name + L"\"");
        if (got->type != want.type)
            differs(want.automation_id + L": control type " + got->type + L", the form has " +
                    want.type);
        // Under the frame that holds it, as a screen reader groups it, at the form's place in it.
        int width = got->rect.right - got->rect.left, height = got->rect.bottom - got->rect.top;
        std::wstring size = std::to_wstring(width) + L"×" + std::to_wstring(height);
        std::wstring want_size = std::to_wstring(want.width) + L"×" + std::to_wstring(want.height);
        std::wstring form_parent = want.automation_id.substr(0, want.automation_id.rfind(L'.'));
        const Element* parent = find_id(tree, got->parent_id);
        if (got == &tree.front()) {
            if (size != want_size)
                differs(want.automation_id + L": " + size + L", the form says " + want_size);
        } else if (got->parent_id != form_parent) {
            differs(want.automation_id + L": in the tree under [" + got->parent_id +
                    L"], the form has it in " + form_parent);
        } else if (parent) {
            int x = got->rect.left - parent->rect.left, y = got->rect.top - parent->rect.top;
            if (x != want.x || y != want.y || size != want_size)
                differs(want.automation_id + L": at " + std::to_wstring(x) + L"," +
                        std::to_wstring(y) + L" " + size + L" in its parent, the form says " +
                        std::to_wstring(want.x) + L"," + std::to_wstring(want.y) + L" " +
                        want_size);
        }
        if (want.read_only != L"-") {
            VARIANT value;
            VariantInit(&value);
            got->element->GetCurrentPropertyValueEx(UIA_ValueIsReadOnlyPropertyId, FALSE, &value);
            if (value.vt != VT_BOOL)
                differs(want.automation_id + L": tells no read-only state (no Value pattern)");
            else if ((value.boolVal != VARIANT_FALSE) != (want.read_only == L"1"))
                differs(want.automation_id + (want.read_only == L"1"
                                                  ? L": takes typing, the form has it read-only"
                                                  : L": read-only, the form has it take typing"));
            VariantClear(&value);
        }
    }
    for (const Element& e : tree)
        if (e.automation_id.rfind(L"FormVantrel", 0) == 0) {
            bool in_form = false;
            for (const Expected& want : form)
                in_form = in_form || want.automation_id == e.automation_id;
            if (!in_form)
                say(L"(also in the tree: " + e.type + L" \"" + e.name + L"\" [" + e.automation_id +
                    L"])");
        }
}

// The value of a text box; none where UI Automation does not give it.
bool value_of(IUIAutomationElement* element, std::wstring& value) {
    VARIANT read;
    VariantInit(&read);
    HRESULT result = element->GetCurrentPropertyValueEx(UIA_ValueValuePropertyId, FALSE, &read);
    bool known = SUCCEEDED(result) && read.vt == VT_BSTR;
    if (known)
        value.assign(read.bstrVal, SysStringLen(read.bstrVal));
    VariantClear(&read);
    return known;
}

bool has_focus(IUIAutomationElement* element) {
    VARIANT read;
    VariantInit(&read);
    element->GetCurrentPropertyValueEx(UIA_HasKeyboardFocusPropertyId, FALSE, &read);
    bool focused = read.vt == VT_BOOL && read.boolVal != VARIANT_FALSE;
    VariantClear(&read);
    return focused;
}

// Whether the focus is on ELEMENT within two seconds.
bool focus_comes_to(IUIAutomationElement* element) {
    for (int tries = 0; tries < 20; ++tries) {
        if (has_focus(element))
            return true;
        Sleep(100);
    }
    return false;
}

// What this UI Automation lacks, each said once and again at the end: where a pattern is
// missing the client does as a keyboard user does, the focus through UI Automation's SetFocus,
// the keys through SendInput.
std::vector<std::wstring> lacking;
void lacks(const std::wstring& what) {
    for (const std::wstring& known : lacking)
        if (known == what)
            return;
    lacking.push_back(what);
    say(L"(this UI Automation lacks " + what + L")");
}

template <class Pattern> Pattern* pattern(IUIAutomationElement* element, PATTERNID id) {
    Pattern* found = nullptr;
    HRESULT result =
        element->GetCurrentPatternAs(id, __uuidof(Pattern), reinterpret_cast<void**>(&found));
    return SUCCEEDED(result) ? found : nullptr;
}

void send_keys(std::initializer_list<INPUT> keys) {
    std::vector<INPUT> inputs(keys);
    SendInput(UINT(inputs.size()), inputs.data(), sizeof(INPUT));
    Sleep(200);
}
INPUT key(WORD virtual_key, bool up, wchar_t unicode = 0) {
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = unicode ? 0 : virtual_key;
    input.ki.wScan = unicode;
    input.ki.dwFlags = (up ? KEYEVENTF_KEYUP : 0) | (unicode ? KEYEVENTF_UNICODE : 0);
    return input;
}

// Moves the focus to ELEMENT: through SetFocus, else with Tab (or Shift+Tab, BACKWARDS), as a
// keyboard user goes round the window, until UI Automation says that ELEMENT has it. Each key
// gets time to move the focus before the next, so that a slow machine does not overshoot.
bool give_focus(IUIAutomationElement* element, const std::wstring& what, bool backwards) {
    if (has_focus(element))
        return true;
    HRESULT result = element->SetFocus();
    if (SUCCEEDED(result)) {
        if (focus_comes_to(element))
            return true;
        differs(what + L": does not have the focus after SetFocus");
        return false;
    }
    lacks(L"SetFocus (the focus moved with Tab instead)");
    for (int presses = 0; presses < 50; ++presses) {
        if (backwards)
            send_keys(
                {key(VK_SHIFT, false), key(VK_TAB, false), key(VK_TAB, true), key(VK_SHIFT, true)});
        else
            send_keys({key(VK_TAB, false), key(VK_TAB, true)});
        for (int tries = 0; tries < 8; ++tries) {
            if (has_focus(element))
                return true;
            Sleep(100);
        }
    }
    differs(what + L": Tab never brings the focus to it");
    return false;
}

// Replaces the text of a text box: its Value pattern, else select all and type.
void set_text(IUIAutomationElement* element, const std::wstring& what, const std::wstring& text) {
    if (auto* value = pattern<IUIAutomationValuePattern>(element, UIA_ValuePatternId)) {
        BSTR bstr = SysAllocString(text.c_str());
        HRESULT result = value->SetValue(bstr);
        SysFreeString(bstr);
        value->Release();
        if (FAILED(result))
            differs(what + L": its Value pattern refused SetValue (" + hex(result) + L")");
        return;
    }
    lacks(L"the Value pattern (text typed instead)");
    if (!give_focus(element, what, false))
        return;
    send_keys({key(VK_CONTROL, false), key('A', false), key('A', true), key(VK_CONTROL, true)});
    for (wchar_t c : text)
        send_keys({key(0, false, c), key(0, true, c)});
}

// Presses a button: its Invoke pattern, on a thread of its own (the program may answer only once
// the message it opens has gone), else the focus (from the one before it in the focus order with
// Tab, from one after it with Shift+Tab) and the space bar.
void press(IUIAutomationElement* element, const std::wstring& what, bool backwards = false) {
    if (auto* invoker = pattern<IUIAutomationInvokePattern>(element, UIA_InvokePatternId)) {
        std::thread([invoker] {
            CoInitializeEx(nullptr, COINIT_MULTITHREADED);
            invoker->Invoke();
            invoker->Release();
            CoUninitialize();
        }).detach();
        return;
    }
    lacks(L"the Invoke pattern (buttons pressed with the space bar instead)");
    if (give_focus(element, what, backwards))
        send_keys({key(VK_SPACE, false), key(VK_SPACE, true)});
}

struct WindowSearch {
    DWORD process;
    HWND except;
    HWND found;
};

// A visible top-level window of the process titled "Vantrel", other than EXCEPT.
HWND window_of(DWORD process, HWND except) {
    WindowSearch search{process, except, nullptr};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto* search = reinterpret_cast<WindowSearch*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            wchar_t title[64] = {};
            GetWindowTextW(window, title, 64);
            if (owner == search->process && window != search->except && IsWindowVisible(window) &&
                std::wstring(title) == L"Vantrel") {
                search->found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND wait_for_window(DWORD process, HWND except, int seconds) {
    for (int tries = 0; tries < seconds * 10; ++tries) {
        if (HWND window = window_of(process, except))
            return window;
        Sleep(100);
    }
    return nullptr;
}

// The screen as a 24-bit bitmap file, to look at.
void save_screen(const wchar_t* path) {
    int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&header),
                                      DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
    DWORD size = DWORD(((width * 3 + 3) & ~3) * height);
    BITMAPFILEHEADER file_header{0x4d42, DWORD(sizeof(BITMAPFILEHEADER) + sizeof header + size), 0,
                                 0, DWORD(sizeof(BITMAPFILEHEADER) + sizeof header)};
    if (FILE* file = _wfopen(path, L"wb")) {
        fwrite(&file_header, sizeof file_header, 1, file);
        fwrite(&header, sizeof header, 1, file);
        fwrite(bits, size, 1, file);
        fclose(file);
    }
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        say(L"usage: uia-client.exe PROGRAM.exe EXPECTED.tsv [SCREENSHOT.bmp]");
        return 2;
    }
    start_watchdog(120000);
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    Com<IUIAutomation> automation;
    HRESULT created =
        CoCreateInstance(CLSID_CUIAutomation, nullptr, CLSCTX_INPROC_SERVER, IID_IUIAutomation,
                         reinterpret_cast<void**>(automation.out()));
    if (FAILED(created)) {
        say(L"no UI Automation client here (CoCreateInstance of CUIAutomation: " + hex(created) +
            L")");
        say(L"UI Automation: failed");
        return 1;
    }
    std::vector<Expected> form = read_expected(argv[2]);

    step(L"starting the program");
    std::wstring command = L"\"" + std::wstring(argv[1]) + L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION program{};
    if (!CreateProcessW(argv[1], command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &program)) {
        differs(std::wstring(L"cannot start ") + argv[1]);
        say(L"UI Automation: failed");
        return 1;
    }
    // A step the rest cannot go on without: the program is ended and the run fails.
    const auto give_up = [&program] {
        TerminateProcess(program.hProcess, 1);
        say(L"UI Automation: failed");
        return 1;
    };
    HWND main_window = wait_for_window(program.dwProcessId, nullptr, 60);
    if (!main_window) {
        differs(L"no window titled Vantrel within a minute");
        return give_up();
    }
    Sleep(1000); // the first paint, and the window manager's frame

    step(L"walking the window's tree");
    std::vector<Element> tree = tree_of(automation.p, main_window);
    print_tree(tree);
    if (tree.empty()) {
        return give_up();
    }
    compare_with_form(tree, form);

    const Element* td = find_id(tree, L"FormVantrel.TD");
    const Element* display = find_id(tree, L"FormVantrel.Command显示");
    const Element* exit_button = find_id(tree, L"FormVantrel.Command退出");
    if (!td || !display || !exit_button) {
        differs(L"without TD, 显示 and 退出 the rest cannot run");
        return give_up();
    }
    std::wstring value;
    if (!value_of(td->element, value))
        lacks(L"the Value pattern's Value property (TD's text unread)");
    else if (value != L"50")
        differs(L"TD's value is \"" + value + L"\", not \"50\"");
    if (!has_focus(td->element))
        differs(L"TD does not have the focus at start");

    step(L"typing 600 into TD");
    set_text(td->element, L"TD", L"600");
    if (value_of(td->element, value) && value != L"600")
        differs(L"TD's value is \"" + value + L"\" after typing 600");

    step(L"pressing 显示");
    press(display->element, L"显示", true); // TD is first in the focus order, 显示 near the end
    step(L"waiting for the message");
    HWND message_window = wait_for_window(program.dwProcessId, main_window, 20);
    if (!message_window) {
        differs(L"600 and 显示 brought no message window within 20 s");
        return give_up();
    }
    Sleep(500);
    if (argc > 3)
        save_screen(argv[3]);

    step(L"walking the message's tree");
    std::vector<Element> message_tree = tree_of(automation.p, message_window);
    print_tree(message_tree);
    if (message_tree.empty()) {
        return give_up();
    }
    const Element* text = nullptr;
    const Element* ok = nullptr;
    for (const Element& e : message_tree) {
        if (e.type == L"Text" && e.name == L"数值不在程序范围内。")
            text = &e;
        if (e.type == L"Button" && e.name == L"确定")
            ok = &e;
    }
    if (message_tree.front().type != L"Window" || message_tree.front().name != L"Vantrel")
        differs(L"the message is a " + message_tree.front().type + L" \"" +
                message_tree.front().name + L"\", not a Window \"Vantrel\"");
    if (!text)
        differs(L"the message has no text \"数值不在程序范围内。\"");
    if (!ok)
        differs(L"the message has no button \"确定\"");

    if (ok) {
        // A screen reader speaks the control with the focus: 确定, in the message.
        if (!focus_comes_to(ok->element))
            differs(L"the message's 确定 does not have the focus");
        step(L"pressing 确定");
        press(ok->element, L"确定");
        step(L"waiting for the message to close");
        for (int tries = 0;
             tries < 100 && IsWindow(message_window) && IsWindowVisible(message_window); ++tries)
            Sleep(100);
        if (IsWindow(message_window) && IsWindowVisible(message_window))
            differs(L"the message did not close on 确定");
        else if (!focus_comes_to(display->element))
            differs(L"after the message the focus is not on 显示");
    }

    step(L"pressing 退出");
    press(exit_button->element, L"退出");
    step(L"waiting for the program to end");
    WaitForSingleObject(program.hProcess, INFINITE);
    DWORD exit_code = 0;
    GetExitCodeProcess(program.hProcess, &exit_code);
    if (exit_code != 0)
        differs(L"the program ended with exit code " + std::to_wstring(exit_code) + L" on 退出");

    for (const std::wstring& what : lacking)
        say(L"this UI Automation lacks " + what);
    say(failures ? L"UI Automation: failed" : L"UI Automation: passed");
    fflush(stdout);
    // The elements and the threads that invoked go with the process.
    TerminateProcess(GetCurrentProcess(), failures ? 1 : 0);
    return failures ? 1 : 0;
}
