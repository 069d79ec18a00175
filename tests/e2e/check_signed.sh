#!/usr/bin/env bash
# Orvane.exe is signed like the suite's modules: osslsigncode verifies its
# signature up to the given root, and orvane-sigcheck (the program's own
# subject check, run under Wine) finds the same signer and takes it for the
# maker.
#
#   check_signed.sh ORVANE_EXE ROOT_CA WINE_EXEC ORVANE_SIGCHECK_EXE
set -uo pipefail
exe="$1" root="$2" wine_exec="$3" sigcheck="$4"
fail() { echo "FAIL: $*"; exit 1; }

verify="$(osslsigncode verify -in "$exe" -CAfile "$root" 2>&1)" || { echo "$verify"; fail "osslsigncode verify fails"; }
# The signer's subject, "/C=CN/O=x/CN=y" -> "y" (its last CN or OU).
subject_line="$(sed -n '/^Signer.s certificate:/,/Serial/s/^\s*Subject *: //p' <<<"$verify" | head -n 1)"
ossl_subject="$(tr '/' '\n' <<<"$subject_line" | sed -n 's/^\(CN\|OU\)=//p' | tail -n 1)"
[[ -n "$ossl_subject" ]] || { echo "$verify"; fail "osslsigncode names no signer"; }

report="$("$wine_exec" "$sigcheck" "Z:$exe" | tr -d '\r')"
status=$?
echo "$report"
[[ $status -eq 0 ]] || fail "orvane-sigcheck exits $status"
grep -qx "result: 0" <<<"$report" || fail "orvane-sigcheck finds no signer"
grep -qxF "subject: $ossl_subject" <<<"$report" || fail "osslsigncode's signer is '$ossl_subject'"
grep -qx "maker: yes" <<<"$report" || fail "not taken for the maker's"
echo "ok: signed by '$ossl_subject'"
