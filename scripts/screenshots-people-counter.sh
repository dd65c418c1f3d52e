#!/usr/bin/env bash
# Screenshots of the people-counter window under a virtual X server (Debian's xvfb), on the
# demo shop: docs/people-counter-hourly.png and docs/people-counter-daily.png.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VANDREL_BUILD_DIR:-$root/build}
"$root/scripts/setup.sh"
shop=$(mktemp -d)/shop.db
"$build/bin/vandrel" demo-db "$shop" --receipts 3000 --force >/dev/null
mkdir -p "$root/docs"
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$build/tests/peoplecounter/people_counter_screenshots" "$shop" \
  "$root/docs/people-counter-hourly.png" "$root/docs/people-counter-daily.png"
rm -rf "$(dirname "$shop")"
echo "wrote docs/people-counter-hourly.png and docs/people-counter-daily.png"
