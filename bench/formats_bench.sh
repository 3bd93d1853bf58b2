#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# kobaru-batch on photos of every format it reads, made from a folder of JPEG
# photos with each format's own tools (heif-enc, cwebp, ImageMagick). For
# each format, PAIRS (default 5) rounds run, back to back: the format's own
# command-line decoder over every file (the floor: heif-convert to y4m, dwebp,
# pngtopnm, tifftopnm, giftopnm, bmptopnm), kobaru-batch --jobs 1 to long
# side 1600, and vipsthumbnail to the same size. The medians of the ratios
# within each round are printed: kobaru/floor, vips/floor and kobaru/vips.
# For HEIC and AVIF also kobaru against "its decoder plus our resampling":
# the floor plus what kobaru-batch takes beyond djpeg on the source JPEGs
# (run in the same round). Then the peak memory (maximum resident set) of
# one job on the largest photo of each format.
#
#   bench/formats_bench.sh [JPEG_FOLDER] [COUNT]
#
# COUNT (default 6) photos of the folder, the first by name; the made files
# are kept in the build folder for the next run. FORMATS="png webp" measures
# only those.
set -euo pipefail
source "$(dirname "$0")/../scripts/lib.sh"

source_folder=$(realpath "${1:-$KOBARU_BUILD/bench-photos}")
count=${2:-6}
pairs=${PAIRS:-5}
batch=$KOBARU_BUILD/bin/kobaru-batch
read -r -a formats <<< "${FORMATS:-heic avif png png16 webp webp-lossless tiff tiff16 gif bmp}"
corpus=$KOBARU_BUILD/bench-formats/$(basename "$source_folder")-$count
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mapfile -t sources < <(find "$source_folder" -maxdepth 1 -type f -iname '*.jpg' | sort | head -n "$count")
[ ${#sources[@]} -gt 0 ] || { echo "no photos in $source_folder" >&2; exit 1; }

extension() {
    case $1 in
        png16) echo png ;; webp-lossless) echo webp ;; tiff16) echo tif ;; *) echo "$1" ;;
    esac
}

# make FORMAT JPEG OUT: one photo in FORMAT, by that format's own tools.
make_one() {
    local format=$1 jpeg=$2 out=$3
    case $format in
        heic) convert "$jpeg" "$work/src.png" && heif-enc -q 80 "$work/src.png" -o "$out" >/dev/null ;;
        avif) convert "$jpeg" "$work/src.png" && heif-enc -A -q 60 "$work/src.png" -o "$out" >/dev/null ;;
        png) convert "$jpeg" "$out" ;;
        png16) convert "$jpeg" -depth 16 "PNG48:$out" ;;
        webp) cwebp -quiet -q 80 "$jpeg" -o "$out" ;;
        webp-lossless) cwebp -quiet -lossless -z 1 "$jpeg" -o "$out" ;;
        tiff) convert "$jpeg" -compress lzw "$out" ;;
        tiff16) convert "$jpeg" -depth 16 -compress zip "$out" ;;
        gif) convert "$jpeg" "$out" ;;
        bmp) convert "$jpeg" "BMP3:$out" ;;
    esac
}

for format in "${formats[@]}"; do
    folder=$corpus/$format
    [ -d "$folder" ] && continue
    say "making the $format photos from ${#sources[@]} JPEGs"
    mkdir -p "$folder.tmp"
    for jpeg in "${sources[@]}"; do
        make_one "$format" "$jpeg" "$folder.tmp/$(basename "${jpeg%.*}").$(extension "$format")"
    done
    mv "$folder.tmp" "$folder"
done

source "$(dirname "$0")/timing.sh"

# floor FORMAT FILES...: the format's own decoder over every file.
floor() {
    local format=$1 f
    shift
    for f in "$@"; do
        case $format in
            heic | avif) heif-convert --quiet "$f" "$work/out/x.y4m" ;;
            webp*) dwebp -quiet "$f" -ppm -o /dev/null ;;
            png*) pngtopnm "$f" >/dev/null ;;
            tiff*) tifftopnm "$f" >/dev/null ;;
            gif) giftopnm "$f" >/dev/null ;;
            bmp) bmptopnm "$f" >/dev/null ;;
            jpeg) djpeg -outfile /dev/null "$f" ;;
        esac
    done
}
kobaru() { "$batch" --jobs 1 --size 1600 --quality 70 --overwrite all -o "$work/out" "$@"; }
vips() { local f; for f in "$@"; do vipsthumbnail "$f" -s 1600x1600 -o "$work/out/%s.jpg[Q=70]"; done; }
ratio() { echo "$1 $2" | awk '{printf "%.4f", $1 / $2}'; }

echo "corpus: ${#sources[@]} photos of $(basename "$source_folder") in each format; median of $pairs rounds"
printf '%-14s %8s %8s %8s  %9s %9s %10s  %s\n' format floor kobaru vips kobaru/fl vips/fl kobaru/vips "kobaru/(floor+resampling)"
for format in "${formats[@]}"; do
    mapfile -t files < <(find "$corpus/$format" -type f | sort)
    fl=() ko=() vi=() kf=() vf=() kv=() kb=()
    for _ in $(seq "$pairs"); do
        f=$(seconds floor "$format" "${files[@]}")
        k=$(seconds kobaru "${files[@]}")
        v=$(seconds vips "${files[@]}")
        fl+=("$f") ko+=("$k") vi+=("$v")
        kf+=("$(ratio "$k" "$f")") vf+=("$(ratio "$v" "$f")") kv+=("$(ratio "$k" "$v")")
        if [ "$format" = heic ] || [ "$format" = avif ]; then
            dj=$(seconds floor jpeg "${sources[@]}")
            kj=$(seconds kobaru "${sources[@]}")
            kb+=("$(echo "$k $f $kj $dj" | awk '{printf "%.4f", $1 / ($2 + $3 - $4)}')")
        fi
    done
    budget=-
    [ ${#kb[@]} -gt 0 ] && budget=$(printf '%s\n' "${kb[@]}" | median)
    printf '%-14s %7.2fs %7.2fs %7.2fs  %8.2fx %8.2fx %9.2fx  %s\n' "$format" \
        "$(printf '%s\n' "${fl[@]}" | median)" "$(printf '%s\n' "${ko[@]}" | median)" \
        "$(printf '%s\n' "${vi[@]}" | median)" "$(printf '%s\n' "${kf[@]}" | median)" \
        "$(printf '%s\n' "${vf[@]}" | median)" "$(printf '%s\n' "${kv[@]}" | median)" "$budget"
done

echo "-- peak memory of one job on the largest photo (maximum resident set)"
for format in "${formats[@]}"; do
    largest=$(ls -S "$corpus/$format"/* | head -n 1)
    rm -rf "$work/out" && mkdir -p "$work/out"
    /usr/bin/time -v -o "$work/time" "$batch" --jobs 1 --size 1600 --overwrite all \
        -o "$work/out" "$largest" >/dev/null 2>&1
    kb=$(awk '/Maximum resident set size/ {print $6}' "$work/time")
    printf '%-14s %6.1f MB  %s\n' "$format" "$(echo "$kb" | awk '{print $1 / 1024}')" "$(basename "$largest")"
done
