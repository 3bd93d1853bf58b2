// SPDX-License-Identifier: GPL-3.0-or-later
// Files and lists built to be slow: a JPEG of countless empty APP1 markers
// and an endless --files-from list. Each is measured beside a yardstick of
// the same size in the same run: the plain photo without the markers, and a
// bare scan for the line breaks of the same list. Their ratios stay flat as
// the count grows when the work is linear.
#include "cli/file_list.h"
#include "core/run/convert_file.h"
#include "core/formats/jpeg_encoder.h"
#include "core/formats/photo_image.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

QByteArray plainPhoto() {
    kobaru::Picture picture = kobaru::Picture::rgb(64, 48);
    std::memset(picture.bits(), 0x80, picture.byteCount());
    return kobaru::encodeJpeg(picture, 75, false);
}

QByteArray withEmptyMarkers(int count) {
    const QByteArray photo = plainPhoto();
    return photo.left(2) + QByteArray("\xFF\xE1\x00\x02", 4).repeated(count) + photo.mid(2);
}

kobaru::ConversionSettings defaults() {
    return {};  // orientation followed, colour profile kept: the markers are read
}

void BM_ConvertWithEmptyMarkers(benchmark::State& state) {
    const QByteArray file = withEmptyMarkers(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(kobaru::convertedBytes(file, defaults()));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ConvertWithEmptyMarkers)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The yardstick: the same photo without the markers.
void BM_ConvertPlainPhoto(benchmark::State& state) {
    const QByteArray file = plainPhoto();
    for (auto _ : state) {
        benchmark::DoNotOptimize(kobaru::convertedBytes(file, defaults()));
    }
}
BENCHMARK(BM_ConvertPlainPhoto)->Unit(benchmark::kMillisecond);

// A list like `yes` writes, `state.range(0)` MB of it in 64 KB blocks.
QByteArray endlessLines(std::int64_t megabytes) {
    return QByteArray("y\n").repeated(static_cast<qsizetype>(megabytes) << 19);
}

void BM_ParseEndlessList(benchmark::State& state) {
    const QByteArray list = endlessLines(state.range(0));
    constexpr qsizetype kBlock = 64 * 1024;
    for (auto _ : state) {
        kobaru::cli::FileListParser parser(kobaru::cli::ListSeparator::Newline);
        qsizetype offset = 0;
        std::int64_t entries = 0;
        QByteArray entry;
        for (bool more = true; more;) {
            switch (parser.next(entry)) {
                case kobaru::cli::FileListParser::Status::Entry:
                    ++entries;
                    break;
                case kobaru::cli::FileListParser::Status::NeedMore:
                    if (offset == list.size()) {
                        parser.endOfInput();
                    } else {
                        const qsizetype n = std::min(kBlock, list.size() - offset);
                        parser.append(list.constData() + offset, n);
                        offset += n;
                    }
                    break;
                default:
                    more = false;
            }
        }
        benchmark::DoNotOptimize(entries);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(list.size()));
}
BENCHMARK(BM_ParseEndlessList)->Arg(4)->Arg(64)->Unit(benchmark::kMillisecond);

// The yardstick: counting the line breaks of the same bytes.
void BM_CountLineBreaks(benchmark::State& state) {
    const QByteArray list = endlessLines(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(list.count('\n'));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(list.size()));
}
BENCHMARK(BM_CountLineBreaks)->Arg(4)->Arg(64)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
