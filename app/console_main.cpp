// Tessivo 2D without its window, for machines without a display or Qt (a cluster's nodes): the
// command line alone.

#include <iostream>

#include "command_dispatch.h"

int main(int argc, char* argv[]) {
  if (const std::optional<int> code = tessivo::RunCommandLine(argc, argv)) return *code;
  std::cerr << "tessivo2d: esta versão do programa não tem janela; veja tessivo2d --ajuda.\n";
  return 2;
}
