#!/usr/bin/env bash
# Signs a PE file with osslsigncode under the build's test chain.
#
#   sign_file.sh PKI_DIR SIGNER IN OUT [TIMESTAMP]
#   sign_file.sh --own CERT_CHAIN KEY IN OUT
#
# The second form signs with a deployment's own certificate chain and key
# (PEM) instead of the test chain, without a time-stamp.
#
# OUT may be IN: the signed file is written beside it and moved over, so a
# failed signing never leaves a half-written file. TIMESTAMP adds an RFC 3161
# time-stamp made offline by the chain's own time-stamping authority, and
# carries that authority's certificate among the signature's certificates,
# as countersigned files do.
set -euo pipefail
if [[ "$1" == --own ]]; then
  chain="$2" key="$3" in="$4" out="$5" timestamp="" pki=""
  for file in "$chain" "$key"; do
    [[ -f "$file" ]] || { echo "sign_file.sh: no $file" >&2; exit 1; }
  done
else
  pki="$1" signer="$2" in="$3" out="$4" timestamp="${5:-}"
  chain="$pki/$signer-chain.pem" key="$pki/$signer.key"
  for file in "$chain" "$key"; do
    [[ -f "$file" ]] || { echo "sign_file.sh: no $file (unknown signer '$signer'?)" >&2; exit 1; }
  done
fi

args=(sign -certs "$chain" -key "$key" -h sha256)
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
