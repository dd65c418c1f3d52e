#!/usr/bin/env bash
# Takes the pictures of the library's windows in docs/: each window is opened through the host
# program on a virtual X server (Xvfb) with a window manager (openbox) for the title bars,
# photographed once it is up, and cancelled. Builds what is missing first.
#
# A new window adds a line to the list at the end:  shoot NAME vandrel-arguments...
# (the command must open the window modally and take --screenshot PNG and --click BUTTON,
# see cli/screenshot.h), or calls its own picture script there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VANDREL_BUILD_DIR:-$root/build}

if [[ -z "${VANDREL_SCREENSHOT_DISPLAY:-}" ]]; then
  "$root/scripts/setup.sh"
  # Again inside a virtual X server of its own, which ends with the script.
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" env VANDREL_SCREENSHOT_DISPLAY=1 "$0" "$@"
fi

openbox >/dev/null 2>&1 &
window_manager=$!
trap 'kill "$window_manager" 2>/dev/null || true' EXIT
# Ready once it has announced itself on the root window (a window shown before would be
# placed and framed late).
for _ in $(seq 50); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
sleep 0.5

mkdir -p "$root/docs"
cd "$root"
# shoot NAME [--click BUTTON] ARGS...: docs/NAME.png of the window `vandrel ARGS...` opens.
shoot() {
  local name=$1
  shift
  QT_QPA_PLATFORM=xcb "$build/bin/vandrel" "$@" --screenshot "docs/$name.png" >/dev/null 2>&1 || true
  if [[ -s "docs/$name.png" ]]; then echo "docs/$name.png"; else echo "no picture of $name" >&2; exit 1; fi
}

shoot dialog-input dialog input --caption "Försäljning" \
  --fields "From date|R|10|2025-06-01;Until date|R|10|2025-06-30"
shoot dialog-input-keyboard dialog input --caption "Kund" --click bu_Tangentbord \
  --fields "Kundnummer|N|8|1042;Namn på kunden|X|30|Anna Berg;Med moms|C|1|J;Från klockan|H|5|09:30"
shoot dialog-text dialog text --caption "Servicebok" --label "Anteckning till servicen" \
  --value "Byt bromsbelägg fram" --max-length 60 --clear-on-cancel
shoot dialog-calendar dialog calendar --date 2025-06-21

# Windows that draw their own pictures from a demo shop, each with a script of its own.
"$root/scripts/screenshots-people-counter.sh"
"$root/scripts/screenshot-servicebook.sh"
