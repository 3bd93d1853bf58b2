// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/formats/decoded_photo.h"

#include <algorithm>
#include <cstring>

namespace kobaru {

// The held picture's rows, handed out as a decoder of the file hands them.
class DecodedPhoto::Rows final : public PhotoDecoder {
  public:
    // The options are copied after the photo's constructor cleared their stop request, so reading
    // these rows does not answer to the request that governed the decode.
    explicit Rows(const DecodedPhoto& photo) : PhotoDecoder(photo.options_), photo_(photo) {}

    int width() const override { return photo_.picture_.width(); }
    int height() const override { return photo_.picture_.height(); }
    bool paletteOutput() const override {
        return photo_.picture_.format() == PixelFormat::Palette8;
    }
    std::vector<Rgb> paletteEntries() const override { return photo_.picture_.paletteEntries(); }
    const SourceColour& colour() const override { return photo_.colour_; }
    const std::vector<JpegMarker>& markers() const override { return photo_.markers_; }
    int orientation() const override { return photo_.orientation_; }
    std::uint64_t decodeMemory() const override { return 0; }  // held already

    void start() override {}
    // Copies whole rows in the picture's own format, so each destination must hold stride() bytes.
    // Past the last row it returns 0.
    int readRows(std::uint8_t** rows, int count) override {
        const Picture& picture = photo_.picture_;
        const int read = std::min(count, picture.height() - next_);
        for (int i = 0; i < read; ++i) {
            std::memcpy(rows[i], picture.row(next_ + i), picture.stride());
        }
        next_ += read;
        return read;
    }
    int rowsRead() const override { return next_; }
    void finish() override {}

  private:
    const DecodedPhoto& photo_;
    int next_ = 0;
};

DecodedPhoto::DecodedPhoto(QByteArray bytes, DecodeOptions options)
    : bytes_(std::move(bytes)), options_(options) {
    // The decoder must read bytes_ and not the parameter, which has been moved from; the markers
    // kept below point into those bytes. It lives only as long as this constructor, so everything
    // needed later is taken from it here.
    const std::unique_ptr<PhotoDecoder> decoder = openPhotoDecoder(bytes_, options_);
    markers_ = decoder->markers();
    colour_ = decoder->colour();
    orientation_ = decoder->orientation();
    picture_ = decodeWhole(*decoder);
    options_.stop = nullptr;  // the decode's request, not the later conversions'
}

std::unique_ptr<PhotoDecoder> DecodedPhoto::decoder() const {
    // Each decoder counts its own rows from 0, so several can read the one picture independently.
    return std::make_unique<Rows>(*this);
}

}  // namespace kobaru
