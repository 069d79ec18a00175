#!/usr/bin/env bash
# The shape comparison: the real program's answers (the probe run under Wine
# writes them to <shapes file>), then the kit's mock in a plain browser, both
# held against the kit's table.
#   e2e-shapes.sh <wine-exec> <kit_shapes_run.exe> <shapes file>
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$1" "$2"
node "$here/compare-shapes.js" "$3"
