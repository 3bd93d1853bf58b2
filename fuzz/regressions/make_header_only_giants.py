#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes, byte by byte, the files of this folder whose headers claim a giant
# picture that their few bytes cannot hold (see README.md), each with the two
# bytes of settings the harnesses read first. The HEIF grid takes its one
# coded tile (512 x 512) from heif-enc (and ImageMagick for the picture it
# encodes); with --grid SIDE FILE it writes only the grid of 2 x 2 of that
# tile into a picture of 1024 x 1024, the tiles' ispe claiming SIDE x SIDE,
# without the settings bytes (512: a grid that decodes).
#
#   fuzz/regressions/make_header_only_giants.py [FOLDER]
#   fuzz/regressions/make_header_only_giants.py --grid SIDE FILE
import os
import struct
import subprocess
import sys
import tempfile
import zlib

SETTINGS = bytes([0x00, 0x40])


def save(harness, name, data):
    folder = os.path.join(OUT, harness)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), 'wb') as f:
        f.write(SETTINGS + data)


def heif_grid(tile_side):
    with tempfile.TemporaryDirectory() as tmp:
        subprocess.run(['convert', '-size', '512x512', 'gradient:red-blue', tmp + '/t.png'], check=True)
        subprocess.run(['heif-enc', '-q', '30', tmp + '/t.png', '-o', tmp + '/t.heic'], check=True, stdout=subprocess.DEVNULL)
        src = open(tmp + '/t.heic', 'rb').read()
    def boxes(data, start, end):
        at = start
        while at + 8 <= end:
            size, typ = struct.unpack('>I4s', data[at:at+8])
            if size == 0: size = end - at
            yield typ, at, at + size
            at += size
    def find(data, start, end, path):
        for typ, s, e in boxes(data, start, end):
            if typ == path[0]:
                if len(path) == 1: return s, e
                inner = s + 8 + (4 if typ in (b'meta', b'iloc', b'ipma', b'iinf') else 0)
                return find(data, inner, e, path[1:])
    meta = find(src, 0, len(src), [b'meta'])
    hvcc = find(src, 0, len(src), [b'meta', b'iprp', b'ipco', b'hvcC'])
    iloc = find(src, 0, len(src), [b'meta', b'iloc'])
    hvcC = src[hvcc[0]:hvcc[1]]
    # iloc of heif-enc: read the first item's extent
    d = src[iloc[0]:iloc[1]]
    version = d[8]
    sizes = d[12]; offset_size, length_size = sizes >> 4, sizes & 15
    base_size = d[13] >> 4
    at = 14
    count = struct.unpack('>H', d[at:at+2])[0]; at += 2
    extents = {}
    for _ in range(count):
        item = struct.unpack('>H', d[at:at+2])[0]; at += 2
        if version >= 1: at += 2
        at += 2
        base = int.from_bytes(d[at:at+base_size], 'big'); at += base_size
        n = struct.unpack('>H', d[at:at+2])[0]; at += 2
        for _ in range(n):
            off = int.from_bytes(d[at:at+offset_size], 'big'); at += offset_size
            ln = int.from_bytes(d[at:at+length_size], 'big'); at += length_size
            extents.setdefault(item, (base + off, ln))
    off, ln = extents[min(extents)]
    coded = src[off:off+ln]
    def box(t, payload): return struct.pack('>I', len(payload) + 8) + t + payload
    def full(t, v, f, payload): return box(t, bytes([v]) + f.to_bytes(3, 'big') + payload)
    ftyp = box(b'ftyp', b'heic' + struct.pack('>I', 0) + b'mif1heic')
    hdlr = full(b'hdlr', 0, 0, b'\0'*4 + b'pict' + b'\0'*12 + b'\0')
    pitm = full(b'pitm', 0, 0, struct.pack('>H', 5))
    infes = b''.join(full(b'infe', 2, 1, struct.pack('>HH', i, 0) + b'hvc1' + b'\0') for i in range(1, 5))
    infes += full(b'infe', 2, 0, struct.pack('>HH', 5, 0) + b'grid' + b'\0')
    iinf = full(b'iinf', 0, 0, struct.pack('>H', 5) + infes)
    iref = full(b'iref', 0, 0, box(b'dimg', struct.pack('>HH', 5, 4) + struct.pack('>HHHH', 1, 2, 3, 4)))
    ispe_tile = full(b'ispe', 0, 0, struct.pack('>II', tile_side, tile_side))
    ispe_grid = full(b'ispe', 0, 0, struct.pack('>II', 1024, 1024))
    ipco = box(b'ipco', hvcC + ispe_tile + ispe_grid)
    ipma = full(b'ipma', 0, 0, struct.pack('>I', 5) + b''.join(struct.pack('>HB', i, 2) + bytes([0x81, 0x02]) for i in range(1, 5)) + struct.pack('>HB', 5, 1) + bytes([0x03]))
    iprp = box(b'iprp', ipco + ipma)
    idat = box(b'idat', bytes([0, 0, 1, 1]) + struct.pack('>HH', 1024, 1024))
    def make_iloc(mdat_data_at):
        items = b''
        for i in range(1, 5):
            items += struct.pack('>HHHH', i, 0, 0, 1) + struct.pack('>II', mdat_data_at, len(coded))
        items += struct.pack('>HHHH', 5, 1, 0, 1) + struct.pack('>II', 0, 8)
        return full(b'iloc', 1, 0, bytes([0x44, 0x00]) + struct.pack('>H', 5) + items)
    def make_meta(mdat_data_at):
        return full(b'meta', 0, 0, hdlr + pitm + make_iloc(mdat_data_at) + iinf + iref + iprp + idat)
    first = make_meta(0)
    data_at = len(ftyp) + len(first) + 8
    out = ftyp + make_meta(data_at) + box(b'mdat', coded)
    return out


