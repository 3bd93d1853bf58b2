// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/formats/photo_image.h"

#include "core/base/conversion_error.h"
#include "core/formats/jpeg_encoder.h"
#include "files/atomic_file.h"
#include "files/file_reader.h"
#include "files/file_status.h"

namespace kobaru {
namespace {

// What a source that could not be opened without a cause of the system's
// is instead of a plain file, for the user's words.
QString whatIsNotAFile(const QString& path) {
    // Missing and Regular give an empty string, so the failure then carries no extra words.
    switch (platform::fileKind(path)) {
        case platform::FileKind::Folder:
            return QString::fromUtf16(not_a_file::kFolder);
        case platform::FileKind::NamedPipe:
            return QString::fromUtf16(not_a_file::kNamedPipe);
        case platform::FileKind::Device:
            return QString::fromUtf16(not_a_file::kDevice);
        case platform::FileKind::Socket:
            return QString::fromUtf16(not_a_file::kSocket);
        case platform::FileKind::Missing:
        case platform::FileKind::Regular:
            break;
    }
    return {};
}

}  // namespace

namespace {

// Shared by readPhotoFile() and PhotoSource, so that both report the same failures; it returns
// only when the result is Read.
void throwUnlessRead(platform::ReadResult result, const QString& path, int cause) {
    switch (result) {
        case platform::ReadResult::Read:
            return;
        case platform::ReadResult::CannotOpen:
            // A cause of 0 means there is no system error to show, so the kind of file is looked
            // up to explain the failure instead.
            throw ConversionError(Failure{FailureKind::CannotOpen, path, cause, 0,
                                          cause == 0 ? whatIsNotAFile(path) : QString()});
        case platform::ReadResult::ReadFailed:
            throw ConversionError(Failure{FailureKind::ReadFailed, path, cause});
    }
}

}  // namespace

QByteArray readPhotoFile(const QString& path, platform::FileTimes* timesBeforeReading) {
    QByteArray bytes;
    int cause = 0;
    const platform::ReadResult result =
        platform::readWholeFile(path, bytes, timesBeforeReading, &cause);
    throwUnlessRead(result, path, cause);
    return bytes;
}

PhotoSource::PhotoSource(const QString& path, platform::FileTimes* timesBeforeReading) {
    platform::ReadResult result = platform::ReadResult::Read;
    int cause = 0;
    file_ = platform::MappedFile::open(path, result, timesBeforeReading, &cause);
    // Checked before file_ is used: a failure leaves the constructor by exception, so a finished
    // PhotoSource has its file open.
    throwUnlessRead(result, path, cause);
    bytes_ = file_->bytes();
}

void PhotoSource::checkUnchanged() const {
    if (file_->changedSinceOpened()) {
        throw ConversionError(Failure{FailureKind::SourceChanged});
    }
}

void PhotoImage::loadFromFile(const QString& path) {
    loadFromBytes(readPhotoFile(path));
}

// Everything derived from the earlier bytes is cleared before the new header is read. If no
// decoder can be opened for the new bytes, the object is left with a size of 0 x 0, no markers and
// no picture, not with a mix of two photos. The options and the least size carry over.
void PhotoImage::loadFromBytes(QByteArray bytes) {
    bytes_ = std::move(bytes);
    hasHeader_ = false;
    header_ = {};
    markers_.clear();
    picture_.reset();
    if (!bytes_.isEmpty()) {
        readHeader();
    }
}

void PhotoImage::readHeader() {
    // Changed in a copy: options_ keeps its colour mode for decode(), which also has no need of
    // the markers.
    DecodeOptions options = options_;
    options.saveMarkers = true;
    options.colour.reset();  // the header only: no colour conversion to prepare
    const std::unique_ptr<PhotoDecoder> decoder = openPhotoDecoder(bytes_, options);
    header_.width = decoder->width();
    header_.height = decoder->height();
    header_.orientation = decoder->orientation();
    // Copied, because the decoder that holds them ends with this method.
    markers_ = decoder->markers();
    hasHeader_ = true;
}

void PhotoImage::setScale(DecodeScale scale) {
    if (options_.scale != scale) {
        options_.scale = scale;
        picture_.reset();
        // The scale changes the size the header reports, so it is read again: a JPEG 4000 wide
        // answers 2000 at Half. Before loading, or with empty bytes, there is no header to
        // refresh.
        if (hasHeader_) {
            readHeader();
        }
    }
}

// Affects the pixels only, so the header stays as read and just the picture is dropped.
void PhotoImage::setPerformance(DecodePerformance performance) {
    if (options_.performance != performance) {
        options_.performance = performance;
        picture_.reset();
    }
}

void PhotoImage::setSmoothing(bool smoothing) {
    if (options_.smoothing != smoothing) {
        options_.smoothing = smoothing;
        picture_.reset();
    }
}

Picture PhotoImage::decode() const {
    if (bytes_.isEmpty()) {
        throw ConversionError(Failure{FailureKind::EmptyFile});
    }
    const std::unique_ptr<PhotoDecoder> decoder = openPhotoDecoder(bytes_, options_);
    // Both sides must be set for a reduction to be asked for, and this has to precede
    // decodeWhole(), which starts the decoder.
    if (leastWidth_ > 0 && leastHeight_ > 0) {
        decoder->reduceToAtLeast(leastWidth_, leastHeight_);
    }
    return decodeWhole(*decoder);
}

const Picture& PhotoImage::picture() {
    if (!picture_) {
        // If decode() throws, picture_ stays empty and the next request tries again.
        picture_ = decode();
    }
    return *picture_;
}

Picture PhotoImage::takePicture() {
    if (picture_) {
        Picture taken = std::move(*picture_);
        // Moving from the picture leaves the optional engaged; without the reset the next
        // picture() would return the emptied object instead of decoding.
        picture_.reset();
        return taken;
    }
    // Goes straight to the caller without being kept, so a later request decodes again.
    return decode();
}

void writePhotoFile(const QString& path, const QByteArray& bytes,
                    const std::optional<platform::FileTimes>& times) {
    int cause = 0;
    // Every result but Written leaves by exception, with the path and the system's cause, so a
    // normal return means that the file was written.
    switch (
        platform::writeFileAtomically(path, bytes, platform::Durability::Normal, times, &cause)) {
        case platform::AtomicWriteResult::Written:
            return;
        case platform::AtomicWriteResult::CannotCreate:
            throw ConversionError(Failure{FailureKind::CannotCreate, path, cause});
        case platform::AtomicWriteResult::WriteFailed:
            throw ConversionError(Failure{FailureKind::WriteFailed, path, cause});
    }
}

}  // namespace kobaru
