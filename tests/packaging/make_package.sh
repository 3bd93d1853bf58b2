#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from the build folder into OUT (what
# scripts/package does, without lintian) and unpacks it into OUT/root for
# the package tests, with its Depends field in OUT/depends.
#
#   make_package.sh CPACK CPACK-CONFIG OUT
set -euo pipefail
cpack=$1 config=$2 out=$3
rm -rf -- "$out"
mkdir -p -- "$out"
"$cpack" --config "$config" -B "$out" > "$out/cpack.log" 2>&1 || { cat "$out/cpack.log" >&2; exit 1; }
debs=("$out"/kobaru_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "expected one kobaru_*.deb in $out" >&2; exit 1; }
dpkg-deb -x "${debs[0]}" "$out/root"
dpkg-deb -f "${debs[0]}" Depends > "$out/depends"
