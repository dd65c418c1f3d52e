#!/usr/bin/env bash
# The service book window under Xvfb, filled from the test shop, and the first page of its
# printout, into docs/servicebook-window.png and docs/servicebook-printout.png.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${VANDREL_BUILD_DIR:-$root/build}"
cmake --build "$build" --target servicebook_screenshot -j2 >/dev/null
mkdir -p "$root/docs"
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x800x24" \
  "$build/tests/servicebook/servicebook_screenshot" "$root/docs/servicebook-window.png" \
  "$root/docs/servicebook-printout.png"
echo "wrote docs/servicebook-window.png and docs/servicebook-printout.png"
