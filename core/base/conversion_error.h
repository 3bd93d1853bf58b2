// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <exception>

namespace kobaru {

// Why a conversion (or a run) failed, with its cause as the layer that met it
// saw it: the system's error number, the picture library's own code and message.
// It is worded for the user only where it is shown (failureText).
enum class FailureKind {
    CannotOpen,         // the source: `errorNumber` (0: no plain file, `detail` what it is)
    ReadFailed,         // the source, opened: `errorNumber`
    EmptyFile,          // the source has no bytes
    NotAPicture,        // the source starts as no format read: `libraryCode`, `detail`
    LibraryError,       // its library refused it with a code: `format`, `libraryCode`, `detail`
    BadPicture,         // a library refused it in its own words only: `format`, `detail`
    TooManyScans,       // a progressive JPEG whose scans ask for far more work than its size
    SourceChanged,      // the source changed (size or time) while it was read
    OutOfMemory,        // the picture does not fit in memory
    PictureTooLarge,    // sides beyond what the program reads or makes at all: `detail` "W × H"
    InvalidSize,        // a header's sides that no picture has (negative): `detail` "W × H"
    DataCutShort,       // fewer bytes than its picture takes at the least: `format`, `detail`
    BeyondLimits,       // a library's own limit (libheif's security limits): `format`, `detail`
    NoSize,             // a picture of no size has no side ratio (0 / 0)
    CannotCreate,       // the output: `errorNumber`
    WriteFailed,        // the output, created: `errorNumber`
    NotAnInteger,       // `detail`: the size field's text
    ScaleOutOfRange,    // `detail`: the size field's text, a percent outside 1-100
    MissingSaveFolder,  // `path`: the save folder
    ListFailed,         // a list of files could not be read on: `path` the list, `detail` why
    Unexpected,         // a fault of the program: `detail`, its own words if any
};

// The `detail` of CannotOpen for a source that is no plain file: what it is.
namespace not_a_file {
inline constexpr char16_t kFolder[] = u"folder";
inline constexpr char16_t kNamedPipe[] = u"named pipe";
inline constexpr char16_t kDevice[] = u"device";
inline constexpr char16_t kSocket[] = u"socket";
}  // namespace not_a_file

struct Failure {
    Failure() = default;
    Failure(FailureKind kind, QString path = {}, int errorNumber = 0, int libraryCode = 0,
            QString detail = {})
        : kind(kind),
          path(std::move(path)),
          errorNumber(errorNumber),
          libraryCode(libraryCode),
          detail(std::move(detail)) {}

    FailureKind kind = FailureKind::Unexpected;
    QString path;         // the file concerned; empty until a layer that knows it fills it in
    int errorNumber = 0;  // errno
    int libraryCode = 0;  // the picture library's own code for what it refused
    QString detail;
    QString format;  // the format of a picture its library refused ("PNG")

    bool operator==(const Failure&) const = default;
};

// A picture of `format` that its library refused, for `reason` (the
// library's own words).
Failure badPicture(QString format, QString reason);
// A failure of `kind` about a picture of `format`, for `reason`.
Failure pictureFailure(FailureKind kind, QString format, QString reason);
// A picture of `format` its library refused with its own `code` and words
// (`reason`, as the library gave them).
Failure libraryError(QString format, int code, QString reason);

// A failure thrown through the layers; the layer that knows the file's path
// fills it in (withPath) and the edge words it.
class ConversionError : public std::exception {
  public:
    explicit ConversionError(Failure failure);

    const Failure& failure() const noexcept { return failure_; }
    // A plain description for logs and debuggers; never shown to the user.
    const char* what() const noexcept override { return what_.constData(); }

  private:
    Failure failure_;
    QByteArray what_;
};

// `failure` naming `path`, unless it names a file already.
Failure withPath(Failure failure, const QString& path);

// Runs `work`; a ConversionError it throws names `path`, unless it names a
// file already (the decoder sees bytes, not the file they came from).
template <typename Work>
auto namingFile(const QString& path, Work&& work) -> decltype(work()) {
    try {
        return work();
    } catch (const ConversionError& e) {
        throw ConversionError(withPath(e.failure(), path));
    }
}

}  // namespace kobaru