if len(sys.argv) == 4 and sys.argv[1] == '--grid':
    with open(sys.argv[3], 'wb') as f:
        f.write(heif_grid(int(sys.argv[2])))
    sys.exit(0)
OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))

def seg(marker, payload): return bytes([0xFF, marker]) + struct.pack('>H', len(payload)+2) + payload
dqt = seg(0xDB, bytes([0]) + bytes([1]*64))
def sof(marker, w, h):
    return seg(marker, bytes([8]) + struct.pack('>HH', h, w) + bytes([3, 1,0x22,0, 2,0x11,0, 3,0x11,0]))
# progressive: one DC table of 17 symbols, the first scan (DC, all components, Al=1)
dht_dc = seg(0xC4, bytes([0x00]) + bytes([0,1,5,1,1,1,1,1,1,1,1,1,1,1,0,0]) + bytes(range(12)) + bytes([12,13,14,15,0]))
sos_dc = seg(0xDA, bytes([3, 1,0x00, 2,0x00, 3,0x00, 0, 0, 0x01]))
prog = b'\xFF\xD8' + dqt + sof(0xC2, 32768, 32767) + dht_dc + sos_dc + b'\xFF\xD9'
# baseline: JFIF, two tables, the standard DC and AC tables of luma, a scan of all
jfif = seg(0xE0, b'JFIF\0\x01\x01\0\0\x01\0\x01\0\0')
dqt2 = seg(0xDB, bytes([0]) + bytes([1]*64) + bytes([1]) + bytes([1]*64))
dc_bits = [0,1,5,1,1,1,1,1,1,0,0,0,0,0,0,0]
ac_bits = [0,2,1,3,3,2,4,3,5,5,4,4,0,0,1,0x78]
ac_vals = bytes((i*7+1)%251 for i in range(157))
dht = seg(0xC4, bytes([0x00]) + bytes(dc_bits) + bytes(range(12)) + bytes([0x10]) + bytes(ac_bits) + ac_vals)
sos = seg(0xDA, bytes([3, 1,0x00, 2,0x00, 3,0x00, 0, 63, 0]))
base = b'\xFF\xD8' + dqt2 + sof(0xC0, 32768, 32767) + dht + sos + b'\xFF\xD9'
save('fuzz_jpeg_decode', 'progressive-header-of-32768x32767-and-no-scan-data-decoded-whole.jpg', prog)
save('fuzz_jpeg_decode', 'baseline-header-of-32768x32767-and-no-scan-data-decoded-whole.jpg', base)
# OS/2 1.x BMP: 26000 x 26000 x 24, no pixels
bmp = b'BM' + struct.pack('<IHHI', 26, 0, 0, 26) + struct.pack('<IHHHH', 12, 26000, 26000, 1, 24)
save('fuzz_bmp_decode', 'os2-header-of-26000x26000-and-no-rows-decoded-black.bmp', bmp)
def chunk(t, d): return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t+d) & 0xffffffff)
ihdr = struct.pack('>IIBBBBB', 16384, 16384, 16, 6, 0, 0, 1)
png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', ihdr) + chunk(b'IDAT', zlib.compress(b'\0'*4096, 9)[:12]) + chunk(b'IEND', b'')
save('fuzz_png_decode', 'interlaced-16-bit-rgba-16384x16384-allocated-before-its-data.png', png)
# TIFF: 16 x 16 RGB, one tile of 65536 x 65536
entries = []
def e(tag, typ, count, value): entries.append((tag, typ, count, value))
n = 11
ifd_at = 8
extra_at = ifd_at + 2 + n*12 + 4
data_at = extra_at + 6
pixels = bytes([200]*23)
e(256, 4, 1, 16); e(257, 4, 1, 16); e(258, 3, 3, extra_at); e(259, 3, 1, 1); e(262, 3, 1, 2)
e(277, 3, 1, 3); e(284, 3, 1, 1); e(322, 4, 1, 65536); e(323, 4, 1, 65536); e(324, 4, 1, data_at); e(325, 4, 1, len(pixels))
tif = b'II*\0' + struct.pack('<I', ifd_at) + struct.pack('<H', n)
for tag, typ, count, value in entries:
    if typ == 3 and count == 1: tif += struct.pack('<HHIHH', tag, typ, count, value, 0)
    else: tif += struct.pack('<HHII', tag, typ, count, value)
tif += struct.pack('<I', 0) + struct.pack('<HHH', 8, 8, 8) + pixels
save('fuzz_tiff_decode', 'tile-of-65536x65536-over-16x16-allocated-whole.tif', tif)
# GIF: a global table of 256, a frame of 32768 x 32767, seven bytes of LZW codes
gif = b'GIF89a' + struct.pack('<HHBBB', 32768, 32767, 0xF7, 0, 0) + bytes(768)
gif += b'\x2C' + struct.pack('<HHHHB', 0, 0, 32768, 32767, 0) + b'\x08' + b'\x07' + bytes([0x00,0x01,0x04,0x18,0x48,0xB0,0x20]) + b'\x00' + b'\x3B'
save('fuzz_gif_decode', 'frame-of-32768x32767-allocated-before-its-data.gif', gif)
save('fuzz_heif_decode', 'grid-tiles-claiming-65535x65535-decoded-black.heic', heif_grid(65535))
