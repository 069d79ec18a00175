#!/usr/bin/env bash
# For every signing fixture, orvane-sigcheck must say what osslsigncode and
# openssl say of the same file: the signer certificate's subject and issuer
# names (their last CN or OU, the name the program compares) and its SHA-1
# thumbprint; and it must accept exactly the subjects that equal one of the
# maker's names. Where osslsigncode finds no signature, neither may the tool.
#
#   sigcheck_agreement.sh ORVANE_SIGCHECK FIXTURE_FOLDER PKI_FOLDER
set -uo pipefail
export LC_ALL=C
tool="$1" fixtures="$2" pki="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

makers=("Vantor Corvu Technology Co., Ltd." "Corvel Vel Software (Vantor) Company Limited")
failures=0 signed=0 unsigned=0
fail() { echo "FAIL $name: $*"; failures=$((failures + 1)); }

# "/C=CN/O=x/CN=y/OU=z" (osslsigncode's form) -> "z". A BMPString comes out
# as \x00-escaped UTF-16BE; ours are ASCII, so dropping the \x00 gives the text.
last_name_of_slashes() {
  sed 's/\\x00//g' <<<"$1" | tr '/' '\n' | sed -n 's/^\(CN\|OU\)=//p' | tail -n 1
}
# "Subject: ..." and the like in the signer's part of osslsigncode's report.
field() { sed -n "s/^\s*$1 *: //p" <<<"$signer_block" | head -n 1; }
# openssl's one-attribute-per-line form -> the last CN or OU value.
last_name_of_lines() { sed -n 's/^ *\(CN\|OU\)=//p' | tail -n 1; }
is_maker() {
  local subject="${1,,}" name
  for name in "${makers[@]}"; do [[ "$subject" == "${name,,}" ]] && return 0; done
  return 1
}

shopt -s nullglob
files=("$fixtures"/*.dll)
[[ ${#files[@]} -gt 0 ]] || { echo "FAIL: no fixtures in $fixtures"; exit 1; }

for file in "${files[@]}"; do
  name="$(basename "$file")"
  report="$("$tool" "$file")"
  status=$?
  mapfile -t lines <<<"$report"
  keys="$(printf '%s\n' "${lines[@]}" | cut -d: -f1 | tr '\n' ' ')"
  if [[ "$keys" != "result subject thumbprint issuer maker " ]]; then
    fail "lines are: $keys"
    continue
  fi
  result="${lines[0]#result: }" subject="${lines[1]#subject: }"
  thumbprint="${lines[2]#thumbprint: }" issuer="${lines[3]#issuer: }" maker="${lines[4]#maker: }"
  [[ ( "$maker" == yes && $status -eq 0 ) || ( "$maker" == no && $status -eq 1 ) ]] ||
    fail "maker: $maker with exit status $status"

  rm -f "$work/sig.der"  # osslsigncode will not write over a file
  if ! osslsigncode extract-signature -in "$file" -out "$work/sig.der" >/dev/null 2>&1; then
    unsigned=$((unsigned + 1))
    [[ "$result" != 0 && -z "$subject$thumbprint$issuer" && "$maker" == no ]] ||
      fail "osslsigncode finds no signature, the tool says result $result, subject '$subject'"
    continue
  fi
  signed=$((signed + 1))

  verify="$(osslsigncode verify -in "$file" -CAfile "$pki/root.crt" \
            -TSA-CAfile "$pki/root.crt" 2>&1)" || fail "osslsigncode verify fails"
  signer_block="$(sed -n '/^Signer.s certificate:/,/Serial/p' <<<"$verify")"
  ossl_subject="$(last_name_of_slashes "$(field Subject)")"
  ossl_issuer="$(last_name_of_slashes "$(field Issuer)")"
  serial="$(field Serial)"

  # The signer's certificate among all those openssl prints, by serial number.
  openssl pkcs7 -inform DER -in "$work/sig.der" -print_certs -out "$work/certs.pem"
  rm -f "$work"/cert-*.pem
  awk -v dir="$work" '/BEGIN CERTIFICATE/ { n++ } n { print > (dir "/cert-" n ".pem") }' \
    "$work/certs.pem"
  signer_cert=
  for cert in "$work"/cert-*.pem; do
    [[ "$(openssl x509 -in "$cert" -noout -serial)" == "serial=$serial" ]] && signer_cert="$cert"
  done
  if [[ -z "$signer_cert" ]]; then
    fail "openssl prints no certificate with serial $serial"
    continue
  fi
  names=(-nameopt sep_multiline,utf8,sname,-esc_msb)
  ssl_subject="$(openssl x509 -in "$signer_cert" -noout -subject "${names[@]}" | last_name_of_lines)"
  ssl_issuer="$(openssl x509 -in "$signer_cert" -noout -issuer "${names[@]}" | last_name_of_lines)"
  ssl_thumbprint="$(openssl x509 -in "$signer_cert" -noout -fingerprint -sha1 |
                    sed 's/.*=//; s/://g' | tr 'A-F' 'a-f')"

  [[ "$result" == 0 ]] || fail "result $result for a file osslsigncode verifies"
  [[ "$subject" == "$ssl_subject" && "$subject" == "$ossl_subject" ]] ||
    fail "subject '$subject', openssl '$ssl_subject', osslsigncode '$ossl_subject'"
  [[ "$issuer" == "$ssl_issuer" && "$issuer" == "$ossl_issuer" ]] ||
    fail "issuer '$issuer', openssl '$ssl_issuer', osslsigncode '$ossl_issuer'"
  [[ "$thumbprint" == "$ssl_thumbprint" ]] ||
    fail "thumbprint $thumbprint, openssl $ssl_thumbprint"
  expected=no
  is_maker "$ssl_subject" && expected=yes
  [[ "$maker" == "$expected" ]] || fail "maker: $maker for subject '$ssl_subject'"
  echo "ok $name: '$subject' / $issuer / $thumbprint / maker: $maker"
done

echo "$signed signed and $unsigned unsigned or damaged fixtures, $failures failures"
# Both kinds must be there, or the comparison proved nothing.
[[ $signed -gt 0 && $unsigned -gt 0 && $failures -eq 0 ]]
