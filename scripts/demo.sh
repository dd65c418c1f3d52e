#!/usr/bin/env bash
# The main job on the embedded database: builds what is missing, makes the demo shop and its
# host directory under demo/ when they are missing, and runs the exports on it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
bin="${VANDREL_BUILD_DIR:-$root/build}/bin/vandrel"
"$bin" --version
