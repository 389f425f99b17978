#pragma once

// A fresh window for each test, shown headless, with the error report captured.

#include <gtest/gtest.h>

#include <QTest>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "Unit1.h"
#include "application.h"
#include "rule_table.h"

namespace tessivo::testing {

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form = std::make_unique<TForm1>();
    form->Loaded();
    form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    Application->OnException = [this](const std::exception& error) {
      errors.push_back(ErrorReportText(error.what()));
    };
  }

  void TearDown() override {
    Application->OnException = nullptr;
    form.reset();
  }

  // Pixel (x, y) of a picture as 0xRRGGBB.
  static TColor PixelOf(TImage& image, int x, int y) { return image.Canvas()->Pixel(x, y); }

  void ClickEditor(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(form->Image2, button, Qt::NoModifier, QPoint(x, y));
  }

  void Run(const std::string& generations) {
    form->Edit1->SetText(generations);
    form->BitBtn1->click();
  }

  // Sets exactly the given patterns, clicking the editor like a user.
  void ClickPatterns(std::initializer_list<int> patterns) {
    for (int p : patterns) ClickEditor(5 * (p % 32) + 2, 5 * (p / 32) + 2);
  }

  // Every one of the 512 pattern cells shows its rule entry, with white gaps between cells.
  ::testing::AssertionResult EditorShowsRule() {
    TImage& editor = *form->Image2;
    for (int y = 0; y < 80; ++y) {
      for (int x = 0; x < 160; ++x) {
        const bool gap = x % 5 == 4 || y % 5 == 4;
        const int entry = form->Rule().Entry(x / 5, y / 5);
        const TColor expected = !gap && entry > 0 ? clBlack : clWhite;
        if (PixelOf(editor, x, y) != expected) {
          return ::testing::AssertionFailure()
                 << "editor pixel (" << x << ", " << y << ") for entry " << entry;
        }
      }
    }
    return ::testing::AssertionSuccess();
  }

  std::unique_ptr<TForm1> form;
  std::vector<std::string> errors;
};

}  // namespace tessivo::testing
