#!/usr/bin/env bash
# Installs a configured and built tree into temporary folders and checks what lands where.
#
#   check_install.sh CMAKE BUILD_DIR SOURCE_DIR APP_ID
#
# First with DESTDIR (a file meant for a path outside the prefix lands harmlessly inside
# DESTDIR, where the listing shows it), then with only --prefix, whose install manifest must
# name nothing outside the prefix. Both times the tree must be exactly: the program in bin,
# the desktop entry in share/applications and the AppStream metadata in share/metainfo, both
# named after the program's id, one icon per size in share/icons/hicolor, the man page, and
# the copyright and changelog in share/doc/tessivo2d; the entry must pass desktop-file-validate
# without a word, and name the installed program and icon. (What the Debian package adds to
# these checks is tests/package/check_deb.sh's.)
set -euo pipefail

cmake=$1 build=$2 source=$3 appId=$4

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

work=$(mktemp -d)
# Installing rewrites the build tree's install manifest; a real install's one is kept.
manifest="$build/install_manifest.txt"
[ -e "$manifest" ] && cp -p "$manifest" "$work/saved-manifest"
cleanUp() {
  if [ -e "$work/saved-manifest" ]; then
    mv -f "$work/saved-manifest" "$manifest"
  else
    rm -f "$manifest"
  fi
  rm -rf "$work"
}
trap cleanUp EXIT

expected="bin/tessivo2d
share/applications/$appId.desktop
share/doc/tessivo2d/changelog.gz
share/doc/tessivo2d/copyright
share/icons/hicolor/16x16/apps/tessivo2d.png
share/icons/hicolor/256x256/apps/tessivo2d.png
share/icons/hicolor/32x32/apps/tessivo2d.png
share/man/man1/tessivo2d.1.gz
share/metainfo/$appId.metainfo.xml"

# Every file and link under $1, relative to it, sorted.
listTree() {
  (cd "$1" && find . \( -type f -o -type l \) -printf '%P\n' | LC_ALL=C sort)
}

# The width and height a PNG file declares, as "WxH".
pngSize() {
  local signature
  signature=$(od -An -tx1 -N8 "$1" | tr -d ' \n')
  [ "$signature" = 89504e470d0a1a0a ] || { echo "not a PNG"; return; }
  od -An -tu1 -j16 -N8 "$1" |
    awk '{ printf "%dx%d\n", $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8 }'
}

# Checks the installed tree under the prefix folder $1.
checkPrefix() {
  local prefix=$1 listing size
  listing=$(listTree "$prefix")
  [ "$listing" = "$expected" ] ||
    fail "installed under $prefix:"$'\n'"$listing"$'\n'"expected:"$'\n'"$expected"

  [ -x "$prefix/bin/tessivo2d" ] || fail "bin/tessivo2d is not executable"

  local entry="$prefix/share/applications/$appId.desktop" report
  report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate failed: $report"
  [ -z "$report" ] || fail "desktop-file-validate has something to say: $report"
  cmp -s "$entry" "$source/ui/tessivo2d.desktop" || fail "the installed desktop entry differs"
  local exec icon
  # The command's first word: what follows is the file the desktop passes (%f).
  exec=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
  icon=$(sed -n 's/^Icon=//p' "$entry")
  [ -x "$prefix/bin/$exec" ] || fail "the entry starts '$exec', which is not in bin"

  for size in 16 32 256; do
    local installed="$prefix/share/icons/hicolor/${size}x${size}/apps/$icon.png"
    [ -f "$installed" ] || fail "no icon '$icon' at ${size}x${size}"
    cmp -s "$installed" "$source/ui/tessivo2d-$size.png" ||
      fail "the ${size}x${size} icon is not ui/tessivo2d-$size.png"
    [ "$(pngSize "$installed")" = "${size}x${size}" ] ||
      fail "the icon in ${size}x${size} is $(pngSize "$installed")"
  done
}

# With DESTDIR: everything lands under DESTDIR + prefix, and nothing else under DESTDIR.
prefix=/opt/tessivo-install-test
DESTDIR="$work/destdir" "$cmake" --install "$build" --prefix "$prefix" >"$work/destdir.log" 2>&1 ||
  { cat "$work/destdir.log" >&2; fail "cmake --install with DESTDIR failed"; }
outside=$(listTree "$work/destdir" | awk -v p="${prefix#/}/" 'index($0, p) != 1')
[ -z "$outside" ] || fail "installed outside the prefix, under DESTDIR:"$'\n'"$outside"
checkPrefix "$work/destdir$prefix"

# With only a prefix: the manifest names nothing outside it.
prefix="$work/prefix"
"$cmake" --install "$build" --prefix "$prefix" >"$work/prefix.log" 2>&1 ||
  { cat "$work/prefix.log" >&2; fail "cmake --install --prefix failed"; }
outside=$(awk -v p="$prefix/" 'index($0, p) != 1' "$manifest")
[ -z "$outside" ] || fail "installed outside the prefix:"$'\n'"$outside"
checkPrefix "$prefix"

# The large icon is drawn at its size: smooth edges need more than the 16 colours of the small
# ones, which an enlarged copy of the 32-pixel picture would keep.
colours=$(/usr/bin/convert "$source/ui/tessivo2d-256.png" -format %k info:)
((colours > 16)) ||
  fail "the 256-pixel icon has only $colours colours: the 32-pixel one enlarged, not drawn at 256"

echo "installed tree as expected, with DESTDIR and with a prefix alone; the large icon is drawn at its size"
