#!/usr/bin/env bash
# Builds what is missing and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
cd "${VANDREL_BUILD_DIR:-$root/build}"
# In a sanitizer build: system libraries' own process-long allocations are not our leaks
# (full stacks, since those libraries are built without frame pointers).
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:fast_unwind_on_malloc=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" "$@"
