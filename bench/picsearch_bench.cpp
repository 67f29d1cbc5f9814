// One picture search asks Vendra for addresses 2 to 10, and every call binds to the page and
// walks it again. Measured beside the floor of the same work: nine walks of an already parsed
// gumbo tree collecting image inputs and imgs and copying entry N.
#include <benchmark/benchmark.h>
#include <gumbo.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "memory/memory_desktop.h"
#include "pages/page_control.h"
#include "platform/backend.h"
#include "platform/event_source.h"
#include "tests/picsearch/vendra_exports.h"
#include "tests/support/http_server.h"

namespace {
// Far more than the ten entries asked for: plainRead gathers the whole list before picking one, so
// this count sets the cost of each read.
constexpr int kImages = 1000;

std::string pageHtml(const std::string& base) {
    std::string html = "<html><head><title>results</title></head><body><div class=\"list\">";
    for (int i = 0; i < kImages; ++i) {
        html += "<a href=\"/view?" + std::to_string(i) + "\"><img src=\"" + base + "/thumb/" + std::to_string(i) +
                ".jpg\" width=\"120\" height=\"90\"></a>";
        // Starts a new list after each tenth link. With 1000 images the last one, i = 999, also
        // opens a list, which stays empty and is closed by the tail added at the return.
        if (i % 10 == 9) html += "</div><div class=\"list\">";
    }
    return html + "</div></body></html>";
}

// Everything both benchmarks share: the served page with a control showing it, the loaded library,
// and a gumbo tree of the same HTML.
struct Fixture {
    testsupport::HttpServer server;
    // Kept as a member because gumbo's nodes point into the text they were parsed from, so it has
    // to live as long as the tree.
    std::string html;
    std::unique_ptr<platform::PageControl> control;
    platform::WindowHandle top = 0;
    vendratest::Vendra vendra;
    GumboOutput* tree = nullptr;

    Fixture() {
        platform::openBackend(platform::BackendKind::Memory);
        html = pageHtml("http://127.0.0.1:" + std::to_string(server.port()));
        testsupport::HttpResponse page;
        page.body = html;
        server.add("/results.html", page);
        top = platform::memory::desktop().createWindow(0, "Shell Embedding");
        control = std::make_unique<platform::PageControl>(top);
        bool loaded = false;
        control->setPageLoadedHandler([&](const std::string&) { loaded = true; });
        control->navigate(server.url("/results.html"));
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // The wait itself dispatches the platform events while it polls for the loaded flag, and
        // gives up after 60 seconds. A failed load only prints a message and setup goes on.
        while (!loaded && std::chrono::steady_clock::now() < deadline) {
            platform::dispatchPlatformEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (!loaded) std::fprintf(stderr, "the page did not load\n");
        std::string why;
        if (!vendra.load(why)) std::fprintf(stderr, "Vendra.so: %s\n", why.c_str());
        tree = gumbo_parse(html.c_str());
    }
    // The library is unloaded while the page and backend still exist. The control is reset by hand
    // because members are destroyed only after this body, which would be after closeBackend.
    ~Fixture() {
        gumbo_destroy_output(&kGumboDefaultOptions, tree);
        vendra.unload();
        control.reset();
        platform::closeBackend();
    }
};

// Built on the first call and kept until the program exits, so both benchmarks work on the same
// page.
Fixture& fixture() {
    static Fixture f;
    return f;
}

const char* attribute(const GumboElement& e, const char* name) {
    const GumboAttribute* a = gumbo_get_attribute(&e.attributes, name);
    return a ? a->value : nullptr;
}

std::string text(const char* value) { return value ? value : ""; }

// Depth first, parent before children, so matches come out in document order. The type check must
// come first, since v is a union and v.element is valid only for element nodes.
void collect(const GumboNode* node, GumboTag tag, std::vector<const GumboNode*>& out) {
    if (node->type != GUMBO_NODE_ELEMENT) return;
    if (node->v.element.tag == tag) out.push_back(node);
    const GumboVector& children = node->v.element.children;
    for (unsigned i = 0; i < children.length; ++i) collect(static_cast<const GumboNode*>(children.data[i]), tag, out);
}

// The list of the reader, read straight off the parsed tree.
std::string plainRead(const GumboOutput* tree, int n) {
    // Image inputs come first, then every img, and n counts from 1. This page has no inputs, so n
    // = 2 takes list[1], the address ending in /thumb/1.jpg. An img without src still holds its
    // place as an empty string, and an n past the end gives an empty string.
    std::vector<std::string> list;
    std::vector<const GumboNode*> inputs, images;
    collect(tree->root, GUMBO_TAG_INPUT, inputs);
    for (const GumboNode* input : inputs) {
        const char* type = attribute(input->v.element, "type");
        if (type && std::string(type) == "image") list.push_back(text(attribute(input->v.element, "src")));
    }
    collect(tree->root, GUMBO_TAG_IMG, images);
    for (const GumboNode* image : images) list.push_back(text(attribute(image->v.element, "src")));
    return n <= static_cast<int>(list.size()) ? list[static_cast<std::size_t>(n) - 1] : std::string();
}

void NineVendraAddressCalls(benchmark::State& run) {
    Fixture& f = fixture();
    for (auto _ : run) {
        for (int n = 2; n <= 10; ++n) benchmark::DoNotOptimize(f.vendra.address[n](f.top));
    }
    // Checked after the timed loop so that it adds nothing to the figure. The page has more than
    // ten images, so an empty tenth address means the page was not read.
    if (!f.vendra.address[10] || !f.vendra.address[10](f.top)) run.SkipWithError("no address from the page");
}
BENCHMARK(NineVendraAddressCalls)->Unit(benchmark::kMillisecond);

void NinePlainGumboReads(benchmark::State& run) {
    Fixture& f = fixture();
    for (auto _ : run) {
        for (int n = 2; n <= 10; ++n) benchmark::DoNotOptimize(plainRead(f.tree, n));
    }
}
BENCHMARK(NinePlainGumboReads)->Unit(benchmark::kMillisecond);

// Prints the usual console table and also keeps the wall and CPU time of each run by name. The
// adjusted times are in the unit a benchmark was registered with, here milliseconds for both.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            milliseconds[r.benchmark_name()] = r.GetAdjustedRealTime();
            cpuMilliseconds[r.benchmark_name()] = r.GetAdjustedCPUTime();
        }
    }
    std::map<std::string, double> milliseconds, cpuMilliseconds;
};
}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    fixture();
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // A benchmark left out by a command line filter has no entry, so the lookup yields 0 and the
    // check below skips the summary, which also avoids dividing by zero.
    const double vendra = reporter.milliseconds["NineVendraAddressCalls"];
    const double plain = reporter.milliseconds["NinePlainGumboReads"];
    const double vendraCpu = reporter.cpuMilliseconds["NineVendraAddressCalls"];
    const double plainCpu = reporter.cpuMilliseconds["NinePlainGumboReads"];
    if (vendra > 0 && plain > 0 && vendraCpu > 0 && plainCpu > 0) {
        std::printf("nine Vendra address calls: %.3f ms, %.3f ms CPU (goal: under 5 ms)\n", vendra, vendraCpu);
        std::printf("nine plain gumbo reads: %.3f ms, %.3f ms CPU\n", plain, plainCpu);
        // CPU time too, since a busy machine stretches the wall clock of either side unevenly.
        std::printf("ratio Vendra/plain walk: %.2f, %.2f by CPU time (goal: within 2)\n", vendra / plain,
                    vendraCpu / plainCpu);
    }
    benchmark::Shutdown();
    return 0;
}
