#!/usr/bin/env bash
# Makes the project's test code-signing chain with openssl: one root CA and,
# under it, one signer per name below plus a time-stamping authority. Keys and
# certificates land in OUT (the build tree's pki/ folder) and are never kept
# in the source tree.
#
#   make_test_pki.sh OUT
#
# For every signer S: S.key, S.crt, and S-chain.pem (S.crt then root.crt),
# the form osslsigncode takes. Also root.key and root.crt.
set -euo pipefail
out="$1"
mkdir -p "$out"
cd "$out"
work="$(mktemp -d "$out/.work.XXXXXX")"
trap 'rm -rf "$work"' EXIT

days=7300
maker="Vantor Corvu Technology Co., Ltd."
maker_alt="Corvel Vel Software (Vantor) Company Limited"

# name|subject|kind, where kind picks the extensions (or the string type).
# Signing.cmake lists the same names (ORVANE_PKI_SIGNERS) and documents them.
signers=(
  "maker|/C=CN/O=$maker/CN=$maker|code"
  "maker-alt|/C=CN/O=$maker_alt/CN=$maker_alt|code"
  "other-case|/C=CN/CN=cORVEL vel SOFTWARE (vantor) Company LIMITED|code"
  "trailing-space|/C=CN/CN=$maker_alt |code"
  "contains|/C=CN/CN=$maker Shenzhen Branch|code"
  "ou-after-cn|/C=CN/O=$maker/CN=$maker/OU=Code Signing|code"
  "foreign|/C=US/O=Foreign Publisher Inc./CN=Foreign Publisher Inc.|code"
  "bmp|/C=CN/CN=$maker|bmp"
  "v1|/C=CN/CN=$maker|v1"
  "tsa|/C=CN/O=Orvane Test/CN=Orvane Test Time Stamp Authority|tsa"
)

new_key() { openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out "$1" 2>/dev/null; }
serial() { echo "0x$(openssl rand -hex 12)"; }

cat >"$work/ext.cnf" <<'CNF'
[code]
basicConstraints = critical, CA:FALSE
keyUsage = critical, digitalSignature
extendedKeyUsage = codeSigning
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid
[tsa]
basicConstraints = critical, CA:FALSE
keyUsage = critical, digitalSignature, nonRepudiation
extendedKeyUsage = critical, timeStamping
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid
CNF
printf '[req]\ndistinguished_name = dn\nstring_mask = MASK:0x800\n[dn]\n' >"$work/bmp.cnf"

new_key "$work/root.key"
openssl req -new -x509 -key "$work/root.key" -days "$days" -set_serial "$(serial)" \
  -subj "/C=CN/O=Orvane Test/CN=Orvane Test Root CA" \
  -addext "basicConstraints = critical, CA:TRUE" \
  -addext "keyUsage = critical, keyCertSign, cRLSign" \
  -addext "subjectKeyIdentifier = hash" -out "$work/root.crt"

for entry in "${signers[@]}"; do
  IFS='|' read -r name subject kind <<<"$entry"
  new_key "$work/$name.key"
  request=(openssl req -new -key "$work/$name.key" -subj "$subject" -out "$work/$name.csr")
  [[ "$kind" == bmp ]] && request+=(-config "$work/bmp.cnf")
  "${request[@]}"
  issue=(openssl x509 -req -in "$work/$name.csr" -CA "$work/root.crt" -CAkey "$work/root.key"
         -set_serial "$(serial)" -days "$days" -out "$work/$name.crt")
  case "$kind" in
    code|bmp) issue+=(-extfile "$work/ext.cnf" -extensions code) ;;
    tsa) issue+=(-extfile "$work/ext.cnf" -extensions tsa) ;;
    v1) ;;  # no extensions: a version 1 certificate
  esac
  "${issue[@]}" 2>/dev/null
  cat "$work/$name.crt" "$work/root.crt" >"$work/$name-chain.pem"
done

# Into place only when everything is made, so a failed run leaves no half set.
rm -f "$work"/*.csr "$work"/*.cnf
mv -f "$work"/* "$out"/
