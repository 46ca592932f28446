#!/bin/sh
# The header check itself, on a small tree: a clean header (third-party names only in comments
# and strings) and an internal one pass, a header that breaks every rule fails with each breach
# named on its line.
# Argument: the fixture folder (an engine/ tree and the expected report).
set -u
here=$(dirname "$0")
fixture="$1"
out=$(sh "$here/engine_public_headers.sh" "$fixture/engine")
rc=$?
[ "$rc" -eq 1 ] || { echo "engine_public_headers_selftest: exit $rc, expected 1"; echo "$out"; exit 1; }
echo "$out" | diff "$fixture/expected.txt" - || { echo "engine_public_headers_selftest: report differs"; exit 1; }
echo "engine_public_headers_selftest: ok"
