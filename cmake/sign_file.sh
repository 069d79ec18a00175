#!/usr/bin/env bash
# Signs a PE file with osslsigncode under the build's test chain.
#
#   sign_file.sh PKI_DIR SIGNER IN OUT [TIMESTAMP]
#
# OUT may be IN: the signed file is written beside it and moved over, so a
# failed signing never leaves a half-written file. TIMESTAMP adds an RFC 3161
# time-stamp made offline by the chain's own time-stamping authority, and
# carries that authority's certificate among the signature's certificates,
# as countersigned files do.
set -euo pipefail
pki="$1" signer="$2" in="$3" out="$4" timestamp="${5:-}"

for file in "$pki/$signer-chain.pem" "$pki/$signer.key"; do
  [[ -f "$file" ]] || { echo "sign_file.sh: no $file (unknown signer '$signer'?)" >&2; exit 1; }
done

args=(sign -certs "$pki/$signer-chain.pem" -key "$pki/$signer.key" -h sha256)
if [[ "$timestamp" == TIMESTAMP ]]; then
  args+=(-ac "$pki/tsa.crt" -TSA-certs "$pki/tsa-chain.pem" -TSA-key "$pki/tsa.key"
         -TSA-time "$(date +%s)")
elif [[ -n "$timestamp" ]]; then
  echo "sign_file.sh: unknown option '$timestamp'" >&2
  exit 1
fi

tmp="$out.signing.$$"
trap 'rm -f "$tmp"' EXIT
rm -f "$tmp"
if ! log="$(osslsigncode "${args[@]}" -in "$in" -out "$tmp" 2>&1)"; then
  echo "$log" >&2
  exit 1
fi
mv -f "$tmp" "$out"
