// Reads the running program's window as a screen reader does, from another process, through
// Microsoft Active Accessibility (AccessibleObjectFromWindow), and prints it in UTF-8:
//
//   msaa_probe names   the window's name, then every control's, one a line; then
//                      "cells: N" for the control shown as a table (the rule editor)
//   msaa_probe focus   the editor's focused cell: "NAME|checked|focused", a state left out
//                      when the cell is not in it; "none" when no cell has the focus
//
// Exit code 0, or 1 when the window or its account cannot be reached.

#include <fcntl.h>
#include <io.h>
#include <oleacc.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string Utf8(const wchar_t* text, int length) {
  if (length <= 0) return {};
  const int needed = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(needed), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, length, utf8.data(), needed, nullptr, nullptr);
  return utf8;
}

void PrintLine(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
}

VARIANT Child(LONG id) {
  VARIANT child;
  VariantInit(&child);
  child.vt = VT_I4;
  child.lVal = id;
  return child;
}

IAccessible* ClientOf(HWND hwnd) {
  IAccessible* object = nullptr;
  if (FAILED(AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT),
                                        __uuidof(IAccessible), reinterpret_cast<void**>(&object))))
    return nullptr;
  return object;
}

std::string NameOf(IAccessible* object, LONG child) {
  BSTR name = nullptr;
  if (object->get_accName(Child(child), &name) != S_OK || name == nullptr) return {};
  std::string utf8 = Utf8(name, static_cast<int>(SysStringLen(name)));
  SysFreeString(name);
  return utf8;
}

BOOL CALLBACK Collect(HWND hwnd, LPARAM windows) {
  reinterpret_cast<std::vector<HWND>*>(windows)->push_back(hwnd);
  return TRUE;
}

// The control shown as a table: the rule editor.
HWND FindTable(const std::vector<HWND>& controls, LONG& count) {
  for (HWND hwnd : controls) {
    IAccessible* object = ClientOf(hwnd);
    if (object == nullptr) continue;
    VARIANT role;
    VariantInit(&role);
    const bool table = object->get_accRole(Child(CHILDID_SELF), &role) == S_OK &&
                       role.vt == VT_I4 && role.lVal == ROLE_SYSTEM_TABLE;
    count = 0;
    if (table) object->get_accChildCount(&count);
    object->Release();
    if (table) return hwnd;
  }
  return nullptr;
}

int PrintNames(HWND form, const std::vector<HWND>& controls) {
  std::vector<HWND> windows{form};
  windows.insert(windows.end(), controls.begin(), controls.end());
  for (HWND hwnd : windows) {
    IAccessible* object = ClientOf(hwnd);
    if (object == nullptr) return 1;
    PrintLine(NameOf(object, CHILDID_SELF));
    object->Release();
  }
  LONG count = 0;
  if (FindTable(controls, count) == nullptr) return 1;
  PrintLine("cells: " + std::to_string(count));
  return 0;
}

int PrintFocus(const std::vector<HWND>& controls) {
  LONG count = 0;
  const HWND table = FindTable(controls, count);
  IAccessible* editor = table ? ClientOf(table) : nullptr;
  if (editor == nullptr) return 1;
  VARIANT focused;
  VariantInit(&focused);
  if (editor->get_accFocus(&focused) != S_OK || focused.vt != VT_I4) {
    PrintLine("none");
  } else {
    std::string line = NameOf(editor, focused.lVal);
    VARIANT state;
    VariantInit(&state);
    if (editor->get_accState(Child(focused.lVal), &state) == S_OK && state.vt == VT_I4) {
      if (state.lVal & STATE_SYSTEM_CHECKED) line += "|checked";
      if (state.lVal & STATE_SYSTEM_FOCUSED) line += "|focused";
    }
    PrintLine(line);
  }
  editor->Release();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  _setmode(_fileno(stdout), _O_BINARY);
  const std::string command = argc == 2 ? argv[1] : "";
  if (command != "names" && command != "focus") {
    std::fputs("usage: msaa_probe names|focus\n", stderr);
    return 2;
  }
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  const HWND form = FindWindowW(L"Tessivo2D.Form", nullptr);
  if (form == nullptr) {
    std::fputs("msaa_probe: no window of the program\n", stderr);
    return 1;
  }
  std::vector<HWND> controls;
  EnumChildWindows(form, Collect, reinterpret_cast<LPARAM>(&controls));
  const int status = command == "names" ? PrintNames(form, controls) : PrintFocus(controls);
  std::fflush(stdout);
  CoUninitialize();
  return status;
}
