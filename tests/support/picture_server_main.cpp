// picture_server PICTURE.png...: a results page on loopback for the README's pictures. Serves
// each picture as /p/N.png and a page "/i" (whatever the query) that shows them in order, prints
// "http://127.0.0.1:PORT" and serves until its standard input ends.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "tests/support/http_server.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: picture_server PICTURE.png...\n");
        return 2;
    }
    testsupport::HttpServer server;
    std::string page = "<html><body>";
    for (int n = 1; n < argc; ++n) {
        std::ifstream in(argv[n], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "picture_server: cannot read %s\n", argv[n]);
            return 1;
        }
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        const std::string path = "/p/" + std::to_string(n) + ".png";
        server.add(path, testsupport::respond(bytes, "image/png"));
        page += "<a href=\"#\"><img src=\"" + path + "\"></a>";
    }
    server.add("/i", testsupport::respond(page + "</body></html>"));
    std::printf("%s\n", server.url("").c_str());
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    return 0;
}
