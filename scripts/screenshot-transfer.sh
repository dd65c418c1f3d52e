#!/usr/bin/env bash
# The progress window of an upload to the central service under Xvfb, into
# docs/servicebook-transfer.png.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${VANDREL_BUILD_DIR:-$root/build}"
cmake --build "$build" --target transfer_screenshot -j2 >/dev/null
mkdir -p "$root/docs"
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x800x24" \
  "$build/tests/servicebook/transfer_screenshot" "$root/docs/servicebook-transfer.png"
echo "wrote docs/servicebook-transfer.png"
