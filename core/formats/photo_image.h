// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/base/jpeg_marker.h"
#include "core/formats/photo_decoder.h"
#include "core/base/picture.h"
#include "files/file_times.h"
#include "files/mapped_file.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace kobaru {

// A photo of any format read: the bytes of its file and, once asked for, the
// decoded picture. Every failure throws ConversionError with its cause.
class PhotoImage {
  public:
    // Colours as a conversion keeps them: a CMYK or grey photo with its
    // profile shows its sRGB colours.
    PhotoImage() { options_.colour = ColourMode::Keep; }

    // Reads the whole file into memory and its header. A file of 0 bytes is
    // taken without a header: its size is 0 x 0 until a decode fails.
    void loadFromFile(const QString& path);
    void loadFromBytes(QByteArray bytes);

    // The header's size at the current scale.
    int width() const { return header_.width; }
    int height() const { return header_.height; }
    // The EXIF orientation (1..8) that turns the picture upright.
    int orientation() const { return header_.orientation; }
    // The APP1, APP2 and APP13 markers of the file (EXIF, ICC, XMP, IPTC).
    const std::vector<JpegMarker>& markers() const { return markers_; }

    // Changing these drops a decoded picture, so the next request decodes again.
    void setScale(DecodeScale scale);
    void setPerformance(DecodePerformance performance);
    void setSmoothing(bool smoothing);
    // Whether the turns a format keeps beside its pixels (HEIF) are applied:
    // set before loading.
    void setApplyOwnTurns(bool apply) { options_.applyOwnTurns = apply; }
    DecodeScale scale() const { return options_.scale; }
    // For a picture shown small: one that a format can only decode whole and
    // that is beyond the whole-frame budget comes reduced (picture() smaller
    // than width() x height()), no smaller than this. Set before decoding.
    void setLeastSize(int width, int height) {
        leastWidth_ = width;
        leastHeight_ = height;
        picture_.reset();
    }

    // The decoded picture: 24-bit, or 8-bit palette for a grayscale file.
    // Decoded on the first request and then kept.
    const Picture& picture();

    // Gives the decoded picture away (decoding first if needed); the object
    // keeps its compressed bytes.
    Picture takePicture();

    // An upper bound on the memory a decode may take; 0 means the memory the
    // system has available at the time of decoding.
    void setMemoryLimit(std::uint64_t bytes) { options_.memoryLimit = bytes; }
    // Asked while decoding: a request ends the decode with ConversionStopped.
    void setStopFlag(const StopFlag* stop) { options_.stop = stop; }

  private:
    struct Header {
        int width = 0;
        int height = 0;
        int orientation = 1;
    };

    void readHeader();
    Picture decode() const;

    QByteArray bytes_;
    bool hasHeader_ = false;
    // 0 x 0: the picture at its own size, whatever it takes.
    int leastWidth_ = 0;
    int leastHeight_ = 0;
    Header header_;
    std::vector<JpegMarker> markers_;
    DecodeOptions options_;
    std::optional<Picture> picture_;
};

// The whole of a file, as loadFromFile reads it (the same failures);
// `timesBeforeReading`, when given, receives the file's times from just
// before it was read.
QByteArray readPhotoFile(const QString& path, platform::FileTimes* timesBeforeReading = nullptr);

// A photo file opened for converting: mapped, so that only what the decode
// reads costs memory (the same failures as readPhotoFile). The bytes are
// valid while it lives.
class PhotoSource {
  public:
    explicit PhotoSource(const QString& path, platform::FileTimes* timesBeforeReading = nullptr);
    const QByteArray& bytes() const { return bytes_; }
    // Throws ConversionError (SourceChanged) when the file's size or time
    // changed since it was opened: another program wrote it meanwhile, and
    // what was read may be part old, part new.
    void checkUnchanged() const;

  private:
    std::unique_ptr<platform::MappedFile> file_;
    QByteArray bytes_;
};

// Writes the bytes of a new photo file as a whole: after a failure the old
// file, if any, is unchanged. `times`, when given, are the new file's from the
// moment it appears under its name. Throws ConversionError naming the file,
// with the system's error number.
void writePhotoFile(const QString& path, const QByteArray& bytes,
                    const std::optional<platform::FileTimes>& times = std::nullopt);

}  // namespace kobaru
