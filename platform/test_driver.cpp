#include "test_driver.h"

void TestDriver::MouseClick(TControl& control, TMouseButton button, TPoint at) {
  const TShiftState held = button == mbLeft ? ssLeft : button == mbRight ? ssRight : ssMiddle;
  MouseDown(control, button, at, held);
  MouseUp(control, button, at, 0);
}
