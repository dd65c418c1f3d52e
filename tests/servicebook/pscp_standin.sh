#!/bin/sh
# Stand-in for the secure-copy tool: records its arguments (one a line) and the password it
# was given by file, then copies the fixture schedule beside it to the last argument. With a
# file "fail" beside it, it copies nothing and exits 1.
here=$(dirname "$0")
printf '%s\n' "$@" > "$here/args.txt"
pwfile=""
prev=""
for a in "$@"; do
  [ "$prev" = "-pwfile" ] && pwfile="$a"
  prev="$a"
  last="$a"
done
[ -n "$pwfile" ] && cat "$pwfile" > "$here/password.txt"
[ -e "$here/fail" ] && exit 1
cp "$here/fixture.txt" "$last"
