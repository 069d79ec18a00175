#!/usr/bin/env bash
# Every include in src/ names its own folder or one below it, in the order
# src/CMakeLists.txt gives. The build refuses an upward include in what it
# compiles; this also covers headers that nothing compiles yet, and says
# which line broke the order.
#
# With the world's folder as well, every quoted include of world/ must be
# the world's own (beside the file, or at world/'s top), a header the build
# generates from cmake/*.h.in, or what world/CMakeLists.txt's
# ORVANE_WORLD_SEES lets the stand-ins see of src/.
set -euo pipefail
src="${1:?usage: check_layers.sh SRC_DIR [WORLD_DIR]}"
world="${2:-}"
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

if [[ -n "$world" ]]; then
  sees=$(sed -n 's/^set(ORVANE_WORLD_SEES \(.*\))$/\1/p' "$world/CMakeLists.txt" | head -1)
  [[ -n "$sees" ]] || { echo "no ORVANE_WORLD_SEES in $world/CMakeLists.txt"; exit 1; }
  generated="$src/../cmake"
  while IFS= read -r hit; do
    file=${hit%%:*}; rest=${hit#*:}; line=${rest%%:*}
    included=$(sed -n 's/^#include "\([^"]*\)".*/\1/p' <<<"${rest#*:}")
    [[ -n "$included" ]] || continue
    [[ -f "$(dirname "$file")/$included" || -f "$world/$included" ]] && continue
    [[ -f "$generated/$included.in" ]] && continue
    allowed=0
    for seen in $sees; do
      if [[ "$included" == "$seen" || "$included" == "$seen"/* ]]; then allowed=1; break; fi
    done
    if (( ! allowed )); then
      echo "${file#"$world"/}:$line: the world includes $included, which it may not see (ORVANE_WORLD_SEES)"
      bad=1
    fi
  done < <(grep -rHn --include='*.h' --include='*.cpp' --include='*.c' '^#include "' "$world" || true)
fi

if (( bad )); then exit 1; fi
echo "layers in order: $order"
[[ -z "$world" ]] || echo "the world sees of src/: $sees"
