// Writes the give-up button picture as a 24-bit BMP: giveup_picture_writer <path>. Run by the build to
// make KEdata/giveup.bmp.
#include <cstdio>
#include <exception>

#include "common/bmp.h"
#include "console/plugin/giveup_picture.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: giveup_picture_writer <path of the BMP to write>\n");
        return 2;
    }
    try {
        common::writeBmpFile(argv[1], plugin::drawGiveUpButton());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "giveup_picture_writer: %s\n", error.what());
        return 1;
    }
    return 0;
}
