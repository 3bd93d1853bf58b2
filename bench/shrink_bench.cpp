// SPDX-License-Identifier: GPL-3.0-or-later
// Speed of the picture kernels on photo-sized pictures (KOBARU_SIMD=scalar,
// sse2 or avx2 picks the kernels' build), and of one photo's conversion and
// whole decode (KOBARU_BENCH_PHOTO=FILE times a real photo instead).
#include "core/run/convert_file.h"
#include "core/base/core_pool.h"
#include "core/formats/decoded_photo.h"
#include "core/formats/jpeg_encoder.h"
#include "core/formats/photo_decoder.h"
#include "core/formats/photo_image.h"
#include "core/base/picture.h"
#include "core/scaling/resample.h"
#include "core/pixels/sharpen.h"
#include "resample_reference.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>

namespace {

using kobaru::Picture;

// The picture is the same in every run because the generator starts from a fixed seed. Each pixel
// draws one noise value from 0 to 23 and adds it to all three channels, so the grain changes
// brightness over three slow ramps.
Picture photoLike(int width, int height) {
    std::mt19937 random(1);
    Picture picture = Picture::rgb(width, height);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = picture.row(y);
        for (int x = 0; x < width; ++x) {
            const int noise = static_cast<int>(random() % 24);
            // The sum wraps at 256 instead of saturating: at x = 3839 with noise 23 it is 479 + 23
            // = 502, stored as 246. Wide pictures therefore get a few hard edges as well as smooth
            // ramps.
            row[3 * x] = static_cast<std::uint8_t>((x / 8 + noise) & 0xFF);
            row[3 * x + 1] = static_cast<std::uint8_t>((y / 6 + noise) & 0xFF);
            row[3 * x + 2] = static_cast<std::uint8_t>(((x + y) / 16 + noise) & 0xFF);
        }
    }
    return picture;
}

const Picture& source() {
    // Built at the first call and shared from then on, so the resample benchmarks all read the
    // same pixels.
    static const Picture picture = photoLike(3840, 2160);
    return picture;
}

void resampleTo(benchmark::State& state, int width, int height) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(kobaru::resample(source(), width, height));
    }
    // Items are source pixels, 3840 x 2160 = 8294400 a turn whatever the target size, so the rates
    // of different targets compare directly.
    state.SetItemsProcessed(state.iterations() * source().width() * source().height());
}

void BM_Resample_3840x2160_to_160(benchmark::State& state) {
    resampleTo(state, 160, 90);
}
void BM_Resample_3840x2160_to_1600(benchmark::State& state) {
    resampleTo(state, 1600, 900);
}
void BM_Resample_3840x2160_to_3999(benchmark::State& state) {
    // The one target wider than the source, which makes this the enlarging case.
    resampleTo(state, 3999, 2249);
}

void BM_ResampleReference_3840x2160_to_1600(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(kobaru::resampleReference(source(), 1600, 900));
    }
    state.SetItemsProcessed(state.iterations() * source().width() * source().height());
}

void BM_Sharpen_1600x900(benchmark::State& state) {
    const Picture start = photoLike(1600, 900);
    for (auto _ : state) {
        // Each turn sharpens a fresh copy; otherwise it would start from the result of the turn
        // before. The copy is part of the measured time.
        Picture picture = start;
        kobaru::sharpen(picture, static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(picture);
    }
    state.SetItemsProcessed(state.iterations() * 1600 * 900);
}

// The large photo of the two benchmarks below: made up, or with
// KOBARU_BENCH_PHOTO=FILE a real one (then the same file for both kinds).
const QByteArray& largeJpeg(bool progressive) {
    static const char* const photo = std::getenv("KOBARU_BENCH_PHOTO");
    static const QByteArray real =
        photo != nullptr ? kobaru::readPhotoFile(QString::fromLocal8Bit(photo)) : QByteArray();
    static const QByteArray baseline = kobaru::encodeJpeg(photoLike(5640, 3172), 90, false);
    static const QByteArray multiScan = kobaru::encodeJpeg(photoLike(5640, 3172), 90, true);
    if (photo != nullptr) {
        return real;
    }
    return progressive ? multiScan : baseline;
}

// One large photo converted alone (baseline, or progressive with the second
// argument): with one core the decoder and the rest take turns, with two
// the second core takes a share of the decode (wall time).
void BM_ConvertJpeg_5640x3172_to_1600(benchmark::State& state) {
    const QByteArray& jpeg = largeJpeg(state.range(1) != 0);
    kobaru::CorePool cores(static_cast<int>(state.range(0)));
    kobaru::DecodePolicy policy;
    policy.cores = &cores;
    kobaru::ConversionSettings settings;
    settings.SizePos = kobaru::SizeMode::smLongSide;
    settings.Size = 1600;
    settings.Metadata = kobaru::MetadataMode::None;
    for (auto _ : state) {
        benchmark::DoNotOptimize(kobaru::convertPhoto(jpeg, settings, nullptr, policy).bytes);
    }
    state.SetItemsProcessed(state.iterations() * 5640 * 3172);
}

// One large photo decoded whole, as the preview and the detail sample do.
void BM_DecodeWhole_5640x3172(benchmark::State& state) {
    const QByteArray& jpeg = largeJpeg(state.range(1) != 0);
    kobaru::CorePool cores(static_cast<int>(state.range(0)));
    const kobaru::CorePool::Claim previewing = cores.forConversion();
    kobaru::DecodeOptions options;
    options.policy.cores = &cores;
    for (auto _ : state) {
        benchmark::DoNotOptimize(kobaru::decodePhoto(jpeg, options));
    }
    state.SetItemsProcessed(state.iterations() * 5640 * 3172);
}

// The detail dialog's sample converted again after a change of a setting
// (to 1600, turned right): from its decode kept since the first conversion
// (held 1) or, as a conversion of its file, decoding it again (held 0).
void BM_SampleAgain_5640x3172_to_1600(benchmark::State& state) {
    const QByteArray& jpeg = largeJpeg(false);
    kobaru::ConversionSettings settings;
    settings.Size = 1600;
    settings.Rotation = kobaru::RotationMode::rmRight90;
    const kobaru::DecodedPhoto held(jpeg, kobaru::conversionDecodeOptions(settings));
    for (auto _ : state) {
        if (state.range(0) != 0) {
            benchmark::DoNotOptimize(kobaru::convertDecoded(*held.decoder(), settings));
        } else {
            benchmark::DoNotOptimize(kobaru::convertPhoto(jpeg, settings));
        }
    }
    state.SetItemsProcessed(state.iterations() * 5640 * 3172);
}

BENCHMARK(BM_Resample_3840x2160_to_160)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Resample_3840x2160_to_1600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Resample_3840x2160_to_3999)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResampleReference_3840x2160_to_1600)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Sharpen_1600x900)->Arg(3)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertJpeg_5640x3172_to_1600)
    ->ArgNames({"cores", "progressive"})
    ->ArgsProduct({{1, 2}, {0, 1}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SampleAgain_5640x3172_to_1600)
    ->ArgNames({"held"})
    ->Arg(0)
    ->Arg(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeWhole_5640x3172)
    ->ArgNames({"cores", "progressive"})
    ->ArgsProduct({{1, 2}, {0, 1}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
