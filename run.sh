#!/usr/bin/env bash
# Sets up what is missing, builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-dependencies.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build

program=build/app/tessivo2d
if [ ! -x "$program" ]; then
  echo "The engine is built, but the window does not exist yet: there is no program to start."
  exit 0
fi
exec "$program"
