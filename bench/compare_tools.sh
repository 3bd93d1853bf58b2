#!/usr/bin/env bash
# Converts a corpus of real photos to long side 160 and to long side 1600 at
# quality 70 with kobaru-batch (one job and two), ImageMagick and
# GraphicsMagick, and times djpeg decoding every file once at full size: the
# floor no full-scale pipeline can beat. Prints each time as a ratio to it.
#
#   bench/compare_tools.sh [PHOTO_FOLDER]   (default: build/bench-photos)
set -euo pipefail
source "$(dirname "$0")/../scripts/lib.sh"

photos=${1:-$KOBARU_BUILD/bench-photos}
batch=$KOBARU_BUILD/bin/kobaru-batch
rounds=${ROUNDS:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mapfile -t files < <(find "$photos" -maxdepth 1 -type f -iname '*.jpg' | sort)
[ ${#files[@]} -gt 0 ] || { echo "no photos in $photos" >&2; exit 1; }

# best_of COMMAND...: the shortest wall time of $rounds runs, in seconds.
best_of() {
    local best=
    for _ in $(seq "$rounds"); do
        rm -rf "$work/out" && mkdir -p "$work/out"
        local start end
        start=$(date +%s.%N)
        "$@" >/dev/null 2>&1
        end=$(date +%s.%N)
        best=$(echo "$start $end ${best:-1e9}" | awk '{t = $2 - $1; print (t < $3 ? t : $3)}')
    done
    echo "$best"
}

floor_run() { for f in "${files[@]}"; do djpeg -outfile /dev/null "$f"; done; }
magick_run() { for f in "${files[@]}"; do convert "$f" -resize "$1x$1" -quality 70 "$work/out/$(basename "$f")"; done; }
gm_run() { for f in "${files[@]}"; do gm convert "$f" -resize "$1x$1" -quality 70 "$work/out/$(basename "$f")"; done; }
kobaru_run() { "$batch" --jobs "$2" --size "$1" --quality 70 --overwrite all -o "$work/out" "${files[@]}"; }

pixels=$(for f in "${files[@]}"; do identify -format '%w %h\n' "$f"; done | awk '{s += $1 * $2} END {printf "%.1f", s / 1e6}')
echo "corpus: ${#files[@]} photos, ${pixels} megapixels; best of $rounds runs"
floor=$(best_of floor_run)
printf '%-28s %8.2f s   1.00x\n' "djpeg (decode floor)" "$floor"
for size in 160 1600; do
    echo "-- long side $size, quality 70"
    for tool in "kobaru-batch --jobs 1:kobaru_run $size 1" "kobaru-batch --jobs 2:kobaru_run $size 2" \
                "ImageMagick convert:magick_run $size" "GraphicsMagick gm convert:gm_run $size"; do
        name=${tool%%:*}
        t=$(best_of ${tool#*:})
        printf '%-28s %8.2f s  %5.2fx\n' "$name" "$t" "$(echo "$t $floor" | awk '{print $1 / $2}')"
    done
done
