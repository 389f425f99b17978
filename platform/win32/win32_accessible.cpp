// A window's account for Microsoft Active Accessibility: an IAccessible of the program's own
// that names the window as the layer says, shows a picture as a table of cells, and leaves
// the rest to the object Windows makes for the window (CreateStdAccessibleObject).

#include "win32_accessible.h"

#include <oleacc.h>

#include <algorithm>
#include <atomic>
#include <utility>
#include <vector>

#include "win32_window.h"

// The interfaces are named by __uuidof: mingw-w64's oleacc import library also exports
// IID_IAccessible, as an import stub, which would be linked in place of the GUID.

namespace win32_platform {
namespace {

// Sent to itself by a window with events waiting, so that they go out once, after the
// handler that caused them.
UINT EventsWaitingMessage() {
  static const UINT message = RegisterWindowMessageW(L"Tessivo2D.AccessibleEventsWaiting");
  return message;
}

// COM is started on the window's thread the first time assistive technology asks, for the
// object to be handed over, and stays for the life of the program: the thread is the one
// the windows live on.
void StartComOnThisThread() {
  static thread_local const HRESULT started = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  (void)started;
}

// Nothing may be thrown out of a COM method: a failure is reported as one.
template <class Answer>
HRESULT Guarded(Answer answer) noexcept {
  try {
    return answer();
  } catch (...) {
    return E_FAIL;
  }
}

HRESULT ToBstr(const std::string& utf8, BSTR* out) {
  if (out == nullptr) return E_POINTER;
  const std::wstring text = Widen(utf8);
  *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  return *out ? S_OK : E_OUTOFMEMORY;
}

void SetLong(VARIANT* out, LONG value) {
  VariantInit(out);
  out->vt = VT_I4;
  out->lVal = value;
}

}  // namespace

class AccessibleObject final : public IAccessible {
 public:
  // The window's own object is made when first asked for: most windows never are.
  void Connect(HWND hwnd) {
    if (hwnd_ == hwnd) return;
    ReleaseStandard();
    hwnd_ = hwnd;
    CreateStdAccessibleObject(hwnd, OBJID_CLIENT, __uuidof(IAccessible),
                              reinterpret_cast<void**>(&standard_));
  }
  // The window is gone: whoever still holds the object is told it is no longer connected.
  void Disconnect() {
    ReleaseStandard();
    hwnd_ = nullptr;
    SetTable(0, 0, nullptr);
  }
  bool HasOwnAccount() const { return !name_.empty() || !description_.empty() || IsTable(); }

