#!/usr/bin/env bash
# The Windows program needs nothing beside it: every DLL it imports is one of Windows' own,
# which every 64-bit Windows 10 has (the C++ runtime, libgcc and winpthreads are linked in;
# a DLL of mingw-w64's, such as libstdc++-6.dll, would keep it from starting anywhere else).
# WIC's windowscodecs.dll is not imported: COM loads it when the program asks for it.
#
#   check_program_imports.sh OBJDUMP PROGRAM.exe
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 OBJDUMP PROGRAM.exe" >&2; exit 2; }
objdump=$1 program=$2

readonly SYSTEM_DLLS="kernel32.dll user32.dll gdi32.dll comctl32.dll comdlg32.dll shell32.dll ole32.dll oleaut32.dll oleacc.dll msvcrt.dll"

imports=$("$objdump" -p "$program" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u)
[ -n "$imports" ] || { echo "FAIL: no imports read from $program" >&2; exit 1; }
status=0
for dll in $imports; do
  if [[ " $SYSTEM_DLLS " != *" $dll "* ]]; then
    echo "FAIL: $program imports $dll, which is not one of Windows' own DLLs" >&2
    status=1
  fi
done
[ $status -ne 0 ] || echo "$program imports only Windows' own DLLs: $(echo $imports)"
exit $status
