#include "window_placement.h"

#include <algorithm>

#include "form.h"

namespace {

// Moves `start`, a window's left or top edge along one direction of the screen, so that
// `length` fits between `low` and `high`, or at least starts at `low`.
int Fit(int start, int length, int low, int high) {
  return std::max(std::min(start, high - length), low);
}

}  // namespace

TRect PlaceBeside(const TRect& owner, TPoint size, const TRect& workArea) {
  const int width = std::max(size.X, 0);
  const int height = std::max(size.Y, 0);
  int left = 0;
  if (owner.Right + width <= workArea.Right) {
    left = owner.Right;
  } else if (owner.Left - width >= workArea.Left) {
    left = owner.Left - width;
  } else {
    left = workArea.Right - width;
  }
  left = Fit(left, width, workArea.Left, workArea.Right);
  const int top = Fit(owner.Top, height, workArea.Top, workArea.Bottom);
  return Bounds(left, top, width, height);
}

bool ShowBesideOwner(TForm& form) {
  if (form.Visible()) {
    form.SetFocus();
    return false;
  }
  // Placed before it shows, so that it does not jump; and again once shown, when the platform
  // may only now know the size of its frame.
  MoveBesideOwner(form);
  form.Show();
  MoveBesideOwner(form);
  form.SetFocus();
  return true;
}

void MoveBesideOwner(TForm& form) {
  if (form.Owner() == nullptr) return;
  const TRect frame = WindowFrame(form);
  const TRect client = form.BoundsRect();
  const TRect placed = PlaceBeside(WindowFrame(*form.Owner()), {frame.Width(), frame.Height()},
                                   WorkAreaOf(*form.Owner()));
  // The client area keeps its place inside the frame.
  form.SetBounds(Bounds(placed.Left + client.Left - frame.Left, placed.Top + client.Top - frame.Top,
                        client.Width(), client.Height()));
}
