// Esc stops a run: at the end of the generation being computed, whatever has the focus, with
// the display showing exactly that generation; and it does nothing when no run draws.

#include <stdexcept>

#include "screen.h"
#include "window_fixture.h"

namespace tessivo::testing {
namespace {

// A run that cannot end by itself, so that a test's verdict never hangs on the machine's speed.
constexpr std::int32_t kEndless = 2147483647;

class StopRunTest : public WindowTest {
 protected:
  // Starts a run of `generations` and presses `key` on `focus` at yield `pressAt`. Should the
  // run go on long after that, the test fails and the run is ended by an error.
  void RunAndPressAt(int pressAt, TControl* focus, TKey key = vkEscape, TShiftState shift = 0,
                     const char* generations = "2147483647") {
    AtEveryYield press([&](int yield) {
      if (yield == pressAt) {
        if (focus != nullptr) focus->SetFocus();
        driver->PressKey(key, shift);
      }
      if (yield > pressAt + 100) throw std::runtime_error("the run did not stop");
    });
    Run(generations);
  }

  // The generation a stop asked for at a yield leaves: the seed's yield comes before the first
  // generation, then seven a generation.
  static int GenerationStoppedAt(int yield) { return yield == 1 ? 0 : (yield - 2) / 7 + 1; }
};

TEST_F(StopRunTest, EscStopsTheRunAfterTheGenerationBeingComputed) {
  struct Case {
    int yield;
    // What has the focus when Esc is pressed; null: whatever the run left it on (nothing, on
    // Windows, once the button that had it is disabled).
    TControl* focus;
  };
  const Case cases[] = {{1, form->Edit1},  {2, form->Edit1},    {3, nullptr},     {8, form->Edit2},
                        {9, form->Image2}, {20, form->Button1}, {37, form->Edit1}};
  ClickPatterns({1, 2, 4, 16, 32, 64, 128, 256, 23, 77, 300});
  for (const Case& c : cases) {
    const int generation = GenerationStoppedAt(c.yield);
    SCOPED_TRACE(::testing::Message() << "Esc at yield " << c.yield);
    RunAndPressAt(c.yield, c.focus);
    EXPECT_TRUE(errors.empty()) << errors.front();
    errors.clear();
    EXPECT_EQ(form->StatusBar1->SimpleText(),
              "Interrompido na geração " + std::to_string(generation) + " de 2147483647");
    EXPECT_EQ(BlackPixels(*form->Image1), LiveCellsAfter(form->Rule(), generation));
    EXPECT_TRUE(form->BitBtn1->Enabled());
    EXPECT_EQ(Screen->Cursor(), crDefault);
    // The focus goes back where it was when the run began: on the button, which was clicked.
    EXPECT_EQ(driver->FocusedControl(*form), form->BitBtn1);
  }
}

TEST_F(StopRunTest, EscWithCtrlOrAltLetsTheRunGoOn) {
  ClickPatterns({1, 2, 16, 32, 130, 257, 300, 511});
  for (const TShiftState shift : {ssCtrl, ssAlt}) {
    RunAndPressAt(3, form->Edit1, vkEscape, shift, "4");
    EXPECT_EQ(form->StatusBar1->SimpleText(), "Pronto");
    EXPECT_EQ(BlackPixels(*form->Image1), LiveCellsAfter(form->Rule(), 4));
  }
  // Shift+Esc is still Esc.
  RunAndPressAt(3, form->Edit1, vkEscape, ssShift);
  EXPECT_EQ(form->StatusBar1->SimpleText(), "Interrompido na geração 1 de 2147483647");
}

TEST_F(StopRunTest, EscDuringTheLastGenerationEndsTheRunAsUsual) {
  ClickPatterns({0});
  RunAndPressAt(8 + 7 * 2, form->Edit1, vkEscape, 0, "3");
  EXPECT_EQ(form->StatusBar1->SimpleText(), "Pronto");
  EXPECT_EQ(BlackPixels(*form->Image1), LiveCellsAfter(form->Rule(), 3));
}

TEST_F(StopRunTest, EscWithNoRunDoesNothing) {
  const std::string credit = form->StatusBar1->SimpleText();
  ClickPatterns({16});
  for (TControl* focus :
       {static_cast<TControl*>(form->Edit1), static_cast<TControl*>(form->BitBtn1),
        static_cast<TControl*>(form->Image2)}) {
    focus->SetFocus();
    driver->PressKey(vkEscape, 0);
    EXPECT_EQ(form->StatusBar1->SimpleText(), credit);
    EXPECT_EQ(form->Rule().NextState(16), 1);
    EXPECT_EQ(driver->FocusedControl(*form), focus);
  }
  // Nor is a later run stopped by it.
  Run("2");
  EXPECT_EQ(form->StatusBar1->SimpleText(), "Pronto");
  EXPECT_EQ(BlackPixels(*form->Image1), (Cells{{330, 179}}));
}

// A close asked for during a run waits for the run; Esc ends the run, and the window closes.
TEST_F(StopRunTest, AfterEscAPendingCloseHappensAtOnce) {
  bool visibleAfterClose = false;
  {
    AtEveryYield closeThenStop([&](int yield) {
      if (yield == 3) {
        driver->Close(*form);
        visibleAfterClose = form->Visible();
      } else if (yield == 12) {
        form->Edit1->SetFocus();
        driver->PressKey(vkEscape, 0);
      } else if (yield > 112) {
        throw std::runtime_error("the run did not stop");
      }
    });
    Run("2147483647");
  }
  EXPECT_TRUE(errors.empty());
  EXPECT_TRUE(visibleAfterClose);
  EXPECT_EQ(form->StatusBar1->SimpleText(), "Interrompido na geração 2 de 2147483647");
  EXPECT_TRUE(driver->WaitUntil([&] { return !form->Visible(); }));
}

}  // namespace
}  // namespace tessivo::testing
