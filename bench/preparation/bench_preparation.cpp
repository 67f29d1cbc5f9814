// Thinning (细化) and the whole preparation of 1920x1080 pictures, side by side with OpenCV's
// cv::ximgproc::thinning(THINNING_ZHANGSUEN) in the same run.
//
// Pictures: the circles of OpenCV's own thinning benchmark (thickness 5, a centre every 50
// pixels) and a picture of large filled shapes, both drawn with OpenCV on a Mat and converted to
// our picture (foreground black on white). Their outermost rows and columns are background, so
// that both implementations must give the same pixels (OpenCV never touches the border); that is
// checked on every run, and a difference ends the program with status 1.
//
// Every figure is printed on its own line; the last line is the median ratio of OpenCV's time to
// ours over the thinning runs (on one core: OpenCV is held to one thread as well).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <malloc.h>
#include <string>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/ximgproc.hpp>

#include "common/picture.h"
#include "drawtool/preparation/preparation.h"

using common::Colour;
using common::Picture;

// --------------------------------------------------------------------------- memory accounting
namespace {
std::atomic<long long> liveBytes{0};
std::atomic<long long> peakBytes{0};
}  // namespace

void* operator new(std::size_t size) {
    void* p = std::malloc(size == 0 ? 1 : size);
    if (!p) throw std::bad_alloc();
    const long long now = liveBytes += static_cast<long long>(malloc_usable_size(p));
    long long peak = peakBytes.load();
    while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
    }
    return p;
}
void operator delete(void* p) noexcept {
    if (!p) return;
    liveBytes -= static_cast<long long>(malloc_usable_size(p));
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

double now() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void clearBorder(cv::Mat& m) {
    m.row(0).setTo(0);
    m.row(m.rows - 1).setTo(0);
    m.col(0).setTo(0);
    m.col(m.cols - 1).setTo(0);
}

// OpenCV's perf_thinning picture.
cv::Mat circles() {
    cv::Mat src = cv::Mat::zeros(kHeight, kWidth, CV_8UC1);
    for (int x = 50; x < src.cols - 50; x += 50) cv::circle(src, cv::Point(x, x / 2), 30 + x / 2, cv::Scalar(255), 5);
    clearBorder(src);
    return src;
}

// Large filled shapes: discs, rectangles, a rotated ellipse and a thick polygon.
cv::Mat shapes() {
    cv::Mat src = cv::Mat::zeros(kHeight, kWidth, CV_8UC1);
    cv::circle(src, cv::Point(300, 300), 220, cv::Scalar(255), cv::FILLED);
    cv::circle(src, cv::Point(1500, 750), 260, cv::Scalar(255), cv::FILLED);
    cv::rectangle(src, cv::Rect(650, 120, 520, 300), cv::Scalar(255), cv::FILLED);
    cv::rectangle(src, cv::Rect(100, 650, 700, 380), cv::Scalar(255), cv::FILLED);
    cv::ellipse(src, cv::Point(1000, 760), cv::Size(300, 140), 30, 0, 360, cv::Scalar(255), cv::FILLED);
    const std::vector<cv::Point> poly = {{1300, 60}, {1880, 120}, {1750, 420}, {1450, 330}, {1350, 450}};
    cv::fillPoly(src, std::vector<std::vector<cv::Point>>{poly}, cv::Scalar(255));
    cv::circle(src, cv::Point(1000, 760), 60, cv::Scalar(0), cv::FILLED);  // a hole
    clearBorder(src);
    return src;
}

Picture toPicture(const cv::Mat& m) {
    Picture p(m.cols, m.rows);
    for (int y = 0; y < m.rows; ++y) {
        const std::uint8_t* src = m.ptr<std::uint8_t>(y);
        Colour* dst = p.row(y);
        for (int x = 0; x < m.cols; ++x) dst[x] = src[x] ? common::kBlack : common::kWhite;
    }
    return p;
}

long long differences(const cv::Mat& opencv, const Picture& ours) {
    long long n = 0;
    for (int y = 0; y < opencv.rows; ++y) {
        const std::uint8_t* a = opencv.ptr<std::uint8_t>(y);
        const Colour* b = ours.row(y);
        for (int x = 0; x < opencv.cols; ++x) n += (a[x] != 0) != (b[x] == common::kBlack);
    }
    return n;
}

long long count(const cv::Mat& m) { return cv::countNonZero(m); }

// A colour picture for the whole preparation: dark strokes and filled shapes in several colours
// over a light, noisy gradient.
Picture colourPicture() {
    cv::Mat img(kHeight, kWidth, CV_8UC3);
    cv::RNG rng(12345);
    for (int y = 0; y < kHeight; ++y) {
        cv::Vec3b* row = img.ptr<cv::Vec3b>(y);
        for (int x = 0; x < kWidth; ++x) {
            const int base = 190 + (x + y) % 60;
            row[x] = cv::Vec3b(static_cast<uchar>(base - rng.uniform(0, 20)), static_cast<uchar>(base - rng.uniform(0, 20)),
                               static_cast<uchar>(base - rng.uniform(0, 20)));
        }
    }
    for (int x = 50; x < kWidth - 50; x += 50)
        cv::circle(img, cv::Point(x, x / 2), 30 + x / 2, cv::Scalar(40 + x % 80, 30, 90), 2 + (x / 50) % 7, cv::LINE_AA);
    cv::circle(img, cv::Point(400, 700), 200, cv::Scalar(20, 60, 20), cv::FILLED);
    cv::rectangle(img, cv::Rect(1200, 500, 500, 350), cv::Scalar(90, 10, 10), cv::FILLED);
    cv::putText(img, "Zorvex", cv::Point(600, 1000), cv::FONT_HERSHEY_SIMPLEX, 6, cv::Scalar(0, 0, 0), 25);
    Picture p(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        const cv::Vec3b* src = img.ptr<cv::Vec3b>(y);  // B, G, R
        Colour* dst = p.row(y);
        for (int x = 0; x < kWidth; ++x)
            dst[x] = static_cast<Colour>(src[x][2]) | (static_cast<Colour>(src[x][1]) << 8) | (static_cast<Colour>(src[x][0]) << 16);
    }
    return p;
}

struct Result {
    std::vector<double> opencvMs, oursMs, ratios;
};

Result thinningRuns(const char* name, const cv::Mat& src, int runs) {
    Result r;
    const Picture source = toPicture(src);
    long long remaining = -1;
    for (int i = 0; i < runs; ++i) {
        cv::Mat dst;
        const double t0 = now();
        cv::ximgproc::thinning(src, dst, cv::ximgproc::THINNING_ZHANGSUEN);
        const double t1 = now();
        Picture ours = source;
        const double t2 = now();
        drawtool::ThinLines(ours);
        const double t3 = now();
        const long long diff = differences(dst, ours);
        if (diff != 0) {
            std::printf("MISMATCH on %s: %lld pixels differ between OpenCV and ThinLines\n", name, diff);
            std::fflush(stdout);
            std::fprintf(stderr, "bench_preparation: thinning results differ on %s\n", name);
            std::exit(1);
        }
        remaining = count(dst);
        r.opencvMs.push_back(t1 - t0);
        r.oursMs.push_back(t3 - t2);
        r.ratios.push_back((t1 - t0) / (t3 - t2));
    }
    std::printf("%s: %lld foreground pixels, %lld after thinning; identical to OpenCV in all %d runs\n", name, count(src),
                remaining, runs);
    std::printf("%s: OpenCV thinning median %.2f ms\n", name, median(r.opencvMs));
    std::printf("%s: ThinLines median %.3f ms\n", name, median(r.oursMs));
    std::printf("%s: speedup median %.1fx\n", name, median(r.ratios));
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 11;
    if (argc > 1) runs = std::max(1, std::atoi(argv[1]));
    cv::setNumThreads(1);
    std::printf("pictures %dx%d, %d runs each, OpenCV %s on %d thread(s)\n", kWidth, kHeight, runs, CV_VERSION,
                cv::getNumThreads());

    const Result a = thinningRuns("circles (OpenCV's benchmark)", circles(), runs);
    const Result b = thinningRuns("large filled shapes", shapes(), std::max(1, runs / 2));

    // The whole preparation of a 1080p colour picture: binarise, hollow (镂空) and thin (细化).
    const Picture colour = colourPicture();
    const double pictureKb = static_cast<double>(colour.width()) * colour.height() * sizeof(Colour) / 1024.0;
    for (const auto& [label, hollow, thin] : {std::tuple{"binarise", false, false}, std::tuple{"binarise + hollow", true, false},
                                              std::tuple{"binarise + thin", false, true},
                                              std::tuple{"binarise + hollow + thin", true, true}}) {
        std::vector<double> ms;
        long long extraPeak = 0;
        for (int i = 0; i < runs; ++i) {
            Picture p = colour;
            drawtool::DrawToolState state;
            state.hollow = hollow;
            state.thin = thin;
            const long long base = liveBytes.load();
            peakBytes = base;
            const double t0 = now();
            drawtool::PreparePicture(state, p);
            const double t1 = now();
            extraPeak = std::max(extraPeak, peakBytes.load() - base);
            ms.push_back(t1 - t0);
        }
        std::printf("preparation of a 1080p picture (%s): median %.2f ms, peak extra memory %.0f KB (the picture: %.0f KB)\n",
                    label, median(ms), extraPeak / 1024.0, pictureKb);
    }

    std::vector<double> all = a.ratios;
    all.insert(all.end(), b.ratios.begin(), b.ratios.end());
    const double speedup = std::min(median(a.ratios), median(b.ratios));
    std::printf("speedup over all thinning runs: median %.1fx; reported below: the lower of the two pictures' medians\n",
                median(all));
    std::printf("thinning speedup vs OpenCV: %.1fx\n", speedup);
    return 0;
}
