// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <optional>

namespace kobaru {

// A progressive YCbCr JPEG file cut into two files of the same frame: one
// with the scans that carry luma (Y), one with those that carry chroma (Cb,
// Cr). A scan of both (the DC scans, as a rule) goes into both, and so does
// every marker outside the scans that the decoding reads, in its place
// (application data other than JFIF's and Adobe's, and comments, are left
// out). Each plane's coefficients
// come only from the scans of that plane, so each file decodes its own planes
// exactly as the whole file does.
struct PlaneScans {
    QByteArray luma;
    QByteArray chroma;
    // The bytes of the scans that only one of the two files holds.
    qsizetype lumaOnlyBytes = 0;
    qsizetype chromaOnlyBytes = 0;
};

// The two files, or std::nullopt for anything but a cleanly laid out
// progressive Huffman file of three 8-bit components: a marker that is not
// where it belongs, a length past the end, a file that does not end in EOI,
// more than `maxScans` scans or scans that ask for more than `maxScanPasses`
// passes over the picture (kobaru_jpeg_scan_work; 0: no bound), which the
// whole decode refuses, or scans of one plane only.
std::optional<PlaneScans> splitScansByPlane(const QByteArray& jpeg, int maxScans,
                                            int maxScanPasses);

// Whether the scans of a progressive file ask for more than `maxScanPasses`
// passes over its picture (kobaru_jpeg_scan_work), read from the scan
// headers alone, so that the decode can refuse such a file before reading
// any of its scans. A file this reading cannot follow to its end (damage, a
// marker out of place) answers by the scans read so far; the decode's own
// count refuses the rest.
bool scansAskTooMuch(const QByteArray& jpeg, int maxScanPasses);

}  // namespace kobaru
