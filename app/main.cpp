// Tessivo 2D: start the application, create the window, and run until it is closed.

#include "Unit1.h"
#include "application.h"

int main(int argc, char* argv[]) {
  TApplication application(argc, argv);
  Application->Initialize();
  Application->SetTitle("Tessivo 2D");
  Application->CreateForm(Form1);
  return Application->Run();
}
