#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Peak memory (maximum resident set size) of kobaru-batch converting one
# large flat photo as it is, turned by the user (--rotate right90) and turned
# by its EXIF orientation 6: a turned photo should cost about what an
# unturned one does, the source never being held whole.
#
#   bench/turned_memory.sh [SIDE] [--against OLD_KOBARU_BATCH]
#
# SIDE (default 20000) is the photo's width and height; the photo is made by
# cjpeg from a flat grey picture, tagged by exiftool.
set -euo pipefail
source "$(dirname "$0")/../scripts/lib.sh"

side=20000
against=
while [ $# -gt 0 ]; do
    case $1 in
        --against) against=$(realpath "$2"); shift ;;
        *) side=$1 ;;
    esac
    shift
done
batch=$KOBARU_BUILD/bin/kobaru-batch
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

{ printf 'P6\n%d %d\n255\n' "$side" "$side"; head -c $((side * side * 3)) /dev/zero | tr '\0' '\200'; } |
    cjpeg -quality 90 > "$work/flat.jpg"
cp "$work/flat.jpg" "$work/flat-exif6.jpg"
exiftool -q -overwrite_original -Orientation#=6 "$work/flat-exif6.jpg"

# peak TOOL FILE ARGS...: the maximum resident set size of one conversion, in MB.
peak() {
    local tool=$1 file=$2
    shift 2
    rm -rf "$work/out" && mkdir -p "$work/out"
    /usr/bin/time -o "$work/rss" -f '%M' "$tool" --size 1600 --overwrite all -o "$work/out" \
        "$@" "$file" >/dev/null 2>&1
    awk '{v = $1} END {printf "%.1f", v / 1024}' "$work/rss"
}

echo "-- peak memory of one ${side}x${side} flat photo to long side 1600"
for tool in "$batch" ${against:+"$against"}; do
    [ "$tool" = "$batch" ] && name="kobaru-batch" || name="--against build"
    printf '%-18s as stored %8s MB   --rotate right90 %8s MB   EXIF orientation 6 %8s MB\n' \
        "$name" "$(peak "$tool" "$work/flat.jpg")" \
        "$(peak "$tool" "$work/flat.jpg" --rotate right90)" "$(peak "$tool" "$work/flat-exif6.jpg")"
done
