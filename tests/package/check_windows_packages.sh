#!/usr/bin/env bash
# The Windows packages as a person gets them, tried under Wine:
#
#   check_windows_packages.sh BUILD_DIR
#
# builds them (`cmake --build BUILD_DIR --target package`, BUILD_DIR being the Windows cross
# build) and checks:
#   - the zip holds exactly tessivo2d-<version>-win64/ with tessivo2d.exe, LICENSE.txt (the
#     licence with Windows' line ends) and LEIA-ME.txt;
#   - the program's version resource and manifest carry the project's version; it imports no
#     DLL but Windows' own; the installer and the uninstaller show the program's icon;
#   - in a throwaway Wine prefix, twice (into the default folder, 64-bit Program Files, and into
#     one chosen with /D=): the silent install (/S) puts the program, its licence, its read-me
#     and the uninstaller in the folder, a Start Menu shortcut to the program, and an entry in
#     Programs and Features with the name, version, publisher and icon; the installed program
#     is the zip's. The first time it is started, and must show its window and close on
#     request. The silent uninstall must then remove every file, shortcut and registry key the
#     install made: the prefix's files and registry are again as before the install.
#
# Wine is run on the screen DISPLAY names (scripts/windows-tests.sh starts one for its
# stage); without one, the script starts its own. The prefix and its Wine server go at the
# end, also on failure; the logs and screenshots of a failure stay in the folder printed.
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 BUILD_DIR" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../e2e_windows/run_window_wine.sh
source "$here/../e2e_windows/run_window_wine.sh"
readonly WINE_RUN="$here/../../cmake/wine-run.sh"

for tool in unzip strings x86_64-w64-mingw32-objdump wine wineserver makensis python3; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-dependencies.sh installs it)"
done

session_begin
PREFIX_HOME=$(mktemp -d)
PREFIX="$PREFIX_HOME/prefix"
export WINEPREFIX=$PREFIX
# No Wine server lingers: once the last program ends the server ends too, and writes the
# registry to the prefix's files, which the checks read. `wineserver -w` waits for that.
export TESSIVO_WINE_LINGER=0
wine_settle() {
  timeout 120 wineserver -w || fail "Wine programs of the prefix were still running after 120 s"
}
# The program first: a Wine process that is just starting may miss `wineserver -k`.
remove_prefix() {
  if [ -n "${APP_PID:-}" ] && kill -0 "$APP_PID" 2>/dev/null; then
    kill "$APP_PID" 2>/dev/null || true
    wait "$APP_PID" 2>/dev/null || true
  fi
  wineserver -k 2>/dev/null || true
  timeout 60 wineserver -w 2>/dev/null || true
  rm -rf "$PREFIX_HOME"
}
# Without set -e here: a failed step must not cut the clean-up short.
trap 'status=$?; set +e; remove_prefix; (exit $status); session_cleanup' EXIT

