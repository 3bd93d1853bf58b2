#pragma once

#include "core/picture.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace kobaru {

enum class JpegScale { Full = 1, Half = 2, Quarter = 4, Eighth = 8 };
enum class JpegPerformance { BestQuality, BestSpeed };

// A JPEG picture: the compressed bytes of a file and, once asked for, the
// decoded picture. Every failure throws ConversionError with the text the
// user sees.
class JpegImage {
  public:
    JpegImage() = default;

    // Reads the whole file into memory and its header. A file of 0 bytes is
    // taken without a header: its size is 0 x 0 until a decode fails.
    void loadFromFile(const QString& path);
    void loadFromBytes(QByteArray bytes);

    // The header's size at the current scale, or the held picture's size.
    int width() const;
    int height() const;
    bool isProgressive() const { return header_.progressive; }
    // The number of colour components the file has (0 without a header).
    int componentCount() const { return header_.components; }

    // Changing these drops a decoded picture, so the next request decodes again.
    void setScale(JpegScale scale);
    void setPerformance(JpegPerformance performance);
    void setSmoothing(bool smoothing);
    JpegScale scale() const { return options_.scale; }

    // The decoded picture: 24-bit, or 8-bit palette for a grayscale file.
    // Decoded on the first request and then kept.
    const Picture& picture();

    // Gives the decoded picture away (decoding first if needed); the object
    // keeps its compressed bytes.
    Picture takePicture();

    // Holds a copy of `picture` instead of compressed bytes.
    void assign(Picture picture);

    void setQuality(int quality) { quality_ = quality; }
    int quality() const { return quality_; }
    void setProgressive(bool progressive) { progressive_ = progressive; }
    bool progressive() const { return progressive_; }

    // Encodes the held picture into new compressed bytes.
    void compress();
    // The compressed bytes, compressing first when there are none.
    const QByteArray& compressedBytes();

    // Writes the compressed bytes to `path`. The file is replaced as a whole:
    // after a failure the old file, if any, is unchanged.
    void saveToFile(const QString& path);

    // An upper bound on the memory a decode may take; 0 means the memory the
    // system has available at the time of decoding.
    void setMemoryLimit(std::uint64_t bytes) { memoryLimit_ = bytes; }

  private:
    struct Header {
        int width = 0;
        int height = 0;
        bool palette = false;
        bool progressive = false;
        int components = 0;
    };
    struct DecodeOptions {
        JpegScale scale = JpegScale::Full;
        JpegPerformance performance = JpegPerformance::BestQuality;
        bool smoothing = true;
    };

    void readHeader();
    Picture decode() const;
    void dropPicture();
    std::uint64_t decodeBudget() const;

    QByteArray bytes_;
    bool hasHeader_ = false;
    Header header_;
    DecodeOptions options_;
    std::optional<Picture> picture_;
    bool holdsAssignedPicture_ = false;
    int quality_ = 90;
    bool progressive_ = false;
    std::uint64_t memoryLimit_ = 0;
};

// The whole of a file, as loadFromFile reads it (the same failures).
QByteArray readJpegFile(const QString& path);

// Writes the bytes of a JPEG file as a whole: after a failure the old file,
// if any, is unchanged. Throws ConversionError with the user's text.
void writeJpegFile(const QString& path, const QByteArray& bytes);

// Encodes a 24-bit (or palette) picture as a baseline-compatible JPEG with the
// library's defaults for three-component input.
QByteArray encodeJpeg(const Picture& picture, int quality, bool progressive);

}  // namespace kobaru
