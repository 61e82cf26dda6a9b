// sneakypuff-server's command line: help, and one clear line with status 2 for a bad option.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {
struct Outcome {
    int status;
    std::string err;
};
Outcome RunServer(const std::string& arguments) {
    // The order of the redirections matters: stderr is first pointed at the pipe, then stdout
    // alone goes to /dev/null. The other way round, both would be discarded and err would stay
    // empty.
    std::string command = std::string("'") + SP_SERVER_BINARY + "' " + arguments + " 2>&1 >/dev/null";
    std::string err;
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe)) err += buffer;
    const int status = pclose(pipe);
    // A shell that did not exit normally gives -1, which matches neither status expected below.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, err};
}
} // namespace

TEST(ServerCommandLine, BadOptionsExit2WithOneLine) {
    for (const char* bad : {"--port 0", "--port x", "--port 70000", "--database nowhere.db", "--database sqlite:",
                            "--threads 0", "--no-such-option", "--score-rate -1"}) {
        SCOPED_TRACE(bad);
        Outcome o = RunServer(bad);
        EXPECT_EQ(o.status, 2);
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test.
        EXPECT_EQ(o.err.rfind("sneakypuff-server: ", 0), 0u) << o.err;
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
    }
    EXPECT_EQ(RunServer("--help").status, 0);
}
