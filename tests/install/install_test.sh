#!/usr/bin/env bash
# install_test.sh BUILD_DIR SOURCE_DIR VERSION
set -euo pipefail
build=$1 src=$2 version=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
libdir=$(find "$prefix" -name 'libvandrel.so.*.*.*' -printf '%h\n' | head -n1)
[[ -n "$libdir" ]] || fail "libvandrel.so was not installed"
[[ -f "$prefix/include/vandrel/vandrel.h" ]] || fail "the public header was not installed"
[[ -x "$prefix/bin/vandrel" ]] || fail "the host program was not installed"
soname=$(objdump -p "$libdir"/libvandrel.so.*.*.* | awk '/SONAME/ {print $2}')
[[ "$soname" == "libvandrel.so.${version%%.*}" ]] || fail "soname is '$soname'"

# Both the host program and the library say the project's version.
[[ "$("$prefix/bin/vandrel" --version)" == "vandrel $version" ]] || fail "vandrel --version"
export PKG_CONFIG_PATH="$libdir/pkgconfig"
[[ "$(pkg-config --modversion vandrel)" == "$version" ]] || fail "pkg-config version"

# A small shop made by the installed host program, from another folder.
cd "$work"
"$prefix/bin/vandrel" demo-db shop.db --receipts 200 --seed 3 --host-dir host --force >/dev/null
"$prefix/bin/vandrel" items --db sqlite:shop.db --host-dir host --definition ARTIKLAR \
  --out expected-items.txt >/dev/null

check_host() {  # check_host PROGRAM OUTDIR
  mkdir -p "$2"
  LD_LIBRARY_PATH="$libdir" "$1" sqlite:shop.db host "$2" > "$2.log" 2>&1 ||
    fail "$1 exited $?: $(cat "$2.log")"
  grep -q "^libvandrel $version\$" "$2.log" || fail "$1 did not print the library's version"
  cmp -s expected-items.txt "$2/items.txt" || fail "$1 wrote another item file"
  xmllint --noout "$2/saft.xml" || fail "$1 wrote an ill-formed SAF-T file"
  grep -q '<cashregister>' "$2/saft.xml" || fail "$1 wrote a SAF-T file without registers"
}

# 1. pkg-config, the way the README shows.
cc -Wall -Werror "$src/examples/host.c" $(pkg-config --cflags --libs vandrel) -o host-pc
check_host ./host-pc out-pc

# 2. CMake's find_package.
cmake -S "$src/examples" -B example-build -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build example-build >/dev/null
check_host example-build/host out-cmake

# 3. A failure reaches the host as the library's last error and a non-zero exit.
if LD_LIBRARY_PATH="$libdir" ./host-pc sqlite:missing.db host out-missing > missing.log 2>&1; then
  fail "the host succeeded on a missing database"
fi
grep -q 'failed' missing.log || fail "no error printed: $(cat missing.log)"
