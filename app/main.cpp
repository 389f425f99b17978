// Tessivo 2D: start the application, create the window, and run until it is closed.

#include "Unit1.h"
#include "application.h"

int main(int argc, char* argv[]) {
  TApplication application(argc, argv);
  Application->Initialize();
  Application->SetTitle("Tessivo 2D");
  Application->CreateForm(Form1);
  // A file named on the command line (or passed by the desktop) gives the rule to start with.
  if (ParamCount() >= 1) Form1->OpenWhenShown(ParamStr(1));
  return Application->Run();
}