# ---- the packages ----
note "building the packages"
cmake --build "$build" --target package >"$WORK/package.log" 2>&1 ||
  { cat "$WORK/package.log" >&2; fail "cmake --build $build --target package failed"; }
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
[[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "the package version is '$version', not the project's x.y.z"
zip="$build/tessivo2d-$version-win64.zip"
setup="$build/tessivo2d-$version-win64-setup.exe"
[ -f "$zip" ] || fail "no $zip"
[ -f "$setup" ] || fail "no $setup"

top="tessivo2d-$version-win64"
listing=$(unzip -Z1 "$zip" | LC_ALL=C sort)
expected="$top/LEIA-ME.txt
$top/LICENSE.txt
$top/tessivo2d.exe"
[ "$listing" = "$expected" ] || fail "the zip holds:"$'\n'"$listing"$'\n'"expected:"$'\n'"$expected"
unzip -q "$zip" -d "$WORK/zip"
unzipped="$WORK/zip/$top"
cmp -s "$unzipped/LICENSE.txt" <(sed 's/$/\r/' "$here/../../LICENSE") ||
  fail "LICENSE.txt is not the licence with CRLF line ends"
# The read-me: UTF-8 marked as such (older Notepads read it as ANSI otherwise), CRLF line ends,
# the version on top.
[ "$(head -n1 "$unzipped/LEIA-ME.txt")" = $'\xef\xbb\xbf'"Tessivo 2D $version"$'\r' ] ||
  fail "LEIA-ME.txt does not begin with a UTF-8 mark and 'Tessivo 2D $version' and a CRLF"
awk '!/\r$/ { bad = 1 } END { exit bad }' "$unzipped/LEIA-ME.txt" ||
  fail "LEIA-ME.txt has lines that do not end in CRLF"
program="$unzipped/tessivo2d.exe"
cmp -s "$program" "$build/app/tessivo2d.exe" || fail "the zip's tessivo2d.exe is not the one the build made"
[ "$(strings -el "$program" | grep -A1 -x ProductVersion | tail -n1)" = "$version" ] ||
  fail "the program's version resource does not give ProductVersion $version"
[ "$(strings -el "$program" | grep -A1 -x FileVersion | tail -n1)" = "$version.0" ] ||
  fail "the program's version resource does not give FileVersion $version.0"
grep -aq "name=\"Tessivo2D\" version=\"$version.0\"" "$program" ||
  fail "the program's manifest does not give version $version.0"
# It runs from any folder: every DLL it imports is one of Windows' own, none of the compiler's
# (libstdc++, libgcc, libwinpthread).
windows_dlls='^(kernel32|user32|gdi32|comctl32|comdlg32|shell32|shlwapi|advapi32|ole32|oleaut32|oleacc|uxtheme|dwmapi|windowscodecs|winmm|msvcrt|ucrtbase|api-ms-win-[a-z0-9-]+)\.dll$'
imports=$(x86_64-w64-mingw32-objdump -p "$program" | sed -n 's/^[[:space:]]*DLL Name: //p')
[ -n "$imports" ] || fail "objdump lists no DLL the program imports"
foreign=$(tr 'A-Z' 'a-z' <<<"$imports" | grep -Ev "$windows_dlls" || true)
[ -z "$foreign" ] || fail "the program imports DLLs that are not Windows' own: $(xargs <<<"$foreign")"
note "$(basename "$zip"): exactly the program, LICENSE.txt and LEIA-ME.txt; the program says it is $version"
note "it imports Windows' own DLLs alone: $(xargs <<<"$imports")"

# A Windows program's icon resources are the images of its .ico file, byte for byte.
carries_icon() {
  python3 - "$here/../../ui/tessivo2d.ico" "$1" <<'EOF_PYTHON'
import struct, sys
icon = open(sys.argv[1], "rb").read()
count = struct.unpack_from("<H", icon, 4)[0]
program = open(sys.argv[2], "rb").read()
for entry in range(count):
    size, offset = struct.unpack_from("<II", icon, 6 + 16 * entry + 8)
    if program.find(icon[offset:offset + size]) < 0:
        sys.exit(1)
EOF_PYTHON
}
carries_icon "$setup" || fail "the installer does not show the program's icon (ui/tessivo2d.ico)"

# ---- the installer, in a throwaway Wine prefix ----
screenOfOurOwn=0
if [ -z "${DISPLAY:-}" ]; then
  xsession_start
  screenOfOurOwn=1
fi
note "making a Wine prefix for the installer at $PREFIX"
# The program's window handed to the X window manager, as the end-to-end tests have it; set
# before the first look at the registry, so that it is not taken for the installer's.
"$WINE_RUN" "$PREFIX" reg add 'HKCU\Software\Wine\AppDefaults\tessivo2d.exe\X11 Driver' \
  /v Managed /t REG_SZ /d Y /f >"$WORK/prefix.log" 2>&1 || { cat "$WORK/prefix.log" >&2; fail "could not make the Wine prefix"; }
wine_settle

# The prefix's files outside Windows' own folder and the temporary folders, one a line.
list_files() {
  (cd "$PREFIX/drive_c" && find . -path ./windows -prune -o -print | grep -v -i -e '/temp/' -e '/temp$' | LC_ALL=C sort)
}
# The registry as lines of "file [key] value", without the times Wine keeps with each key,
# and without what Wine itself rewrites whenever a program starts (the display devices) or
# what Windows removes at the next start: the uninstaller's own copy in the temporary folder,
# which NSIS's uninstallers leave to be deleted then.
list_registry() {
  local file
  for file in system user userdef; do
    awk -v file="$file" '
      /^\[/ { key = $0; sub(/\] [0-9]+$/, "]", key); print file " " key; next }
      /^#time=/ || /^$/ { next }
      { print file " " key " " $0 }' "$PREFIX/$file.reg"
  done |
    grep -v -e '^system \[System\\\\CurrentControlSet\\\\Control\\\\Class\\\\' \
      -e '^system \[System\\\\CurrentControlSet\\\\Enum\\\\' \
      -e '"PendingFileRenameOperations"=.*\\\\Temp\\\\~nsu[^\\]*\.tmp\\\\' |
    LC_ALL=C sort
}
# A file must name the Windows path $2 (shortcuts keep it as 8-bit or UTF-16 text).
names_path() {
  { strings -a "$1"; strings -el "$1"; } | grep -iF "$2" >/dev/null
}

# Installs with /S and the arguments $2..., into the Windows folder $1, checks what the install
# made, starts the program when $START is 1, uninstalls, and checks that all of it is gone.
install_and_uninstall() {
  local folder=$1
  shift
  local unixFolder="$PREFIX/drive_c/${folder#C:\\}"
  unixFolder=${unixFolder//\\//}
  local startMenu="$PREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Tessivo 2D"
  local key='system [Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tessivo 2D]'
  local regFolder
  regFolder=$(sed 's/\\/\\\\/g' <<<"$folder")

  list_files >"$WORK/files-before"
  list_registry >"$WORK/registry-before"

  note "installing: $(basename "$setup") /S $*"
  "$WINE_RUN" "$PREFIX" "$setup" /S "$@" >"$WORK/setup.log" 2>&1 ||
    { cat "$WORK/setup.log" >&2; fail "the installer failed"; }
  wine_settle

  local made
  made=$(LC_ALL=C comm -13 "$WORK/files-before" <(list_files))
  local expected
  expected=$(printf '%s\n' "$unixFolder" "$unixFolder/"{LEIA-ME.txt,LICENSE.txt,Uninstall.exe,tessivo2d.exe} \
    "$startMenu" "$startMenu/"{"Tessivo 2D.lnk",Uninstall.lnk} | sed "s|^$PREFIX/drive_c/|./|" | LC_ALL=C sort)
  [ "$made" = "$expected" ] || fail "the install made:"$'\n'"$made"$'\n'"expected:"$'\n'"$expected"
  local file
  for file in tessivo2d.exe LICENSE.txt LEIA-ME.txt; do
    cmp -s "$unixFolder/$file" "$unzipped/$file" || fail "the installed $file is not the zip's"
  done
  carries_icon "$unixFolder/Uninstall.exe" || fail "the uninstaller does not show the program's icon"
  names_path "$startMenu/Tessivo 2D.lnk" "$folder\\tessivo2d.exe" ||
    fail "the Start Menu shortcut does not lead to $folder\\tessivo2d.exe"

  list_registry >"$WORK/registry-installed"
  local entry
  for entry in "\"DisplayName\"=\"Tessivo 2D\"" "\"DisplayVersion\"=\"$version\"" \
    "\"Publisher\"=\"The Tessivo 2D authors\"" "\"DisplayIcon\"=\"$regFolder\\\\tessivo2d.exe\"" \
    "\"UninstallString\"=\"\\\"$regFolder\\\\Uninstall.exe\\\"\""; do
    grep -qxF "$key $entry" "$WORK/registry-installed" ||
      fail "the uninstall entry lacks $entry; it holds:"$'\n'"$(grep -F "$key" "$WORK/registry-installed")"
  done
  note "installed into $folder: the program, LICENSE.txt, LEIA-ME.txt, the uninstaller, the Start Menu shortcut, the uninstall entry"

  if [ "${START:-0}" = 1 ]; then
    app_start_wine "$unixFolder/tessivo2d.exe"
    app_wait_window 60
    check_fresh_window
    close_and_expect_success 30
    wine_settle
  fi

  note "uninstalling: $folder\\Uninstall.exe /S"
  "$WINE_RUN" "$PREFIX" "$folder\\Uninstall.exe" /S >"$WORK/uninstall.log" 2>&1 ||
    { cat "$WORK/uninstall.log" >&2; fail "the uninstaller failed"; }
  # The uninstaller runs from a copy of itself, which this waits for too.
  wine_settle

  local left
  left=$(LC_ALL=C comm -13 "$WORK/files-before" <(list_files))
  [ -z "$left" ] || fail "the uninstall left behind:"$'\n'"$left"
  left=$(LC_ALL=C comm -3 "$WORK/registry-before" <(list_registry))
  [ -z "$left" ] || fail "after the uninstall the registry differs from before the install (<: before, >: after):"$'\n'"$(LC_ALL=C diff "$WORK/registry-before" <(list_registry) | grep '^[<>]')"
  note "uninstalled: every file, shortcut and registry key of the install is gone"
}

START=1 install_and_uninstall 'C:\Program Files\Tessivo 2D'
# /D= takes the rest of the command line as it stands, spaces and all; Wine would put an
# argument with spaces in quotes, which NSIS does not read as /D=. Hence a folder without.
install_and_uninstall 'C:\Tessivo2D' '/D=C:\Tessivo2D'

if ((screenOfOurOwn)); then unset DISPLAY; fi
note "PASS: the Windows packages"
