// SPDX-License-Identifier: GPL-3.0-or-later
#include "reference_decode.h"

#include "test_pictures.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cctype>

namespace kobaru::testing {

// Runs other programs and turns their output into pictures or JPEG files to compare with.
// referenceDecode passes the standard output of programOutput to pictureOfPnm; cjpegOf goes the
// other way and hands a picture to cjpeg through a temporary PPM file. Failures travel as empty
// values: a failed run is reported once with the program's standard error, the test goes on, and
// the empty bytes become an empty picture.
QByteArray programOutput(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        ADD_FAILURE() << "running " << program.toStdString() << " "
                      << arguments.join(QLatin1Char(' ')).toStdString() << " failed: "
                      << process.readAllStandardError().toStdString();
        return {};
    }
    return process.readAllStandardOutput();
}

namespace {

// The next header number of a PNM file from `at`, skipping white space and
// comments; -1 when there is none.
long nextNumber(const QByteArray& bytes, qsizetype& at) {
    while (at < bytes.size()) {
        const unsigned char c = static_cast<unsigned char>(bytes[at]);
        if (c == '#') {
            while (at < bytes.size() && bytes[at] != '\n') {
                ++at;
            }
        } else if (std::isspace(c) != 0) {
            ++at;
        } else {
            break;
        }
    }
    // Stays -1 when no digit follows, which pictureOfPnm rejects along with zero.
    long value = -1;
    while (at < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[at])) != 0) {
        value = (value < 0 ? 0 : value * 10) + (bytes[at] - '0');
        // Stops a long run of digits before it can overflow, and limits each side to 1000000.
        if (value > 1000000) {
            return -1;
        }
        ++at;
    }
    return value;
}

}  // namespace

Picture pictureOfPnm(const QByteArray& pnm) {
    if (pnm.size() < 2 || pnm[0] != 'P' || (pnm[1] != '5' && pnm[1] != '6')) {
        return {};
    }
    const int channels = pnm[1] == '6' ? 3 : 1;
    qsizetype at = 2;
    // The three calls share `at` and must run in the order of the header: width, height, maxval.
    const long width = nextNumber(pnm, at);
    const long height = nextNumber(pnm, at);
    const long maxval = nextNumber(pnm, at);
    if (width <= 0 || height <= 0 || maxval <= 0 || maxval > 65535) {
        return {};
    }
    // Only one is skipped, as the first sample may itself have the value of a blank or of '#'.
    ++at;  // the one white-space character before the samples
    const int sampleBytes = maxval > 255 ? 2 : 1;
    const qsizetype needed =
        static_cast<qsizetype>(width) * height * channels * sampleBytes;
    // Checked before any sample is read, so the loops below stay inside the buffer. Extra bytes at
    // the end are ignored.
    if (pnm.size() - at < needed) {
        return {};
    }
    const auto* samples = reinterpret_cast<const unsigned char*>(pnm.constData() + at);
    Picture picture = Picture::rgb(static_cast<int>(width), static_cast<int>(height));
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = picture.row(y);
        for (long x = 0; x < width; ++x) {
            for (int c = 0; c < 3; ++c) {
                // A grey sample is read three times, once for each colour of the target pixel.
                const long index = (y * width + x) * channels + (channels == 3 ? c : 0);
                long value = samples[index * sampleBytes];
                if (sampleBytes == 2) {
                    // The high byte comes first: 80 00 is 32768, which at maxval 65535 becomes 128
                    // below.
                    value = value * 256 + samples[index * 2 + 1];
                }
                // To 8 bits, rounded: v * 255 / maxval to the nearest.
                row[x * 3 + c] = static_cast<std::uint8_t>((value * 255 + maxval / 2) / maxval);
            }
        }
    }
    return picture;
}

Picture referenceDecode(const QString& program, const QStringList& arguments) {
    return pictureOfPnm(programOutput(program, arguments));
}

QByteArray cjpegOf(const Picture& picture, const QStringList& options) {
    // Removes the folder with its file on return, so it has to outlive the run of cjpeg.
    QTemporaryDir dir;
    const QString ppm = dir.filePath(QStringLiteral("in.ppm"));
    QByteArray pnm = QStringLiteral("P6\n%1 %2\n255\n")
                         .arg(picture.width())
                         .arg(picture.height())
                         .toLatin1();
    // The bytes go in as they lie in memory, which P6 takes as RGB rows from the top without
    // padding.
    pnm.append(reinterpret_cast<const char*>(picture.bits()),
               static_cast<qsizetype>(picture.byteCount()));
    writeFile(ppm, pnm);
    // The input file comes after the switches. Without an output file named, cjpeg writes to
    // standard output, where programOutput collects it.
    return programOutput(QStringLiteral("cjpeg"),
                         options + QStringList{QStringLiteral("-quality"), QStringLiteral("90"), ppm});
}

}  // namespace kobaru::testing
