#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Whole batches on a corpus of real photos, as ratios to the decode floor:
# djpeg decoding every file once at full size, which no pipeline that
# resamples the full picture can do without. Every run of a tool is paired
# with a floor run just before it, and the ratio of each pair is taken; the
# median of PAIRS pairs (default 5) is printed, so a noisy machine moves both
# halves of a pair alike.
#
#   bench/compare_tools.sh [PHOTO_FOLDER] [--others] [--batches-only] [--against OLD_BATCH]
#
# Measured: kobaru-batch with one job and with two, to long side 160 and 1600
# at quality 70, each beside its target; the largest photo alone to 1600
# (every core free), against the floor of that photo and, with --against,
# against another build of kobaru-batch (pairs of the two builds); the window
# (bench/window_bench) converting the same batch, and its longest pause in
# handling events, also while arrowing down a list of the ten largest photos
# with the preview on; peak memory of one job on a 5120x2880 baseline photo.
# --others adds vipsthumbnail, ImageMagick and GraphicsMagick;
# --batches-only leaves out the window and the memory.
set -euo pipefail
source "$(dirname "$0")/../scripts/lib.sh"

photos=$KOBARU_BUILD/bench-photos
others=false
batches_only=false
against=
while [ $# -gt 0 ]; do
    case $1 in
        --others) others=true ;;
        --batches-only) batches_only=true ;;
        --against) against=$(realpath "$2"); shift ;;
        *) photos=$1 ;;
    esac
    shift
