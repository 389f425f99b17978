#!/usr/bin/env bash
# Installs, with apt-get and without asking, whatever the build, the tests and the program
# need and this Debian machine does not have yet. Runs as root; does nothing when all is there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  clang libclang-rt-14-dev clang-format
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
  libgtest-dev libbenchmark-dev
  xvfb xauth xdotool x11-utils imagemagick desktop-file-utils twm
  fonts-dejavu-core fonts-liberation2
  valgrind hyperfine time python3
  # The Windows build (mingw-w64, posix threads; GoogleTest from source) and Wine to test it,
  # with the X11 libraries Wine's display driver loads when a window opens.
  g++-mingw-w64-x86-64-posix googletest
  wine wine64 fonts-liberation
  libxrender1 libxrandr2 libxi6 libxcursor1 libxcomposite1 libxinerama1 libxfixes3 libxxf86vm1
)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
    missing+=("$package")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then
    echo "These packages are missing and installing them needs root: ${missing[*]}" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
