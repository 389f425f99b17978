#include "test_driver.h"

#include <chrono>

void TestDriver::MouseClick(TControl& control, TMouseButton button, TPoint at) {
  const TShiftState held = button == mbLeft ? ssLeft : button == mbRight ? ssRight : ssMiddle;
  MouseDown(control, button, at, held);
  MouseUp(control, button, at, 0);
}

bool TestDriver::WaitUntil(const std::function<bool()>& condition, int timeoutMilliseconds) {
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    Wait(5);
  }
  return true;
}
