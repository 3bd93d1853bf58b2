#pragma once

#include "core/jpeg_decoder.h"
#include "core/resample.h"

#include <cstdint>
#include <vector>

namespace kobaru {

// The rows of a picture being decoded, handed to the resampling as they come:
// only the rows one footprint spans (and a batch ahead) are held, in a ring,
// so a large photo is never held whole. Palette rows are widened to 24 bits.
class DecodedRows : public ResampleSource {
  public:
    // `decoder` is started and has read no row yet.
    explicit DecodedRows(JpegDecoder& decoder);

    void prepare(int rowsAtOnce) override;
    const std::uint8_t* row(int y) override;

    // Decodes the rows nobody asked for and finishes the decode, so that a
    // file damaged past the last footprint fails as when decoded whole.
    void finish();

  private:
    void decodeMore();
    std::uint8_t* slot(int y);

    JpegDecoder& decoder_;
    std::size_t stride_;
    int slots_ = 0;
    std::vector<std::uint8_t> ring_;
    std::vector<std::uint8_t> paletteRows_;
    std::vector<Rgb> palette_;
};

}  // namespace kobaru
