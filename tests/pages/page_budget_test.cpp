// Hostile pages against the whole-load budgets: one deadline for the page, its parse and its
// pictures, a budget of decoded pixels, a cap on downloaded picture bytes and on the elements kept.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>

#include "page/nesting_cap.h"
#include "page/page_fetch.h"
#include "page/page_loading.h"
#include "tests/support/http_server.h"
#include "tests/support/test_pictures.h"

namespace {

using namespace std::chrono_literals;
using platform::page::LoadSettings;
using platform::page::PageModel;
using testsupport::respond;

// Room for a busy machine; without the budgets each of these pages takes a minute or more.
constexpr std::chrono::milliseconds kGenerousTimeOut = 60s;

struct Loaded {
    std::shared_ptr<PageModel> page;
    std::chrono::steady_clock::duration took;
    int pictures = 0;            // decoded
    std::int64_t pixels = 0;     // decoded, in all
};

class PageBudget : public testing::Test {
protected:
    Loaded load(const std::string& path, const LoadSettings& settings) {
        platform::page::FetchShare share;
        std::atomic<bool> cancelled{false};
        Loaded loaded;
        auto start = std::chrono::steady_clock::now();
        loaded.page = platform::page::loadPage(share, server.url(path), settings, cancelled);
        loaded.took = std::chrono::steady_clock::now() - start;
        for (const auto& picture : loaded.page->pictures)
            if (picture) {
                ++loaded.pictures;
                loaded.pixels += std::int64_t{picture->width()} * picture->height();
            }
        return loaded;
    }

    testsupport::HttpServer server;
};

TEST_F(PageBudget, LargePicturesBeyondTheDecodedBudgetCountAsNotLoaded) {
    // Twelve distinct 8192 x 8192 pictures of a few kilobytes each, 256 MB apiece decoded.
    const std::string big = testpictures::largePng(8192, 8192);
    std::string html = "<body>";
    for (int i = 0; i < 12; ++i) {
        server.add("/big" + std::to_string(i) + ".png", respond(big, "image/png"));
        html += "<img src=big" + std::to_string(i) + ".png>";
    }
    const std::string small = testpictures::encodePng(testpictures::samplePicture());
    server.add("/small.png", respond(small, "image/png"));
    server.add("/big.html", respond(html + "<img src=small.png>"));

    LoadSettings settings;
    settings.timeout = kGenerousTimeOut;
    Loaded loaded = load("/big.html", settings);
    EXPECT_LT(loaded.took, settings.timeout);
    EXPECT_LE(loaded.pixels * 4, std::int64_t(settings.pictureBudget));
    // One large picture fills the budget; the small one fits only when it came first.
    EXPECT_GE(loaded.pictures, 1);
    EXPECT_LE(loaded.pictures, 2);
    EXPECT_EQ(loaded.page->pictures.size(), 13u);

    // A budget of 16 KB keeps a small picture and refuses a large one.
    settings.pictureBudget = 16u << 10;
    server.add("/both.html", respond("<img src=small.png><img src=big0.png>"));
    loaded = load("/both.html", settings);
    ASSERT_TRUE(loaded.page->pictures[0]);
    EXPECT_FALSE(loaded.page->pictures[1]);
}

TEST_F(PageBudget, DownloadedPictureBytesHaveACapPerPage) {
    const std::string picture = testpictures::encodeBmp(testpictures::samplePicture(100, 100));  // ~30 KB
    std::string html;
    for (int i = 0; i < 3; ++i) {
        server.add("/p" + std::to_string(i) + ".bmp", respond(picture, "image/bmp"));
        html += "<img src=p" + std::to_string(i) + ".bmp>";
    }
    server.add("/three.html", respond(html));
    LoadSettings settings;
    settings.parallelPictures = 1;  // one after the other, so that the third is the one over the cap
    settings.pictureBytesCap = picture.size() * 5 / 2;
    Loaded loaded = load("/three.html", settings);
    ASSERT_EQ(loaded.page->pictures.size(), 3u);
    EXPECT_TRUE(loaded.page->pictures[0]);
    EXPECT_TRUE(loaded.page->pictures[1]);
    EXPECT_FALSE(loaded.page->pictures[2]);
}

TEST_F(PageBudget, MillionsOfElementsAreCutAtTheCapWithinTheTimeOut) {
    // 4 million img tags, 60 MB: the page is kept up to its first kMaxElements start tags.
    std::string html = "<html><body>";
    html.reserve(61u << 20);
    for (int i = 0; i < 4'000'000; ++i) html += "<img src=a.jpg>";
    server.add("/many.html", respond(html + "</body></html>"));
    html = {};
    LoadSettings settings;
    settings.timeout = kGenerousTimeOut;
    Loaded loaded = load("/many.html", settings);
    EXPECT_LT(loaded.took, settings.timeout);
    std::size_t images = 0;
    for (std::uint32_t index : loaded.page->elements)
        if (loaded.page->nodes[index].tag == "img") ++images;
    EXPECT_EQ(images, platform::page::kMaxElements - 2);  // html and body count too
    EXPECT_LE(loaded.page->elements.size(), platform::page::kMaxElements + 1);  // and the head the parser adds
    EXPECT_EQ(loaded.page->pictureAddresses, std::vector<std::string>{server.url("/a.jpg")});
}

}  // namespace
