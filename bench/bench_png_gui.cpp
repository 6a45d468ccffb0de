// SPDX-License-Identifier: MIT
// Picture loading: our PNG reader (decode and compose over white, from the file or from memory)
// against QImage loading and a QPainter compose over white, on 4000 × 3000 RGBA and RGB files
// generated here; and our compose step alone against our decode alone.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "pictures/pngunit.h"
#include "support/files.h"
#include "support/pngwriter.h"

namespace {

constexpr std::uint32_t Width = 4000;
constexpr std::uint32_t Height = 3000;

// Smooth colour fields with some noise, the way a photograph compresses; with alpha: opaque,
// clear and half-transparent regions.
bool writePicture(const std::string& path, bool alpha)
{
    const int channels = alpha ? 4 : 3;
    std::vector<png_byte> pixels(std::size_t{Width} * Height * channels);
    std::vector<png_bytep> rows(Height);
    std::uint32_t noise = 12345;
    for (std::uint32_t y = 0; y < Height; ++y) {
        png_bytep row = rows[y] = pixels.data() + std::size_t{y} * Width * channels;
        for (std::uint32_t x = 0; x < Width; ++x) {
            noise = noise * 1664525u + 1013904223u;
            const unsigned n = (noise >> 28) & 7;
            png_bytep p = row + std::size_t{x} * channels;
            p[0] = static_cast<png_byte>((x * 255 / Width + n) & 0xFF);
            p[1] = static_cast<png_byte>((y * 255 / Height + n) & 0xFF);
            p[2] = static_cast<png_byte>(((x + y) / 28 + n) & 0xFF);
            if (alpha)
                p[3] = static_cast<png_byte>(x < Width / 3       ? 255
                                             : x < 2 * Width / 3 ? (y * 255 / Height)
                                                                 : 0);
        }
    }
    const pngtest::TestPng header =
        pngtest::image(Width, Height, alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, 8, {});
    return pngtest::writePngRows(path, header, rows.data());
}

struct Files {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("brimlow_bench_png_" + std::to_string(::getpid()));
    std::string rgba = (dir / "rgba.png").string();
    std::string rgb = (dir / "rgb.png").string();
    Files()
    {
        std::filesystem::create_directories(dir);
        if (!writePicture(rgba, true) || !writePicture(rgb, false))
            std::abort();
    }
    ~Files()
    {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

const std::string& picture(const benchmark::State& state)
{
    static const Files files;
    return state.range(0) != 0 ? files.rgba : files.rgb;
}

void labelOf(benchmark::State& state)
{
    state.SetLabel(state.range(0) != 0 ? "RGBA" : "RGB");
}

void BM_LoadPng(benchmark::State& state)
{
    const std::string& path = picture(state);
    for (auto _ : state) {
        brimlow::RgbImage img;
        if (!brimlow::LoadPng(path, img).ok)
            state.SkipWithError("LoadPng failed");
        benchmark::DoNotOptimize(img.pixels.data());
    }
    labelOf(state);
}

// The same from bytes already in memory: what reading the file itself costs.
void BM_LoadPngBytes(benchmark::State& state)
{
    const std::string bytes = support::readBytes(picture(state));
    for (auto _ : state) {
        brimlow::RgbImage img;
        if (!brimlow::LoadPngBytes(bytes, img).ok)
            state.SkipWithError("LoadPngBytes failed");
        benchmark::DoNotOptimize(img.pixels.data());
    }
    labelOf(state);
}

void BM_QImagePainter(benchmark::State& state)
{
    const QString path = QString::fromStdString(picture(state));
    for (auto _ : state) {
        const QImage img(path);
        if (img.isNull())
            state.SkipWithError("QImage failed");
        QImage canvas(img.size(), QImage::Format_RGB32);
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        painter.drawImage(0, 0, img);
        painter.end();
        benchmark::DoNotOptimize(canvas.constBits());
    }
    labelOf(state);
}

void BM_DecodeOnly(benchmark::State& state)
{
    const std::string& path = picture(state);
    for (auto _ : state) {
        brimlow::PngContext ctx;
        if (brimlow::ReadPng(path, ctx) != brimlow::PngReadStatus::Ok)
            state.SkipWithError("ReadPng failed");
        benchmark::DoNotOptimize(ctx.ImageData);
        brimlow::FreePng(ctx);
    }
    labelOf(state);
}

// The compose step alone: DrawPng onto a canvas already sized (LoadPng minus DecodeOnly shows what
// sizing a fresh canvas adds).
void BM_ComposeOnly(benchmark::State& state)
{
    brimlow::PngContext ctx;
    if (brimlow::ReadPng(picture(state), ctx) != brimlow::PngReadStatus::Ok)
        state.SkipWithError("ReadPng failed");
    const int stride = static_cast<int>((ctx.ImageWidth * 3 + 3) & ~3u);
    brimlow::RgbImage img{static_cast<int>(ctx.ImageWidth), static_cast<int>(ctx.ImageHeight), stride,
                          std::vector<std::uint8_t>(std::size_t(stride) * ctx.ImageHeight, 0xFF)};
    for (auto _ : state) {
        brimlow::DrawPng(ctx, img, 0, 0);
        benchmark::DoNotOptimize(img.pixels.data());
    }
    brimlow::FreePng(ctx);
    labelOf(state);
}

BENCHMARK(BM_LoadPng)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadPngBytes)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QImagePainter)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeOnly)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComposeOnly)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
