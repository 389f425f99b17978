// Runs the window tests inside one application object, as the program runs.

#include <gtest/gtest.h>

#include <QByteArray>

#include "application.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Headless unless told otherwise, also when CTest only asks for the list of tests.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  TApplication application(argc, argv);
  Application->Initialize();
  Application->SetTitle("Tessivo 2D");
  return RUN_ALL_TESTS();
}
