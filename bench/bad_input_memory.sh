#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Peak memory (maximum resident set size) and time of kobaru-batch on each
# class of awkward input: a photo followed by 2 GB of zeros (a sparse file:
# the decode must stop at the picture's end and never touch the rest), three
# of them with --jobs 3, a photo cut in half, a progressive photo of many
# scans over a large picture (refused by the scan-work bound), and large
# flat pictures that compress to almost nothing: lossless WebP, a
# single-strip CIELAB TIFF, an interlaced PNG. A normal photo is the
# reference line.
#
#   bench/bad_input_memory.sh [SIDE] [--against OLD_KOBARU_BATCH]
#
# SIDE (default 8192) is the side of the large pictures. Fixtures are made
# by cjpeg, cwebp and a few lines of Python (zlib) per format.
set -euo pipefail
source "$(dirname "$0")/../scripts/lib.sh"

side=8192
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
photo=$(ls -S "$KOBARU_BUILD/photos/"*.jpg | head -n 1)

flat_ppm() {  # SIDE: a flat picture with a square of another colour, on stdout
    python3 - "$1" <<'PY'
import sys
side = int(sys.argv[1])
out = sys.stdout.buffer
out.write(b'P6\n%d %d\n255\n' % (side, side))
plain = bytes([150, 120, 90]) * side
third = side // 3
marked = bytes([150, 120, 90]) * third + bytes([60, 80, 200]) * third + bytes([150, 120, 90]) * (side - 2 * third)
for y in range(side):
    out.write(marked if third <= y < 2 * third else plain)
PY
}

cp "$photo" "$work/photo.jpg"
for i in 1 2 3; do
    cp "$photo" "$work/tail$i.jpg"
    truncate -s +2G "$work/tail$i.jpg"
done
head -c $(($(stat -c %s "$photo") / 2)) "$photo" > "$work/cut.jpg"
flat_ppm "$side" > "$work/flat.ppm"
cjpeg -progressive "$work/flat.ppm" > "$work/progressive.jpg"
# The last scan (luma, coefficients 1 to 63) repeated until the file has
# 498 scans: a small file asking for hundreds of passes over the picture.
python3 - "$work/progressive.jpg" "$work/scans.jpg" <<'PY'
import sys
data = open(sys.argv[1], 'rb').read()
last = data.rindex(b'\xff\xda')
end = data.rindex(b'\xff\xd9')
open(sys.argv[2], 'wb').write(data[:end] + data[last:end] * 488 + data[end:])
PY
cwebp -quiet -lossless "$work/flat.ppm" -o "$work/flat.webp"
python3 - "$side" "$work/lab.tif" <<'PY'
import struct, sys, zlib
side, path = int(sys.argv[1]), sys.argv[2]
row = bytes([200, 0, 0]) * side   # CIELAB: L*, a*, b*
strip = zlib.compress(row * side, 9)
entries = [(256, 4, 1, side), (257, 4, 1, side), (258, 3, 3, 0), (259, 3, 1, 8),
           (262, 3, 1, 8), (273, 4, 1, 0), (277, 3, 1, 3), (278, 4, 1, side),
           (279, 4, 1, len(strip))]
ifd_at = 8
bits_at = ifd_at + 2 + 12 * len(entries) + 4
strip_at = bits_at + 6
out = bytearray(b'II*\0' + struct.pack('<I', ifd_at))
out += struct.pack('<H', len(entries))
for tag, kind, count, value in entries:
    value = {258: bits_at, 273: strip_at}.get(tag, value)
    out += struct.pack('<HHI', tag, kind, count)
    out += struct.pack('<HH', value, 0) if kind == 3 and count == 1 else struct.pack('<I', value)
out += struct.pack('<I', 0) + struct.pack('<HHH', 8, 8, 8) + strip
open(path, 'wb').write(out)
PY
python3 - "$side" "$work/interlaced.png" <<'PY'
import struct, sys, zlib
side, path = int(sys.argv[1]), sys.argv[2]
def chunk(kind, body):
    return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))
raw = bytearray()
for x0, y0, dx, dy in [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]:
    w, h = (side - x0 + dx - 1) // dx, (side - y0 + dy - 1) // dy
    if w and h:
        raw += (b'\0' + bytes([150, 120, 90]) * w) * h
png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', side, side, 8, 2, 0, 0, 1))
png += chunk(b'IDAT', zlib.compress(bytes(raw), 9)) + chunk(b'IEND', b'')
open(path, 'wb').write(png)
PY
rm "$work/flat.ppm" "$work/progressive.jpg"

# run TOOL ARGS...: "seconds peak-MB exit" of one run.
run() {
    local tool=$1
    shift
    rm -rf "$work/out" && mkdir -p "$work/out"
    local status=0
    /usr/bin/time -o "$work/rss" -f '%e %M' "$tool" --size 1600 --overwrite all -o "$work/out" \
        "$@" >/dev/null 2>&1 || status=$?
    awk -v status="$status" '{t = $1; v = $2} END {printf "%6.2f s %8.1f MB  exit %d", t, v / 1024, status}' "$work/rss"
}

printf '%-34s %-30s %s\n' "input ($(du -k "$work/scans.jpg" | cut -f1) KB scans file, side $side)" "kobaru-batch" "${against:+against}"
line() {
    local name=$1
    shift
    printf '%-34s %-30s %s\n' "$name" "$(run "$batch" "$@")" "${against:+$(run "$against" "$@")}"
}
line "photo" "$work/photo.jpg"
line "photo + 2 GB of zeros" "$work/tail1.jpg"
line "3 such, --jobs 3" --jobs 3 "$work/tail1.jpg" "$work/tail2.jpg" "$work/tail3.jpg"
line "photo cut in half" "$work/cut.jpg"
line "progressive, 498 scans" "$work/scans.jpg"
line "lossless WebP, flat" "$work/flat.webp"
line "CIELAB TIFF, one strip" "$work/lab.tif"
line "interlaced PNG, flat" "$work/interlaced.png"
