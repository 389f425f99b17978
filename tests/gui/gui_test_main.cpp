// Runs the window tests inside one application object, as the program runs.

#include <gtest/gtest.h>

#include "application.h"
#include "test_driver.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  TestDriver::PrepareEnvironment();
  TApplication application(argc, argv);
  Application->Initialize();
  Application->SetTitle("Tessivo 2D");
  return RUN_ALL_TESTS();
}
