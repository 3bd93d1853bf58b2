// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Fixtures of the photo formats made by other programs (ImageMagick, netpbm,
// exiftool) from samples the test writes, and the reference pictures those
// programs decode them to: what the readers of PNG, GIF and BMP are
// compared with.

#include "core/base/picture.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <random>
#include <vector>

namespace kobaru::testing {

// Samples of a picture, `channels` a pixel, each 0..maxval (the last channel
// alpha when there are 2 or 4).
struct Samples {
    int width = 0;
    int height = 0;
    int channels = 0;
    unsigned maxval = 0;
    std::vector<unsigned> values;

    unsigned at(int x, int y, int c) const {
        return values[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                       static_cast<std::size_t>(x)) *
                          static_cast<std::size_t>(channels) +
                      static_cast<std::size_t>(c)];
    }
};

// Random samples; an alpha channel is often fully transparent or opaque, as
// in real pictures, and anything between otherwise. With `colours` > 0 the
// colours are drawn from that many, so that palette formats hold them all.
inline Samples randomSamples(int width, int height, int channels, unsigned maxval,
                             std::uint32_t seed, int colours = 0) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<unsigned> sample(0, maxval);
    std::vector<std::vector<unsigned>> palette(static_cast<std::size_t>(colours));
    const bool alpha = channels == 2 || channels == 4;
    const int colourChannels = alpha ? channels - 1 : channels;
    for (auto& entry : palette) {
        for (int c = 0; c < colourChannels; ++c) {
            entry.push_back(sample(random));
        }
    }
    Samples samples{width, height, channels, maxval, {}};
    for (int i = 0; i < width * height; ++i) {
        const std::size_t pick = colours > 0 ? random() % static_cast<unsigned>(colours) : 0;
        for (int c = 0; c < colourChannels; ++c) {
            samples.values.push_back(colours > 0 ? palette[pick][static_cast<std::size_t>(c)]
                                                 : sample(random));
        }
        if (alpha) {
            const unsigned kind = random() % 3;
            samples.values.push_back(kind == 0 ? 0 : kind == 1 ? maxval : sample(random));
        }
    }
    return samples;
}

// The samples as a PAM file (netpbm's format with alpha), which ImageMagick
// and netpbm both read.
inline QByteArray pamOf(const Samples& samples) {
    const char* tuple = samples.channels == 1   ? "GRAYSCALE"
                        : samples.channels == 2 ? "GRAYSCALE_ALPHA"
                        : samples.channels == 3 ? "RGB"
                                                : "RGB_ALPHA";
    QByteArray pam = QStringLiteral("P7\nWIDTH %1\nHEIGHT %2\nDEPTH %3\nMAXVAL %4\nTUPLTYPE %5\n"
                                    "ENDHDR\n")
                         .arg(samples.width)
                         .arg(samples.height)
                         .arg(samples.channels)
                         .arg(samples.maxval)
                         .arg(QLatin1String(tuple))
                         .toLatin1();
    for (const unsigned v : samples.values) {
        if (samples.maxval > 255) {
            pam.append(static_cast<char>(v >> 8));
        }
        pam.append(static_cast<char>(v & 0xFF));
    }
    return pam;
}

// The samples of a binary PNM file (P5 or P6) as written, at its own depth;
// nothing for a malformed one.
inline Samples pnmSamples(const QByteArray& pnm) {
    if (pnm.size() < 2 || pnm[0] != 'P' || (pnm[1] != '5' && pnm[1] != '6')) {
        return {};
    }
    qsizetype at = 2;
    auto number = [&]() {
        while (at < pnm.size() && std::isspace(static_cast<unsigned char>(pnm[at])) != 0) {
            ++at;
        }
        unsigned value = 0;
        while (at < pnm.size() && std::isdigit(static_cast<unsigned char>(pnm[at])) != 0) {
            value = value * 10 + static_cast<unsigned>(pnm[at++] - '0');
        }
        return value;
    };
    Samples samples;
    samples.channels = pnm[1] == '6' ? 3 : 1;
    samples.width = static_cast<int>(number());
    samples.height = static_cast<int>(number());
    samples.maxval = number();
    ++at;
    const int bytes = samples.maxval > 255 ? 2 : 1;
    const qsizetype count =
        static_cast<qsizetype>(samples.width) * samples.height * samples.channels;
    if (pnm.size() - at < count * bytes) {
        return {};
    }
    const auto* data = reinterpret_cast<const unsigned char*>(pnm.constData() + at);
    for (qsizetype i = 0; i < count; ++i) {
        samples.values.push_back(bytes == 2 ? (unsigned{data[2 * i]} << 8) | data[2 * i + 1]
                                            : data[i]);
    }
    return samples;
}

