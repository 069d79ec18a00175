#!/usr/bin/env bash
# Every include in src/ names its own folder or one below it, in the order
# src/CMakeLists.txt gives. The build refuses an upward include in what it
# compiles; this also covers headers that nothing compiles yet, and says
# which line broke the order.
set -euo pipefail
src="${1:?usage: check_layers.sh SRC_DIR}"
order=$(sed -n 's/^set(ORVANE_LAYERS \(.*\))$/\1/p' "$src/CMakeLists.txt" | head -1)
[[ -n "$order" ]] || { echo "no layer order in $src/CMakeLists.txt"; exit 1; }
declare -A rank
i=0
for layer in $order; do rank[$layer]=$i; i=$((i + 1)); done

bad=0
for dir in "$src"/*/; do
  folder=$(basename "$dir")
  [[ -n "${rank[$folder]+x}" ]] || continue
  while IFS= read -r hit; do
    file=${hit%%:*}; rest=${hit#*:}; line=${rest%%:*}
    target=$(sed -n 's/.*#include "\([a-z_]*\)\/.*/\1/p' <<<"$rest")
    [[ -n "${rank[$target]+x}" ]] || continue
    if (( ${rank[$target]} > ${rank[$folder]} )); then
      echo "${file#"$src"/}:$line: $folder includes $target, a layer above it"
      bad=1
    fi
  done < <(grep -Hn '^#include "[a-z_]*/' "$dir"* 2>/dev/null || true)
done
if (( bad )); then exit 1; fi
echo "layers in order: $order"
