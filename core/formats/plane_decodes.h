// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/base/core_pool.h"
#include "core/base/decode_policy.h"
#include "core/base/helper_thread.h"
#include "core/formats/jpeg_codec.h"

#include <QByteArray>

#include <cstdint>
#include <memory>
#include <vector>

namespace kobaru {

// A progressive YCbCr photo decoded by two decoders at once. Nearly all of a
// progressive decode is reading its scans, every one before the first row,
// and no scan can be shared out; but the scans of luma and of chroma are
// separate (splitScansByPlane). So the asking thread reads the luma scans
// (about two thirds of the data) while a helper on a spare core reads the
// chroma ones. Then the helper makes the chroma rows ahead while the asker
// makes the luma rows and joins each row's Y with its Cb and Cr into RGB
// with libjpeg's own arithmetic (PictureKernels::joinPlanes), so that the
// rows are the whole decode's.
class PlaneDecodes {
  public:
    // Both decodes started, or nullptr: no core of the policy's is spare, the file is not
    // cleanly cut in two, `budget` cannot hold two decodes' coefficients
    // (`decodeMemory` each), or a decode failed to start (the caller then
    // decodes the whole file, which fails as it fails). Throws
    // ConversionStopped when the decode is asked to stop.
    static std::unique_ptr<PlaneDecodes> startIfWorthIt(const QByteArray& jpeg,
                                                        KobaruDecodeOptions codec, int width,
                                                        int height, std::uint64_t decodeMemory,
                                                        std::uint64_t budget, int maxScans,
                                                        const DecodePolicy& policy);
    // Stops the helper wherever it is and joins it.
    ~PlaneDecodes();
    PlaneDecodes(const PlaneDecodes&) = delete;
    PlaneDecodes& operator=(const PlaneDecodes&) = delete;

    // The next RGB rows (at most `count`, at most 16); answers how many.
    // Failures throw as JpegDecoder's do.
    int readRows(std::uint8_t** rows, int count);
    // After the last row: both decodes read to their end.
    void finish();

  private:
    PlaneDecodes(QByteArray luma, QByteArray chroma, int width, int height, bool holdEveryRow,
                 SimdLevel level);
    bool open(const KobaruDecodeOptions& codec);
    bool startBoth();
    void runHelper();
    bool makeChromaRows(KobaruJpegStatus& status);
    std::uint8_t* slot(int y);

    const QByteArray lumaFile_;
    const QByteArray chromaFile_;
    const int width_;
    const int height_;
    const SimdLevel level_;
    KobaruJpegDecoder* luma_ = nullptr;    // the asker's
    KobaruJpegDecoder* chroma_ = nullptr;  // the helper's
    int rowsRead_ = 0;
    std::vector<std::uint8_t> lumaRows_;

    // Shared with the helper (under its lock).
    const int slots_;  // rows the ring holds: all of them, or kRingRows
    // Chroma rows made ahead (Cb, Cr a pixel), left unset: every byte is
    // written before it is read.
    std::unique_ptr<std::uint8_t[]> ring_;
    enum class ChromaStart { NotYet, Started, Failed, Stopped };
    ChromaStart chromaStart_ = ChromaStart::NotYet;
    int decoded_ = 0;
    int consumed_ = 0;
    HelperThread helper_;
};

}  // namespace kobaru
