// The clipboard on Win32, as Unicode text (CF_UNICODETEXT). Lines on it end with CR LF, as
// Windows programs expect of text there, and in the program with LF alone, so that text comes
// back as it went; text taken from it is read only as far as its memory goes, whatever
// another program put there.

#include <cstring>
#include <cwchar>
#include <new>
#include <stdexcept>
#include <string>

#include "native.h"
#include "win32_window.h"

namespace win32_platform {
namespace {

// Another program may hold the clipboard open for a moment: it is asked again a few times.
constexpr int kOpenAttempts = 20;
constexpr DWORD kOpenRetryMilliseconds = 10;

// The window that owns what the program puts on the clipboard: a message-only window of its
// own, so that the clipboard works whatever windows the program has open.
HWND ClipboardOwner() {
  static const HWND owner = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                            GetModuleHandleW(nullptr), nullptr);
  return owner;
}

// The clipboard, open while it lives.
class OpenClipboardScope {
 public:
  explicit OpenClipboardScope(HWND owner) {
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
      if (OpenClipboard(owner)) {
        open_ = true;
        return;
      }
      Sleep(kOpenRetryMilliseconds);
    }
  }
  ~OpenClipboardScope() {
    if (open_) CloseClipboard();
  }
  OpenClipboardScope(const OpenClipboardScope&) = delete;
  OpenClipboardScope& operator=(const OpenClipboardScope&) = delete;

  bool Open() const { return open_; }

 private:
  bool open_ = false;
};

[[noreturn]] void ClipboardBusy() {
  throw std::runtime_error("A área de transferência está ocupada por outro programa.");
}

// A line end alone (LF) becomes CR LF; one that is already CR LF stays.
std::wstring WithWindowsLineEnds(const std::wstring& text) {
  std::wstring result;
  result.reserve(text.size() + text.size() / 32);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'\n' && (i == 0 || text[i - 1] != L'\r')) result += L'\r';
    result += text[i];
  }
  return result;
}

// CR LF becomes a line end alone (LF); a CR alone stays.
std::wstring WithProgramLineEnds(const std::wstring& text) {
  std::wstring result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') continue;
    result += text[i];
  }
  return result;
}

// The text in memory the clipboard hands out: up to its first NUL, and never beyond the
// memory's size, which another program may have left without a NUL.
std::wstring TextOf(HANDLE data) {
  const auto* text = static_cast<const wchar_t*>(GlobalLock(data));
  if (text == nullptr) return {};
  const std::size_t units = GlobalSize(data) / sizeof(wchar_t);
  std::wstring copy(text, wcsnlen(text, units));
  GlobalUnlock(data);
  return copy;
}

}  // namespace
}  // namespace win32_platform

std::string native::ClipboardText() {
  using namespace win32_platform;
  if (!IsClipboardFormatAvailable(CF_UNICODETEXT)) return {};
  const OpenClipboardScope clipboard(ClipboardOwner());
  if (!clipboard.Open()) ClipboardBusy();
  const HANDLE data = GetClipboardData(CF_UNICODETEXT);
  return data ? Narrow(WithProgramLineEnds(TextOf(data))) : std::string();
}

void native::SetClipboardText(const std::string& utf8) {
  using namespace win32_platform;
  const std::wstring text = WithWindowsLineEnds(Widen(utf8));
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (memory == nullptr) throw std::bad_alloc();
  if (void* destination = GlobalLock(memory)) {
    std::memcpy(destination, text.c_str(), bytes);
    GlobalUnlock(memory);
  } else {
    GlobalFree(memory);
    throw std::bad_alloc();
  }
  const OpenClipboardScope clipboard(ClipboardOwner());
  if (!clipboard.Open()) {
    GlobalFree(memory);
    ClipboardBusy();
  }
  EmptyClipboard();
  // The clipboard owns the memory once it has taken it.
  if (!SetClipboardData(CF_UNICODETEXT, memory)) {
    GlobalFree(memory);
    throw std::runtime_error("Não foi possível pôr o texto na área de transferência.");
  }
}
