#!/usr/bin/env bash
# Makes the Debian package, installs it with apt on this machine, and tries it as a user
# would: `vandrel demo-db` and `vandrel items` from a folder of its own.
# Usage: scripts/package.sh [--no-install]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VANDREL_BUILD_DIR:-$root/build}
"$root/scripts/setup.sh"
(cd "$build" && rm -f vandrel_*.deb && cpack -G DEB >/dev/null)
deb=$(ls "$build"/vandrel_*.deb)
echo "made $deb"
dpkg-deb -f "$deb" Depends
[[ "${1:-}" == "--no-install" ]] && exit 0

sudo_cmd=(); [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "$deb" >/dev/null
echo "installed: $(command -v vandrel) ($(vandrel --version))"

try=$(mktemp -d)
trap 'rm -rf "$try"' EXIT
cd "$try"
vandrel demo-db --receipts 300
vandrel items --definition ARTIKLAR --out items.txt
vandrel saft --from 2024-01-01 --to 2024-12-31 --out saft.xml
echo "the installed vandrel works from $try: $(wc -l < items.txt) item lines, $(wc -c < saft.xml) bytes of SAF-T"