  void SetText(std::string name, std::string description) {
    name_ = std::move(name);
    description_ = std::move(description);
  }
  void SetTable(int columns, int rows, TAccessibleCellSource cells) {
    const bool usable = columns > 0 && rows > 0 && cells;
    columns_ = usable ? columns : 0;
    rows_ = usable ? rows : 0;
    cells_ = usable ? std::move(cells) : nullptr;
    waiting_.assign(static_cast<std::size_t>(columns_ * rows_), false);
    told_.assign(static_cast<std::size_t>(columns_ * rows_), false);
    for (LONG child = 1; child <= columns_ * rows_; ++child) {
      told_[static_cast<std::size_t>(child - 1)] =
          cells_(CellColumn(child), CellRow(child)).Checked;
    }
  }
  void CellChanged(HWND hwnd, int column, int row) {
    const LONG child = ChildAt(column, row);
    if (child == CHILDID_SELF) return;
    waiting_[static_cast<std::size_t>(child - 1)] = true;
    PostEvents(hwnd);
  }
  void SetFocus(HWND hwnd, int column, int row) {
    focusColumn_ = column;
    focusRow_ = row;
    if (GetFocus() == hwnd) FocusArrived(hwnd);
  }
  void FocusArrived(HWND hwnd) {
    if (!IsTable()) return;
    focusWaiting_ = true;
    PostEvents(hwnd);
  }
  // The focused cell first, then every cell whose state changed, each once.
  void SendWaitingEvents(HWND hwnd) {
    eventsPosted_ = false;
    if (focusWaiting_ && IsTable() && GetFocus() == hwnd) {
      const LONG focused = ChildAt(focusColumn_, focusRow_);
      if (focused != CHILDID_SELF) NotifyWinEvent(EVENT_OBJECT_FOCUS, hwnd, OBJID_CLIENT, focused);
    }
    focusWaiting_ = false;
    for (std::size_t i = 0; i < waiting_.size(); ++i) {
      if (!waiting_[i]) continue;
      waiting_[i] = false;
      const LONG child = static_cast<LONG>(i + 1);
      const bool checked = cells_(CellColumn(child), CellRow(child)).Checked;
      if (checked == told_[i]) continue;
      told_[i] = checked;
      NotifyWinEvent(EVENT_OBJECT_STATECHANGE, hwnd, OBJID_CLIENT, child);
    }
  }

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (out == nullptr) return E_POINTER;
    if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) || iid == __uuidof(IAccessible)) {
      *out = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

  // IDispatch: assistive technology calls IAccessible directly.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (count == nullptr) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                   UINT*) override {
    return E_NOTIMPL;
  }

  // IAccessible
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    if (!standard_) return CO_E_OBJNOTCONNECTED;
    return standard_->get_accParent(parent);
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
    if (!standard_) return CO_E_OBJNOTCONNECTED;
    if (!IsTable()) return standard_->get_accChildCount(count);
    if (count == nullptr) return E_POINTER;
    *count = columns_ * rows_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
    if (!standard_) return CO_E_OBJNOTCONNECTED;
    if (!IsTable()) return standard_->get_accChild(child, out);
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    // The cells are simple elements, which this object answers for.
    return IsCell(child) ? S_FALSE : E_INVALIDARG;
  }
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    if (!standard_) return CO_E_OBJNOTCONNECTED;
    if (IsCell(child)) return Guarded([&] { return ToBstr(Cell(child).Name, name); });
    if (IsSelf(child) && !name_.empty()) return Guarded([&] { return ToBstr(name_, name); });
    return standard_->get_accName(child, name);
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    if (!standard_) return CO_E_OBJNOTCONNECTED;
    if (IsCell(child)) return NoText(value, DISP_E_MEMBERNOTFOUND);
    return standard_->get_accValue(child, value);
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
    if (!standard_) return CO_E_OBJNOTCONNECTED;
    if (IsCell(child)) {
      return Guarded([&] { return ToBstr(Cell(child).Description, description); });
    }
    if (IsSelf(child) && !description_.empty()) {
      return Guarded([&] { return ToBstr(description_, description); });
    }
    return standard_->get_accDescription(child, description);
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    if (!standard_) return CO_E_OBJNOTCONNECTED;
    if (role == nullptr) return E_POINTER;
    if (IsCell(child)) {
      SetLong(role, ROLE_SYSTEM_CELL);
      return S_OK;
    }
    if (IsSelf(child) && IsTable()) {
      SetLong(role, ROLE_SYSTEM_TABLE);
      return S_OK;
    }
    return standard_->get_accRole(child, role);
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    if (!standard_) return CO_E_OBJNOTCONNECTED;
    if (!IsCell(child)) return standard_->get_accState(child, state);
    if (state == nullptr) return E_POINTER;
    return Guarded([&] {
      LONG flags = STATE_SYSTEM_FOCUSABLE;
      if (Cell(child).Checked) flags |= STATE_SYSTEM_CHECKED;
      if (child.lVal == ChildAt(focusColumn_, focusRow_) && GetFocus() == hwnd_) {
        flags |= STATE_SYSTEM_FOCUSED;
      }
      if (!IsWindowVisible(hwnd_)) flags |= STATE_SYSTEM_INVISIBLE;
      SetLong(state, flags);
      return S_OK;
    });
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
    if (!standard_) return CO_E_OBJNOTCONNECTED;
    if (IsCell(child)) return NoText(help, S_FALSE);
    return standard_->get_accHelp(child, help);
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
    if (!standard_) return CO_E_OBJNOTCONNECTED;
    if (IsCell(child)) return NoText(file, DISP_E_MEMBERNOTFOUND);
    return standard_->get_accHelpTopic(file, child, topic);
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
    if (!standard_) return CO_E_OBJNOTCONNECTED;
    if (IsCell(child)) return NoText(shortcut, S_FALSE);
    return standard_->get_accKeyboardShortcut(child, shortcut);
  }
  // With the keyboard in the table, the cell under the cursor has the focus.
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focused) override {
    if (!standard_) return CO_E_OBJNOTCONNECTED;
    if (!IsTable()) return standard_->get_accFocus(focused);
    if (focused == nullptr) return E_POINTER;
    VariantInit(focused);
    const LONG child = ChildAt(focusColumn_, focusRow_);
    if (GetFocus() != hwnd_) return S_FALSE;
    SetLong(focused, child);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selected) override {
    if (!standard_) return CO_E_OBJNOTCONNECTED;
    if (!IsTable()) return standard_->get_accSelection(selected);
    if (selected == nullptr) return E_POINTER;
    VariantInit(selected);
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    if (!standard_) return CO_E_OBJNOTCONNECTED;
    if (IsCell(child)) return NoText(action, DISP_E_MEMBERNOTFOUND);
    return standard_->get_accDefaultAction(child, action);
  }
  HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override {
    if (!standard_) return CO_E_OBJNOTCONNECTED;
    if (IsCell(child)) return DISP_E_MEMBERNOTFOUND;
    return standard_->accSelect(flags, child);
  }
  // The cells divide the client area evenly, row by row.
  HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                        VARIANT child) override {
    if (!standard_) return CO_E_OBJNOTCONNECTED;
    if (!IsCell(child)) return standard_->accLocation(left, top, width, height, child);
    if (!left || !top || !width || !height) return E_POINTER;
    const RECT cell = CellRect(child.lVal);
    *left = cell.left;
    *top = cell.top;
    *width = cell.right - cell.left;
    *height = cell.bottom - cell.top;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
    if (!standard_) return CO_E_OBJNOTCONNECTED;
    if (!IsTable() || !(IsCell(start) || IsSelf(start))) {
      return standard_->accNavigate(direction, start, end);
    }
    if (end == nullptr) return E_POINTER;
    VariantInit(end);
    const LONG count = columns_ * rows_;
    LONG to = CHILDID_SELF;
    if (IsSelf(start)) {
      if (direction == NAVDIR_FIRSTCHILD) to = 1;
      if (direction == NAVDIR_LASTCHILD) to = count;
      if (to == CHILDID_SELF) return standard_->accNavigate(direction, start, end);
    } else {
      const LONG at = start.lVal - 1;
      const LONG column = at % columns_;
      switch (direction) {
        case NAVDIR_NEXT:
          to = at + 1 < count ? at + 2 : CHILDID_SELF;
          break;
        case NAVDIR_PREVIOUS:
          to = at > 0 ? at : CHILDID_SELF;
          break;
        case NAVDIR_RIGHT:
          to = column + 1 < columns_ ? at + 2 : CHILDID_SELF;
          break;
        case NAVDIR_LEFT:
          to = column > 0 ? at : CHILDID_SELF;
          break;
        case NAVDIR_DOWN:
          to = at + columns_ < count ? at + columns_ + 1 : CHILDID_SELF;
          break;
        case NAVDIR_UP:
          to = at >= columns_ ? at - columns_ + 1 : CHILDID_SELF;
          break;
        default:
          return E_INVALIDARG;
      }
    }
    if (to == CHILDID_SELF) return S_FALSE;
    SetLong(end, to);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* hit) override {
    if (!standard_) return CO_E_OBJNOTCONNECTED;
    if (!IsTable()) return standard_->accHitTest(x, y, hit);
    if (hit == nullptr) return E_POINTER;
    POINT at{x, y};
    ScreenToClient(hwnd_, &at);
    RECT client{};
    GetClientRect(hwnd_, &client);
    if (!PtInRect(&client, at)) return standard_->accHitTest(x, y, hit);
    const LONG column = at.x * columns_ / std::max<LONG>(client.right, 1);
    const LONG row = at.y * rows_ / std::max<LONG>(client.bottom, 1);
    SetLong(hit, ChildAt(column, row));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    if (!standard_) return CO_E_OBJNOTCONNECTED;
    if (IsCell(child)) return DISP_E_MEMBERNOTFOUND;
    return standard_->accDoDefaultAction(child);
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

 private:
  ~AccessibleObject() { ReleaseStandard(); }

  void ReleaseStandard() {
    if (standard_) standard_->Release();
    standard_ = nullptr;
  }

  void PostEvents(HWND hwnd) {
    if (eventsPosted_ || hwnd == nullptr) return;
    eventsPosted_ = PostMessageW(hwnd, EventsWaitingMessage(), 0, 0) != FALSE;
  }

  bool IsTable() const { return columns_ > 0; }
  static bool IsSelf(const VARIANT& child) {
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
  }
  bool IsCell(const VARIANT& child) const {
    return IsTable() && child.vt == VT_I4 && child.lVal >= 1 && child.lVal <= columns_ * rows_;
  }
  // The child a cell is, or CHILDID_SELF for a place outside the table.
  LONG ChildAt(LONG column, LONG row) const {
    if (column < 0 || column >= columns_ || row < 0 || row >= rows_) return CHILDID_SELF;
    return column + columns_ * row + 1;
  }
  int CellColumn(LONG child) const { return static_cast<int>(child - 1) % columns_; }
  int CellRow(LONG child) const { return static_cast<int>(child - 1) / columns_; }
  TAccessibleCell Cell(const VARIANT& child) const {
    return cells_(CellColumn(child.lVal), CellRow(child.lVal));
  }
  RECT CellRect(LONG child) const {
    RECT client{};
    GetClientRect(hwnd_, &client);
    const LONG column = CellColumn(child);
    const LONG row = CellRow(child);
    RECT cell{column * client.right / columns_, row * client.bottom / rows_,
              (column + 1) * client.right / columns_, (row + 1) * client.bottom / rows_};
    MapWindowPoints(hwnd_, HWND_DESKTOP, reinterpret_cast<POINT*>(&cell), 2);
    return cell;
  }
  static HRESULT NoText(BSTR* out, HRESULT answer) {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    return answer;
  }

  std::atomic<ULONG> references_{1};
  HWND hwnd_ = nullptr;
  IAccessible* standard_ = nullptr;
  std::string name_;
  std::string description_;
  int columns_ = 0;
  int rows_ = 0;
  TAccessibleCellSource cells_;
  int focusColumn_ = 0;
  int focusRow_ = 0;
  // The cells whose state changed since the events last went out, the state each was last
  // known in (a cell repainted as it was is not told of again), and whether the focused cell
  // is yet to be told of.
  std::vector<bool> waiting_;
  std::vector<bool> told_;
  bool focusWaiting_ = false;
  bool eventsPosted_ = false;
};