done
batch=$KOBARU_BUILD/bin/kobaru-batch
window=$KOBARU_BUILD/bin/window_bench
pairs=${PAIRS:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

photos=$(realpath "$photos")  # the memory run links to its photo from elsewhere
mapfile -t files < <(find "$photos" -maxdepth 1 -type f -iname '*.jpg' | sort)
[ ${#files[@]} -gt 0 ] || { echo "no photos in $photos" >&2; exit 1; }

source "$(dirname "$0")/timing.sh"

floor_run() { for f in "${files[@]}"; do djpeg -outfile /dev/null "$f"; done; }
magick_run() { for f in "${files[@]}"; do convert "$f" -resize "$1x$1" -quality 70 "$work/out/$(basename "$f")"; done; }
vips_run() { for f in "${files[@]}"; do vipsthumbnail "$f" -s "$1x$1" -o "$work/out/%s.jpg[Q=70]"; done; }
gm_run() { for f in "${files[@]}"; do gm convert "$f" -resize "$1x$1" -quality 70 "$work/out/$(basename "$f")"; done; }
kobaru_run() { "$batch" --jobs "$2" --size "$1" --quality 70 --overwrite all -o "$work/out" "${files[@]}"; }

# paired_with YARDSTICK NAME TARGET COMMAND...: PAIRS pairs of a run of the
# YARDSTICK function and a run of COMMAND; prints the median of the tool's
# times and of the ratios, and the target ratio if there is one ("-": none).
paired_with() {
    local yardstick=$1 name=$2 target=$3 ratios=() times=()
    shift 3
    for _ in $(seq "$pairs"); do
        local f t
        f=$(seconds "$yardstick")
        t=$(seconds "$@")
        times+=("$t")
        ratios+=("$(echo "$t $f" | awk '{printf "%.4f", $1 / $2}')")
    done
    local ratio
    ratio=$(printf '%s\n' "${ratios[@]}" | median)
    printf '%-34s %7.2f s  %5.2fx' "$name" "$(printf '%s\n' "${times[@]}" | median)" "$ratio"
    if [ "$target" != - ]; then
        printf '   target <= %.2fx  %s' "$target" \
            "$(echo "$ratio $target" | awk '{print ($1 <= $2) ? "met" : "NOT met"}')"
    fi
    printf '\n'
}
paired() { paired_with floor_run "$@"; }

# The corpus's megapixels, and the photo with the most pixels.
read -r pixels largest < <(python3 - "${files[@]}" <<'PY'
import struct, sys
total, best = 0, (0, "")
for path in sys.argv[1:]:
    data = open(path, 'rb').read()
    i = 2
    while i + 9 < len(data):
        if data[i] != 0xFF:
            i += 1
            continue
        marker = data[i + 1]
        if marker in (0xC0, 0xC1, 0xC2):
            h, w = struct.unpack('>HH', data[i + 5:i + 9])
            total += w * h
            best = max(best, (w * h, path))
            break
        i += 2 + struct.unpack('>H', data[i + 2:i + 4])[0]
print(f"{total / 1e6:.1f} {best[1]}")
PY
)
echo "corpus: ${#files[@]} photos, ${pixels} megapixels; median of $pairs pairs, each with a djpeg floor run"
printf '%-34s %7.2f s  %5.2fx\n' "djpeg (decode floor)" "$(for _ in $(seq "$pairs"); do seconds floor_run; echo; done | median)" 1
declare -A targets=([160/1]=0.85 [160/2]=0.55 [1600/1]=1.05 [1600/2]=0.65)
for size in 160 1600; do
    echo "-- long side $size, quality 70"
    paired "kobaru-batch --jobs 1" "${targets[$size/1]}" kobaru_run "$size" 1
    paired "kobaru-batch --jobs 2" "${targets[$size/2]}" kobaru_run "$size" 2
    if $others; then
        paired "vipsthumbnail" - vips_run "$size"
        paired "ImageMagick convert" - magick_run "$size"
        paired "GraphicsMagick gm convert" - gm_run "$size"
    fi
done

# The photo with the most pixels, alone: what a single large photo, or the
# last of a batch, waits for.
lone_floor() { djpeg -outfile /dev/null "$largest"; }
lone_run() { "$1" --size 1600 --quality 70 --overwrite all -o "$work/out" "$largest"; }
echo "-- $(basename "$largest") alone to long side 1600 (every core free)"
paired_with lone_floor "kobaru-batch vs djpeg of the photo" - lone_run "$batch"
if [ -n "$against" ]; then
    lone_old() { lone_run "$against"; }
    paired_with lone_old "kobaru-batch vs the --against build" 0.70 lone_run "$batch"
fi
$batches_only && exit 0

if [ -x "$window" ]; then
    echo "-- the window (offscreen), long side 160"
    export QT_QPA_PLATFORM=offscreen
    for jobs in 1 2; do
        gaps=() ratios=()
        for _ in $(seq "$pairs"); do
            t=$(seconds kobaru_run 160 "$jobs")
            read -r _ w _ gap < <("$window" batch "$photos" "$jobs" 2>/dev/null)
            gaps+=("$gap")
            ratios+=("$(echo "$w $t" | awk '{printf "%.4f", $1 / $2}')")
        done
        printf '%-34s %5.2fx kobaru-batch, longest pause %s ms\n' "window batch, $jobs job(s)" \
            "$(printf '%s\n' "${ratios[@]}" | median)" "$(printf '%s\n' "${gaps[@]}" | median)"
    done
    mkdir -p "$work/largest"
    for f in $(ls -S "${files[@]}" | head -n 10); do ln -s "$f" "$work/largest/"; done
    gaps=()
    for _ in $(seq "$pairs"); do
        read -r _ _ _ gap < <("$window" preview "$work/largest" 2>/dev/null)
        gaps+=("$gap")
    done
    printf '%-34s longest pause %s ms\n' "preview, arrowing down 10 photos" \
        "$(printf '%s\n' "${gaps[@]}" | median)"
fi

echo "-- peak memory (maximum resident set size)"
big=$(for f in "${files[@]}"; do echo "$f"; done | grep -m1 -E 'SafeLanding|Honeywave' || true)
if [ -n "$big" ]; then
    for jobs in 1 2; do
        rm -rf "$work/out" "$work/two" && mkdir -p "$work/out" "$work/two"
        for i in $(seq "$jobs"); do ln -s "$big" "$work/two/$i.jpg"; done
        /usr/bin/time -o "$work/rss" -f '%M' "$batch" --jobs "$jobs" --size 160 --overwrite all \
            -o "$work/out" "$work/two" >/dev/null 2>&1
        kb=$(tail -n 1 "$work/rss")
        printf '%-34s %6.1f MB, %5.1f MB a job\n' "$(basename "$big") x $jobs, --jobs $jobs" \
            "$(echo "$kb" | awk '{print $1 / 1024}')" "$(echo "$kb $jobs" | awk '{print $1 / 1024 / $2}')"
    done
fi
