#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Time and peak memory (maximum resident set size) of kobaru-batch refusing
# each file whose header claims a giant picture its bytes cannot hold (the
# named regressions of fuzz/regressions/ written by make_header_only_giants.py),
# and of converting a real file of the same kind at its most compressible (a
# flat grey 16000 x 16000 JPEG by cjpeg, which must still pass). A refusal
# should take well under 5 s and 300 MB; the script says which do not and
# then exits 1.
#
#   bench/header_only_giants.sh [--against OLD_KOBARU_BATCH]
set -euo pipefail
source "$(dirname "$0")/../scripts/lib.sh"

against=
if [ "${1:-}" = --against ]; then
    against=$(realpath "$2")
fi
batch=$KOBARU_BUILD/bin/kobaru-batch
regressions=$KOBARU_ROOT/fuzz/regressions
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

giants=(
    fuzz_jpeg_decode/progressive-header-of-32768x32767-and-no-scan-data-decoded-whole.jpg
    fuzz_jpeg_decode/baseline-header-of-32768x32767-and-no-scan-data-decoded-whole.jpg
    fuzz_bmp_decode/os2-header-of-26000x26000-and-no-rows-decoded-black.bmp
    fuzz_png_decode/interlaced-16-bit-rgba-16384x16384-allocated-before-its-data.png
    fuzz_tiff_decode/tile-of-65536x65536-over-16x16-allocated-whole.tif
    fuzz_gif_decode/frame-of-32768x32767-allocated-before-its-data.gif
    fuzz_heif_decode/grid-tiles-claiming-65535x65535-decoded-black.heic
)
# The files as users have them: the harnesses' two bytes of settings dropped.
for giant in "${giants[@]}"; do
    tail -c +3 "$regressions/$giant" > "$work/$(basename "$giant")"
done
{ printf 'P5\n16000 16000\n255\n'; head -c $((16000 * 16000)) /dev/zero | tr '\0' '\200'; } |
    cjpeg -optimize > "$work/flat-grey-16000.jpg"

# measure TOOL FILE: "seconds MB exit-code" of one conversion.
measure() {
    rm -rf "$work/out" && mkdir -p "$work/out"
    local status=0
    /usr/bin/time -o "$work/time" -f '%e %M' "$1" --overwrite all -o "$work/out" "$2" \
        >/dev/null 2>&1 || status=$?
    # The last line: time puts "Command exited with ..." before it.
    awk -v status="$status" 'END {printf "%s %.1f %s", $1, $2 / 1024, status}' "$work/time"
}

slow=0
for tool in "$batch" ${against:+"$against"}; do
    [ "$tool" = "$batch" ] && echo "-- kobaru-batch" || echo "-- --against build"
    printf '%-72s %8s %10s %5s\n' file seconds "peak MB" exit
    for file in "${giants[@]##*/}" flat-grey-16000.jpg; do
        read -r seconds megabytes status <<<"$(measure "$tool" "$work/$file")"
        printf '%-72s %8s %10s %5s\n' "$file" "$seconds" "$megabytes" "$status"
        if [ "$tool" = "$batch" ] && [ "$file" != flat-grey-16000.jpg ]; then
            if [ "$status" -eq 0 ] || awk -v s="$seconds" -v m="$megabytes" \
                'BEGIN {exit !(s >= 5 || m >= 300)}'; then
                echo "   ^ not refused quickly and at small memory" >&2
                slow=1
            fi
        elif [ "$tool" = "$batch" ] && [ "$status" -ne 0 ]; then
            echo "   ^ a real flat photo was refused" >&2
            slow=1
        fi
    done
done
exit $slow
