#!/usr/bin/env bash
# Orvane.exe is a 32-bit GUI program that needs nothing beside it on Windows:
# it imports only from the system's own libraries, carries no libcurl, and
# carries its icon, version block and manifest.
set -euo pipefail
exe="$1"
fail() { echo "FAIL: $*"; exit 1; }

kind="$(file -b "$exe")"
[[ "$kind" == PE32\ executable\ \(GUI\)\ Intel\ 80386* ]] || fail "file says: $kind"

system_dlls='^(kernel32|user32|gdi32|advapi32|shell32|shlwapi|ole32|oleaut32|version|msvcrt|comctl32|ws2_32|crypt32|gdiplus|psapi|userenv|wtsapi32|ntdll|winmm|bcrypt|rpcrt4)\.dll$'
while read -r dll; do
  lower="$(tr '[:upper:]' '[:lower:]' <<<"$dll")"
  [[ "$lower" =~ $system_dlls || "$lower" == api-ms-win-* ]] || fail "imports $dll"
done < <(i686-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p')

# Transfers go through the suite's network module; the program has no HTTP stack.
if grep -aEq 'libcurl [0-9]+\.[0-9]+' "$exe"; then fail "carries libcurl"; fi

resources="$(i686-w64-mingw32-objdump -s -j .rsrc "$exe" | wc -l)"
[[ "$resources" -gt 10 ]] || fail "no resources"
# grep reads the whole dump: stopping at the first match would leave objdump
# writing into a closed pipe, which pipefail takes for a failure.
i686-w64-mingw32-objdump -s -j .rsrc "$exe" | grep -c 'asInvoker' >/dev/null || fail "no manifest"
echo "ok: $kind"
