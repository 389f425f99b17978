#!/usr/bin/env bash
# Sets up what is missing, builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-dependencies.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build

program=build/app/tessivo2d

# With a screen to show it on, the program simply starts.
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$program"
fi

# No screen here (neither DISPLAY nor WAYLAND_DISPLAY is set): the program runs on a virtual
# X screen, Xvfb, which lasts as long as the program does.
if ! command -v Xvfb >/dev/null; then
  echo "There is no screen here, and Xvfb, which would stand in for one, is not installed." >&2
  exit 1
fi
numberFile=$(mktemp)
xvfbPid="" programPid=""
stopAll() {
  [ -n "$programPid" ] && kill "$programPid" 2>/dev/null
  [ -n "$xvfbPid" ] && kill "$xvfbPid" 2>/dev/null
  wait 2>/dev/null
  rm -f "$numberFile"
  [ -n "${runtimeDir:-}" ] && rm -rf "$runtimeDir"
}
trap stopAll EXIT
trap 'exit 130' INT TERM

# Xvfb picks the first free display number and writes it to the file.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$numberFile" >/dev/null 2>&1 &
xvfbPid=$!
for _ in $(seq 100); do
  grep -q '^[0-9]' "$numberFile" && break
  kill -0 "$xvfbPid" 2>/dev/null || break
  sleep 0.1
done
grep -q '^[0-9]' "$numberFile" || { echo "The virtual X screen (Xvfb) did not start." >&2; exit 1; }
display=":$(head -n1 "$numberFile")"

# Qt wants a private runtime folder, which a root shell often lacks.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  XDG_RUNTIME_DIR=$(mktemp -d)
  export XDG_RUNTIME_DIR
  runtimeDir=$XDG_RUNTIME_DIR
fi
DISPLAY=$display QT_QPA_PLATFORM=xcb "$program" &
programPid=$!
echo
echo "There is no screen here, so the program runs on a virtual X screen (Xvfb): display $display."
echo "To see the window, take a screenshot of that screen:"
echo "    import -display $display -window root shot.png"
if command -v x11vnc >/dev/null; then
  echo "or watch it live through VNC: run  x11vnc -display $display  and connect a VNC viewer to it."
else
  echo "or watch it live through VNC: install x11vnc, run  x11vnc -display $display  and connect a VNC viewer."
fi
echo "To drive it, point xdotool at it, for example:  DISPLAY=$display xdotool search --name Tessivo"
echo "To stop the program and the virtual screen: press Ctrl+C here, or run  kill $$"
echo

status=0
wait "$programPid" || status=$?
programPid=""
exit "$status"