AccessibleClient::AccessibleClient() : object_(new AccessibleObject) {}

AccessibleClient::~AccessibleClient() {
  object_->Disconnect();
  object_->Release();
}

void AccessibleClient::SetText(const std::string& name, const std::string& description) {
  object_->SetText(name, description);
}

void AccessibleClient::NameChanged(HWND hwnd) {
  if (hwnd != nullptr) NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, hwnd, OBJID_CLIENT, CHILDID_SELF);
}

void AccessibleClient::SetTable(int columns, int rows, TAccessibleCellSource cells) {
  object_->SetTable(columns, rows, std::move(cells));
}

void AccessibleClient::CellChanged(HWND hwnd, int column, int row) {
  object_->CellChanged(hwnd, column, row);
}

void AccessibleClient::SetFocus(HWND hwnd, int column, int row) {
  object_->SetFocus(hwnd, column, row);
}

bool AccessibleClient::HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                     LRESULT& result) {
  if (message == WM_GETOBJECT) {
    // Only the client area, and only where the program has more to say than Windows.
    if (static_cast<LONG>(lParam) != OBJID_CLIENT || !object_->HasOwnAccount()) return false;
    StartComOnThisThread();
    object_->Connect(hwnd);
    result = LresultFromObject(__uuidof(IAccessible), wParam, static_cast<IAccessible*>(object_));
    return true;
  }
  if (message == EventsWaitingMessage()) {
    object_->SendWaitingEvents(hwnd);
    result = 0;
    return true;
  }
  if (message == WM_SETFOCUS) object_->FocusArrived(hwnd);
  if (message == WM_NCDESTROY) object_->Disconnect();
  return false;
}

}  // namespace win32_platform