// The colours of `colour` (grey or RGB samples) over white by `alpha` (grey
// samples of the same depth; none: opaque), each rounded to the nearest
// 8-bit value: round(v * 255 / maxval) of v = round((a c + (max - a) max) / max).
inline Picture overWhite(const Samples& colour, const Samples* alpha) {
    Picture picture = Picture::rgb(colour.width, colour.height);
    const std::uint64_t max = colour.maxval;
    for (int y = 0; y < colour.height; ++y) {
        for (int x = 0; x < colour.width; ++x) {
            const std::uint64_t a = alpha != nullptr ? alpha->at(x, y, 0) : max;
            for (int c = 0; c < 3; ++c) {
                const std::uint64_t v = colour.at(x, y, colour.channels == 3 ? c : 0);
                const std::uint64_t composited = (2 * (a * v + (max - a) * max) + max) / (2 * max);
                picture.row(y)[3 * x + c] =
                    static_cast<std::uint8_t>((2 * composited * 255 + max) / (2 * max));
            }
        }
    }
    return picture;
}

// A folder of fixtures; commands run in it with the shell.
class FixtureFolder {
  public:
    QString path(const QString& name) const { return dir_.filePath(name); }
    void write(const QString& name, const QByteArray& bytes) const {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    QByteArray read(const QString& name) const {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Runs `command` with the shell in the folder; answers its output. A
    // command that fails fails the test.
    QByteArray run(const QString& command) const {
        QProcess shell;
        shell.setWorkingDirectory(dir_.path());
        shell.start(QStringLiteral("sh"), {QStringLiteral("-c"), command});
        if (!shell.waitForFinished(60000) || shell.exitStatus() != QProcess::NormalExit ||
            shell.exitCode() != 0) {
            ADD_FAILURE() << command.toStdString() << " failed: "
                          << shell.readAllStandardError().toStdString();
            return {};
        }
        return shell.readAllStandardOutput();
    }

    // ImageMagick's decode of `file` over white at the file's `depth`: its
    // colours and its alpha read apart, composited by the rule above (its own
    // compositing rounds otherwise).
    Picture referenceOverWhite(const QString& file, int depth, bool alpha) const {
        const QString d = QString::number(depth);
        const Samples colour = pnmSamples(run(
            QStringLiteral("convert '%1' -alpha off -depth %2 ppm:-").arg(file, d)));
        if (!alpha) {
            return overWhite(colour, nullptr);
        }
        const Samples opacity = pnmSamples(run(
            QStringLiteral("convert '%1' -alpha extract -depth %2 pgm:-").arg(file, d)));
        return overWhite(colour, &opacity);
    }

  private:
    QTemporaryDir dir_;
};

// ImageMagick's 8-bit decode of `file` flattened on white.
inline Picture referenceOnWhite(const FixtureFolder& folder, const QString& file) {
    return overWhite(pnmSamples(folder.run(
                         QStringLiteral("convert '%1' -background white -flatten -alpha off "
                                        "-depth 8 ppm:-")
                             .arg(file))),
                     nullptr);
}

// Every pixel of `actual` (24-bit or palette) is the one of `expected`.
inline void expectSamePixels(const Picture& actual, const Picture& expected) {
    ASSERT_EQ(actual.width(), expected.width());
    ASSERT_EQ(actual.height(), expected.height());
    int differences = 0;
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            const Rgb a = actual.colorAt(x, y);
            const Rgb e = expected.colorAt(x, y);
            if (!(a == e) && differences++ < 3) {
                ADD_FAILURE() << "pixel " << x << "," << y << ": " << int{a.r} << " " << int{a.g}
                              << " " << int{a.b} << ", expected " << int{e.r} << " " << int{e.g}
                              << " " << int{e.b};
            }
        }
    }
    EXPECT_EQ(differences, 0);
}

}  // namespace kobaru::testing
