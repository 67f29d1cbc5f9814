/*
 * Runs a child program with its standard input and output on two pipes, so that a test can write
 * command lines to it and read its answers. The constructor keeps one end of each pipe, send and
 * readLine use those ends on the caller's thread, and the destructor asks the child to quit before
 * waiting for it.
 */
#include "tests/support/line_program.h"

#include "tests/support/tied_child.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace testsupport {

LineProgram::LineProgram(const std::string& program, const std::vector<std::string>& argv, std::string what)
    : what_(std::move(what)) {
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("cannot make pipes for " + what_);
    TiedChild child;
    child.argv = argv.empty() ? std::vector<std::string>{program} : argv;
    child.argv.front() = program;  // started by its path, which it sees as its name
    child.input = in[0];
    child.output = out[1];
    pid_ = startTiedChild(child);
    // With the child's ends closed here, a read from from_ sees end of file once the child is
    // gone.
    close(in[0]);
    close(out[1]);
    to_ = in[1];
    from_ = out[0];
    if (pid_ < 0) throw std::runtime_error("cannot start " + what_);
}

LineProgram::~LineProgram() {
    if (to_ >= 0) {
        const char quit[] = "quit\n";
        (void)!write(to_, quit, sizeof quit - 1);
        close(to_);
    }
    if (from_ >= 0) close(from_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
}

void LineProgram::send(const std::string& line) {
    const std::string text = line + "\n";
    if (write(to_, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        throw std::runtime_error(what_ + " is gone");
}

std::string LineProgram::readLine() {
    std::string line;
    for (;;) {
        pollfd fd{from_, POLLIN, 0};
        if (poll(&fd, 1, 20000) <= 0) throw std::runtime_error(what_ + " does not answer");
        // Single bytes, so nothing beyond the line feed is taken from the pipe.
        char c;
        if (read(from_, &c, 1) != 1) throw std::runtime_error(what_ + " is gone");
        if (c == '\n') return line;
        line += c;
    }
}

}  // namespace testsupport
