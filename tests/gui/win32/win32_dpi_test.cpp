// The window at the screen's dots per inch: laid out for 96 dpi and scaled by dpi / 96
// (places, sizes, the font), its pictures drawn as squares of whole device pixels, centred on
// the form's colour, with the mouse and assistive technology finding the cells where they are
// drawn. CTest runs these again under Wine set to 144 and 192 dpi; at any dpi, a window told
// it now lies on a monitor of another dpi lays itself out anew.

#include <oleacc.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "win32_dpi.h"
#include "win32_window.h"
#include "window_fixture.h"

namespace tessivo::testing {
namespace {

using win32_platform::HandleOf;
using win32_platform::ToDevice;

// What the screen shows of a window's client area, as 0xRRGGBB pixels.
struct Screenshot {
  int width = 0;
  int height = 0;
  std::vector<TColor> pixels;
  TColor At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

class Win32DpiTest : public WindowTest {
 protected:
  static HWND Window(TControl& control) { return HandleOf(control.Native()); }

  UINT Dpi() { return win32_platform::DpiOf(Window(*form)); }
  // The side of the square a picture pixel is drawn as: the scale rounded down, at least 1.
  int Side() { return std::max(1, static_cast<int>(Dpi() / 96)); }

  static Screenshot Shot(HWND hwnd) {
    RedrawWindow(GetAncestor(hwnd, GA_ROOT), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    RECT client{};
    GetClientRect(hwnd, &client);
    Screenshot shot{client.right, client.bottom, {}};
    BITMAPINFO info{};
    info.bmiHeader = {
        sizeof info.bmiHeader, shot.width, -shot.height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    const HDC screen = GetDC(hwnd);
    const HDC memory = CreateCompatibleDC(screen);
    const HBITMAP copy = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ previous = SelectObject(memory, copy);
    BitBlt(memory, 0, 0, shot.width, shot.height, screen, 0, 0, SRCCOPY);
    GdiFlush();
    const auto* pixels = static_cast<const std::uint32_t*>(bits);
    shot.pixels.assign(pixels, pixels + static_cast<std::size_t>(shot.width) * shot.height);
    for (TColor& pixel : shot.pixels) pixel &= 0xFFFFFFu;
    SelectObject(memory, previous);
    DeleteObject(copy);
    DeleteDC(memory);
    ReleaseDC(hwnd, screen);
    return shot;
  }

  // A control's window in its parent's client area, in device pixels.
  static RECT PlaceOf(TControl& control) {
    RECT rect{};
    GetWindowRect(Window(control), &rect);
    MapWindowPoints(HWND_DESKTOP, GetParent(Window(control)), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
  }

  // Whether the controls stand at their layout's places times dpi / 96, the client area is the
  // layout's size so scaled, and the font's height too.
  ::testing::AssertionResult LaidOutFor(UINT dpi) {
    RECT client{};
    GetClientRect(Window(*form), &client);
    if (client.right != ToDevice(660, dpi) || client.bottom != ToDevice(488, dpi)) {
      return ::testing::AssertionFailure()
             << "client area " << client.right << " x " << client.bottom << " at " << dpi << " dpi";
    }
    for (TControl* control : std::initializer_list<TControl*>{
             form->GroupBox1, form->Image1, form->StatusBar1, form->Image2, form->Bevel1,
             form->Button1, form->BitBtn1, form->Edit1, form->Edit2, form->Shape5, form->Label1}) {
      const RECT place = PlaceOf(*control);
      const TRect expected = ToDevice(control->BoundsRect(), dpi);
      // Labels may grow to the right to fit their text.
      const bool label = control == form->Label1;
      if (place.left != expected.Left || place.top != expected.Top ||
          (!label && (place.right != expected.Right || place.bottom != expected.Bottom))) {
        return ::testing::AssertionFailure()
               << control->Name() << " at " << place.left << ", " << place.top << " to "
               << place.right << ", " << place.bottom << " at " << dpi << " dpi";
      }
    }
    // The layout's own numbers stay: the display is 660 × 358 cells.
    if (form->Image1->BoundsRect() != Bounds(0, 105, 660, 358) ||
        form->Image2->BoundsRect() != Bounds(8, 16, 160, 80)) {
      return ::testing::AssertionFailure() << "the pictures' bounds changed";
    }
    const auto font =
        reinterpret_cast<HFONT>(SendMessageW(Window(*form->Button1), WM_GETFONT, 0, 0));
    LOGFONTW described{};
    if (font == nullptr || GetObjectW(font, sizeof described, &described) == 0 ||
        described.lfHeight != ToDevice(-11, dpi)) {
      return ::testing::AssertionFailure() << "font height " << described.lfHeight;
    }
    return ::testing::AssertionSuccess();
  }

  // Whether the picture shows as squares of `side` × `side` device pixels, each its pixel's
  // colour, centred in the control on the form's colour; `corner` gets the picture's
  // top-left device pixel.
  static ::testing::AssertionResult DrawnAsSharpSquares(TImage& image, int side, POINT& corner) {
    const Screenshot shot = Shot(Window(image));
    const int width = image.Picture()->Width();
    const int height = image.Picture()->Height();
    corner = {(shot.width - width * side) / 2, (shot.height - height * side) / 2};
    if (corner.x < 0 || corner.y < 0) {
      return ::testing::AssertionFailure() << "a control of " << shot.width << " x " << shot.height
                                           << " device pixels is too small";
    }
    const TColor background = GetSysColor(COLOR_BTNFACE);
    const TColor form =
        ((background & 0xFFu) << 16) | (background & 0xFF00u) | ((background >> 16) & 0xFFu);
    for (int y = 0; y < shot.height; ++y) {
      for (int x = 0; x < shot.width; ++x) {
        const int px = x - corner.x;
        const int py = y - corner.y;
        const bool inside = px >= 0 && py >= 0 && px < width * side && py < height * side;
        const TColor expected = inside ? ColourAt(image, px / side, py / side) : form;
        if (shot.At(x, y) != expected) {
          return ::testing::AssertionFailure()
                 << image.Name() << ": device pixel " << x << ", " << y << " shows " << std::hex
                 << shot.At(x, y) << ", not " << expected;
        }
      }
    }
    return ::testing::AssertionSuccess();
  }

  // A left press and release at a device pixel of the control's client area.
  static void PressAt(TControl& control, POINT device) {
    const LPARAM at = MAKELPARAM(device.x, device.y);
    SendMessageW(Window(control), WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(Window(control), WM_LBUTTONUP, 0, at);
  }

  // Tells the window it now lies on a monitor of `dpi`, as Windows does, suggesting its place:
  // the screen's top-left corner, where all of it shows.
  void MoveToMonitorOf(UINT dpi) {
    RECT suggested{};
    GetWindowRect(Window(*form), &suggested);
    OffsetRect(&suggested, -suggested.left, -suggested.top);
    SendMessageW(Window(*form), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                 reinterpret_cast<LPARAM>(&suggested));
    native::ProcessMessages();
  }
};

TEST_F(Win32DpiTest, TheLayoutIsScaledByTheScreensDpiAtAnyDpi) {
  std::printf("screen: %u dpi, cells drawn %d device pixels a side\n", Dpi(), Side());
  EXPECT_TRUE(LaidOutFor(Dpi()));
  EXPECT_EQ(form->ClientWidth(), 660);
  EXPECT_EQ(form->ClientHeight(), 488);
}

TEST_F(Win32DpiTest, PicturesAreDrawnAsSharpSquaresAtAnyDpi) {
  ClickPatterns({1, 2, 16, 32, 130, 257, 300, 511});
  Run("30");
  POINT corner{};
  EXPECT_TRUE(DrawnAsSharpSquares(*form->Image1, Side(), corner));
  EXPECT_TRUE(DrawnAsSharpSquares(*form->Image2, Side(), corner));
}

// A press on any device pixel of a rule cell's black square flips that cell; one on the
// margin around the picture flips none.
TEST_F(Win32DpiTest, APressFlipsTheCellDrawnUnderItAtAnyDpi) {
  ClickPatterns({0});
  POINT corner{};
  ASSERT_TRUE(DrawnAsSharpSquares(*form->Image2, Side(), corner));
  ClickPatterns({0});
  const int side = Side();
  for (const int pattern : {0, 33, 319, 511}) {
    const POINT cell{corner.x + 5 * (pattern % 32) * side, corner.y + 5 * (pattern / 32) * side};
    for (const POINT offset : {POINT{0, 0}, POINT{4 * side - 1, 4 * side - 1}}) {
      const int before = form->Rule().NextState(pattern);
      PressAt(*form->Image2, {cell.x + offset.x, cell.y + offset.y});
      EXPECT_EQ(form->Rule().NextState(pattern), 1 - before)
          << pattern << " at " << offset.x << ", " << offset.y;
    }
  }
  const RuleStates rule = form->Rule().Patterns();
  if (corner.x > 0) PressAt(*form->Image2, {corner.x - 1, corner.y});
  if (corner.y > 0) PressAt(*form->Image2, {corner.x, corner.y - 1});
  EXPECT_EQ(form->Rule().Patterns(), rule);
}

// Assistive technology finds each rule cell where it is drawn, and the cell at a point of it.
TEST_F(Win32DpiTest, TheEditorsCellsLieWhereTheyAreDrawnAtAnyDpi) {
  ClickPatterns({0});
  POINT corner{};
  ASSERT_TRUE(DrawnAsSharpSquares(*form->Image2, Side(), corner));
  IAccessible* editor = nullptr;
  ASSERT_EQ(AccessibleObjectFromWindow(Window(*form->Image2), static_cast<DWORD>(OBJID_CLIENT),
                                       __uuidof(IAccessible), reinterpret_cast<void**>(&editor)),
            S_OK);
  POINT origin = corner;
  ClientToScreen(Window(*form->Image2), &origin);
  const int side = Side();
  for (const int pattern : {0, 1, 31, 32, 65, 511}) {
    SCOPED_TRACE(pattern);
    VARIANT cell;
    VariantInit(&cell);
    cell.vt = VT_I4;
    cell.lVal = pattern + 1;
    LONG left = 0, top = 0, width = 0, height = 0;
    ASSERT_EQ(editor->accLocation(&left, &top, &width, &height, cell), S_OK);
    EXPECT_EQ(left, origin.x + 5 * (pattern % 32) * side);
    EXPECT_EQ(top, origin.y + 5 * (pattern / 32) * side);
    EXPECT_EQ(width, 5 * side);
    EXPECT_EQ(height, 5 * side);
    VARIANT hit;
    VariantInit(&hit);
    ASSERT_EQ(editor->accHitTest(left + width - 1, top + height - 1, &hit), S_OK);
    EXPECT_EQ(hit.vt, VT_I4);
    EXPECT_EQ(hit.lVal, pattern + 1);
  }
  editor->Release();
}

// Moved to a monitor of another dpi and back, the window lays itself out for each: places,
// sizes, font, and the pictures drawn as squares of the new whole scale.
TEST_F(Win32DpiTest, AWindowMovedToAMonitorOfAnotherDpiLaysItselfOutAgain) {
  ClickPatterns({1, 16, 130});
  Run("10");
  // Another of the common dpis, whose window fits the test's screen, and back.
  const UINT first = Dpi();
  for (const UINT dpi : {first == 96 ? 144u : 96u, first}) {
    SCOPED_TRACE(dpi);
    MoveToMonitorOf(dpi);
    EXPECT_EQ(Dpi(), dpi);
    EXPECT_TRUE(LaidOutFor(dpi));
    POINT corner{};
    EXPECT_TRUE(DrawnAsSharpSquares(*form->Image1, Side(), corner));
    EXPECT_TRUE(DrawnAsSharpSquares(*form->Image2, Side(), corner));
  }
}

}  // namespace
}  // namespace tessivo::testing
