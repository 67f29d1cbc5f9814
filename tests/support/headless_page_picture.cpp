/*
 * Runs Chromium once per call as a child process that photographs an HTML page, then decodes the
 * PNG it leaves. Page, profile and picture share one new temporary folder, which goes when the
 * function returns or throws. The child's exit status is not consulted: a missing or undecodable
 * picture is what counts as failure.
 */
#include "tests/support/headless_page_picture.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>
#include <vector>

#include "common/png.h"
#include "tests/support/tied_child.h"

namespace testsupport {

common::Picture headlessPagePicture(const std::string& html, int width, int height) {
    char folder[] = "/tmp/headless_page_XXXXXX";
    if (!mkdtemp(folder)) throw std::runtime_error("cannot make a folder for the page");
    const std::filesystem::path root = folder;
    struct Remove {
        std::filesystem::path path;
        ~Remove() {
            std::error_code ignored;
            // The error_code form does not throw on a failed removal, which matters while another
            // exception is unwinding.
            std::filesystem::remove_all(path, ignored);
        }
    } remove{root};
    // The temporary stream closes at the end of this statement, so the page is written out before
    // Chromium starts.
    std::ofstream(root / "page.html", std::ios::binary) << html;
    std::vector<std::string> arguments{
        "chromium", "--headless", "--disable-gpu", "--hide-scrollbars", "--force-device-scale-factor=1",
        "--no-first-run", "--disable-extensions", "--disable-background-networking", "--disable-component-update",
        "--user-data-dir=" + (root / "profile").string(),
        "--window-size=" + std::to_string(width) + "," + std::to_string(height),
        "--screenshot=" + (root / "page.png").string(),
        "file://" + (root / "page.html").string(),
    };
    // Chromium refuses to run as root with its sandbox on; the flag goes right after the program
    // name.
    if (geteuid() == 0) arguments.insert(arguments.begin() + 1, "--no-sandbox");
    TiedChild child;
    child.argv = arguments;
    // A group of its own lets kill(-pid) below reach Chromium's helper processes too.
    child.ownProcessGroup = true;
    child.quiet = true;
    const pid_t pid = startTiedChild(child);
    if (pid < 0) throw std::runtime_error("cannot start chromium");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(-pid, SIGKILL);
            // Blocks until the killed child is reaped, so no zombie stays behind.
            waitpid(pid, &status, 0);
            throw std::runtime_error("headless chromium took more than a minute");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(-pid, SIGKILL);  // helpers that outlived it
    std::ifstream in(root / "page.png", std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    common::Picture picture;
    if (bytes.empty() || !common::decodePng(bytes, picture)) throw std::runtime_error("headless chromium made no picture");
    return picture;
}

}  // namespace testsupport
