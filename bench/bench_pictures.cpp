// The largest real photos a shop takes of its goods, decoded through the
// picture bound (qv::decodePictureWithin: the header read and charged, then
// the decode): a 50-megapixel progressive JPEG (8 192 × 6 144, as a phone
// saves it) and a 108-megapixel baseline one (12 000 × 9 000), each at the
// size of the goods list's picture box (100 × 71), of the picture window
// (2 048 on a side) and at its own size (a report's picture), against the
// floor: the same decode by the image reader alone, no header read.
// Counters: peak_MB, the growth of the process's peak resident memory
// (VmHWM) over the decode, charged_MB, what the header check charged, and
// header_us, the header check alone. A crafted 30 000² progressive JPEG's
// refusal is measured beside them.
#include "platform/picture/picture_bound.h"
#include "support/jpeg_pictures.h"
#include "support/peak_memory.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <cstdio>

namespace {

QByteArray g_progressive50, g_baseline108, g_crafted;

// A photo-like picture: smooth colours with fine texture, so that the
// encoder writes a file of a photo's size.
QByteArray photo(int w, int h, bool progressive)
{
    QImage img(w, h, QImage::Format_RGB32);
    quint32 seed = 7;
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int grain = int(seed >> 28); // 0 … 15
            line[x] = qRgb((x * 255 / w + grain) & 0xFF, (y * 255 / h + grain) & 0xFF, ((x ^ y) >> 4 & 0x3F) + grain);
        }
    }
    return qvtest::encodeJpeg(img, progressive, 85);
}

// The same progressive encoder's output of a small picture, declaring 30 000².
QByteArray crafted()
{
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(Qt::darkCyan);
    QByteArray out = qvtest::encodeJpeg(img, true);
    const qsizetype sof = out.indexOf("\xFF\xC2");
    out[sof + 5] = char(30000 >> 8), out[sof + 6] = char(30000 & 0xFF);
    out[sof + 7] = char(30000 >> 8), out[sof + 8] = char(30000 & 0xFF);
    return out;
}

const QByteArray &picture(int which) { return which == 0 ? g_progressive50 : which == 1 ? g_baseline108 : g_crafted; }

QSize boundOf(int bound) { return bound == 0 ? QSize() : QSize(bound, bound * 71 / 100); }

// Decodes once an iteration, timing the decode alone and keeping the highest peak growth.
void measure(benchmark::State &state, const std::function<QImage()> &decode, bool refused = false)
{
    double peakMb = 0;
    for (auto _ : state) {
        state.PauseTiming();
        qvtest::PeakMemory peak;
        peak.reset();
        state.ResumeTiming();
        const QImage img = decode();
        state.PauseTiming();
        peakMb = std::max(peakMb, peak.growthMb());
        state.ResumeTiming();
        if (img.isNull() != refused) {
            state.SkipWithError(refused ? "decoded" : "nothing decoded");
            return;
        }
    }
    state.counters["peak_MB"] = peakMb;
}

// Args: picture (0: 50 MP progressive, 1: 108 MP baseline), bound (a box's width, 2048, 0: its own size).
void BM_DecodeWithin(benchmark::State &state)
{
    const QByteArray &bytes = picture(int(state.range(0)));
    const QSize bound = state.range(1) == 2048 ? QSize(2048, 2048) : boundOf(int(state.range(1)));
    measure(state, [&] { return qv::decodePictureWithin(bytes, bound); });
    const qv::PictureHeader h = qv::readPictureHeader(bytes);
    state.counters["charged_MB"] = double(h.decodeBytes) / (1 << 20);
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < 1000; ++i)
        benchmark::DoNotOptimize(qv::readPictureHeader(bytes));
    state.counters["header_us"] = double(t.nsecsElapsed()) / 1000 / 1000;
}

// The floor: the image reader alone, scaling as the bounded decode does.
void BM_DecodeFloor(benchmark::State &state)
{
    const QByteArray &bytes = picture(int(state.range(0)));
    const QSize bound = state.range(1) == 2048 ? QSize(2048, 2048) : boundOf(int(state.range(1)));
    measure(state, [&] {
        QBuffer buf;
        buf.setData(bytes);
        buf.open(QIODevice::ReadOnly);
        QImageReader reader(&buf, "jpeg");
        const QSize size = reader.size();
        if (bound.isValid() && (size.width() > bound.width() || size.height() > bound.height()))
            reader.setScaledSize(size.scaled(bound, Qt::KeepAspectRatio));
        return reader.read();
    });
}

// The crafted picture's refusal (the header read, nothing decoded).
void BM_CraftedRefused(benchmark::State &state)
{
    measure(state, [] { return qv::decodePictureWithin(g_crafted, QSize(100, 71)); }, true);
    state.counters["charged_MB"] = double(qv::readPictureHeader(g_crafted).decodeBytes) / (1 << 20);
}

void decodeArgs(benchmark::internal::Benchmark *b)
{
    for (int which : {0, 1})
        for (int bound : {100, 2048, 0})
            b->Args({which, bound});
}

} // namespace

BENCHMARK(BM_DecodeWithin)->Apply(decodeArgs)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_DecodeFloor)->Apply(decodeArgs)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_CraftedRefused)->Unit(benchmark::kMicrosecond)->Iterations(100)->UseRealTime();

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    g_progressive50 = photo(8192, 6144, true);
    g_baseline108 = photo(12000, 9000, false);
    g_crafted = crafted();
    qvtest::PeakMemory::releaseFreeMemory();
    for (const QByteArray *b : {&g_progressive50, &g_baseline108, &g_crafted}) {
        const qv::PictureHeader h = qv::readPictureHeader(*b);
        std::fprintf(stderr, "%d × %d %s: %.1f MB file, %.0f MB charged (bound %lld MB)\n", h.size.width(),
                     h.size.height(), h.progressive ? "progressive" : "baseline", double(b->size()) / (1 << 20),
                     double(h.decodeBytes) / (1 << 20), qv::kMaxPictureDecodeBytes >> 20);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
