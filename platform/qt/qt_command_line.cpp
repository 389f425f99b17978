// The program's command line on Qt: its arguments as the system's paths.

#include <QCoreApplication>
#include <QStringList>

#include "qt_control.h"

std::vector<std::filesystem::path> native::CommandLine() {
  std::vector<std::filesystem::path> line;
  for (const QString& argument : QCoreApplication::arguments()) {
    line.push_back(qt_platform::PathOf(argument));
  }
  return line;
}
