// The built `sneakypuff` command (path in SP_SNEAKYPUFF): a driver on a pipe reads each dump's
// answer before it sends the next line, options give usage errors with status 2, and `play`
// stands in with the headless simulation. Skipped when the path is not set.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "temp_dir.h"

namespace {

constexpr int kTimeoutMs = 60000;  // generous: sanitizer builds are slow; only a hang trips it

// A child process with its standard streams on pipes. Kills the child if a test gives up on it.
class Child {
public:
    explicit Child(const std::vector<std::string>& args) {
        int in[2], out[2], err[2];
        if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) return;
        pid = fork();
        if (pid == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            dup2(err[1], 2);
            for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
            std::vector<char*> argv;
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        close(err[1]);
        stdinFd = in[1];
        stdoutFd = out[0];
        stderrFd = err[0];
    }
    ~Child() {
        CloseInput();
        if (stdoutFd >= 0) close(stdoutFd);
        if (stderrFd >= 0) close(stderrFd);
        if (pid > 0 && !reaped) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool Started() const { return pid > 0; }
    bool Send(const std::string& text) {
        return stdinFd >= 0 && write(stdinFd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    }
    void CloseInput() {
        if (stdinFd >= 0) close(stdinFd);
        stdinFd = -1;
    }
    // Reads standard output until a whole line containing `part` has arrived; empty on timeout
    // or end of output.
    std::string ReadLineContaining(const std::string& part) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTimeoutMs);
        for (;;) {
            size_t start = 0;
            for (size_t nl; (nl = out.find('\n', start)) != std::string::npos; start = nl + 1) {
                std::string line = out.substr(start, nl - start);
                if (line.find(part) != std::string::npos) {
                    out.erase(0, nl + 1);
                    return line;
                }
            }
            out.erase(0, start);
            if (!ReadSome(deadline)) return {};
        }
    }
    // Reads everything to the end and returns the exit status (-1 on timeout or a signal).
    int Finish() {
        CloseInput();
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTimeoutMs);
        while (stdoutFd >= 0 || stderrFd >= 0)
            if (!ReadSome(deadline) && std::chrono::steady_clock::now() >= deadline) return -1;
        int status = 0;
        waitpid(pid, &status, 0);
        reaped = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string out, err;

private:
    // One read from whichever stream has data; false once both have ended or time is up.
    bool ReadSome(std::chrono::steady_clock::time_point deadline) {
        pollfd fds[2] = {{stdoutFd, POLLIN, 0}, {stderrFd, POLLIN, 0}};
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || (stdoutFd < 0 && stderrFd < 0)) return false;
        if (poll(fds, 2, static_cast<int>(left.count())) <= 0) return false;
        for (int i = 0; i < 2; ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buf[4096];
            ssize_t n = read(fds[i].fd, buf, sizeof buf);
            int& fd = i == 0 ? stdoutFd : stderrFd;
            if (n <= 0) {
                close(fd);
                fd = -1;
            } else {
                (i == 0 ? out : err).append(buf, static_cast<size_t>(n));
            }
        }
        return true;
    }
    pid_t pid = -1;
    bool reaped = false;
    int stdinFd = -1, stdoutFd = -1, stderrFd = -1;
};

class SimulateCommand : public ::testing::Test {
protected:
    void SetUp() override {
        const char* path = std::getenv("SP_SNEAKYPUFF");
        if (!path || !*path) GTEST_SKIP() << "SP_SNEAKYPUFF is not set";
        binary = path;
        previousPipeHandler = signal(SIGPIPE, SIG_IGN);  // a child that died must fail the test, not end it
    }
    void TearDown() override {
        if (!binary.empty()) signal(SIGPIPE, previousPipeHandler);
    }
    std::vector<std::string> Args(std::vector<std::string> rest) const {
        rest.insert(rest.begin(), binary);
        return rest;
    }
    std::string binary;
    void (*previousPipeHandler)(int) = SIG_DFL;
};

TEST_F(SimulateCommand, ADriverOnAPipeReadsEachAnswerBeforeItSendsTheNextLine) {
    Child child(Args({"simulate", "-"}));
    ASSERT_TRUE(child.Started());
    ASSERT_TRUE(child.Send("0.5 dump\n"));
    // Input stays open: the answer must come before anything more is sent.
    std::string state = child.ReadLineContaining("\"state\"");
    EXPECT_EQ(state.rfind(R"({"t":0.483,"frame":29,"state":{"scene":")", 0), 0u) << state << "\nstderr: " << child.err;
    ASSERT_TRUE(child.Send("1 end\n"));
    EXPECT_EQ(child.Finish(), 0) << child.err;
    EXPECT_EQ(child.out.find("\"frame\":61"), std::string::npos) << "ran past the end";
}

TEST_F(SimulateCommand, ExitStatusOfOptionsAndScripts) {
    struct Case { std::vector<std::string> args; std::string input; int status; std::string errPart; };
    const Case cases[] = {
        {{"simulate", "--help"}, "", 0, ""},
        {{"play", "--help"}, "", 0, ""},
        {{"simulate", "--fps", "0", "-"}, "", 2, "--fps"},
        {{"simulate", "--fps", "fast", "-"}, "", 2, "--fps"},
        {{"simulate", "--scene", "9", "-"}, "", 2, "--scene 9"},
        {{"simulate", "--pref", "level", "-"}, "", 2, "--pref level"},
        {{"simulate", "--bogus"}, "", 2, "--bogus"},
        {{"frobnicate"}, "", 2, "frobnicate"},
        {{"simulate", "no-such-script.txt"}, "", 2, "cannot open the script no-such-script.txt"},
        {{"simulate", "-"}, "0.5 dump\n0.25 dump\n", 2, "script line 2"},
        {{"simulate", "--pref", "a=1", "--pref", "b=2", "-"}, "0 dump\n", 0, ""},
        // A folder for the settings file is refused before anything is written beside it.
        {{"simulate", "--prefs", ".", "-"}, "", 2, ". is a folder; name the settings file itself, such as ./settings.db"},
        {{"play", "--prefs", "/"}, "", 2, "/ is a folder; name the settings file itself, such as /settings.db"},
        // Every number of both commands is checked for its range, in one clear line.
        {{"simulate", "--seed", "-1", "-"}, "", 2, "--seed: expected a whole number from 0 to 18446744073709551615, not -1"},
        {{"simulate", "--seed", "18446744073709551616", "-"}, "", 2, "--seed: expected a whole number"},
        {{"simulate", "--seed", "0x10", "-"}, "", 2, "--seed: expected a whole number"},
        {{"simulate", "--monkey", "99999999999999999999"}, "", 2, "--monkey: expected a whole number from 0 to 1000000000"},
        {{"simulate", "--monkey", "-1"}, "", 2, "--monkey: expected a whole number from 0 to 1000000000, not -1"},
        {{"simulate", "--fps", "1e300", "-"}, "", 2, "--fps must be from 0.001 to 1000000 frames per second"},
        {{"simulate", "--fps", "0.0001", "-"}, "", 2, "--fps must be from 0.001"},
        {{"simulate", "--duration", "1e308", "-"}, "", 2, "--duration must be from 0 to 1000000 seconds"},
        {{"simulate", "--duration", "nan", "-"}, "", 2, "--duration must be from 0 to 1000000 seconds"},
        {{"simulate", "-"}, "1 dt 1e-20\n", 2, "script line 1: bad frame time \"1e-20\""},
        {{"simulate", "-"}, "1e308 dump\n", 2, "script line 1: bad time \"1e308\""},
        {{"play", "--soak", "nan"}, "", 2, "--soak: expected a number from 1 to 10000000, not nan"},
        {{"play", "--soak", "inf"}, "", 2, "--soak: expected a number from 1 to 10000000"},
        {{"play", "--seed", "-1"}, "", 2, "--seed: expected a whole number"},
        {{"play", "--window", "99999999999x100"}, "", 2, "a size WIDTHxHEIGHT"},
        {{"play", "--frames", "0"}, "", 2, "--frames"},
        {{"play", "--scene", "99999999999"}, "", 2, "--scene"},
    };
    for (const Case& c : cases) {
        Child child(Args(c.args));
        ASSERT_TRUE(child.Started());
        child.Send(c.input);
        EXPECT_EQ(child.Finish(), c.status) << c.args[0] << " " << (c.args.size() > 1 ? c.args[1] : "") << ": " << child.err;
        EXPECT_NE(child.err.find(c.errPart), std::string::npos) << child.err;
    }
}

// A trace that cannot be written is a failed run, not a quiet success.
TEST_F(SimulateCommand, ATraceThatCannotBeWrittenFailsTheRun) {
    Child child({"/bin/sh", "-c", "exec \"$0\" simulate --duration 1 - > /dev/full", binary});
    ASSERT_TRUE(child.Started());
    child.Send("0.5 dump\n");
    EXPECT_EQ(child.Finish(), 1) << child.err;
    EXPECT_NE(child.err.find("sneakypuff simulate: cannot write the trace"), std::string::npos) << child.err;
}

// A file named with --prefs that is no SQLite database (a shell profile) is the player's: it is
// refused, in both commands, and left as it is, rather than renamed for a fresh store.
TEST_F(SimulateCommand, APrefsFileThatIsNoDatabaseIsRefusedAndLeftAlone) {
    TempDir dir("sp_prefs_refused");
    const std::string profile = dir.File("profile");
    const std::string text = "export PATH=$HOME/bin:$PATH\n";
    std::ofstream(profile) << text;
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"simulate", "--prefs", profile, "-"}, {"play", "--prefs", profile, "--frames", "1"}}) {
        SCOPED_TRACE(args[0]);
        Child child(Args(args));
        ASSERT_TRUE(child.Started());
        child.Send("0 dump\n");
        EXPECT_EQ(child.Finish(), 2) << child.err;
        EXPECT_NE(child.err.find(profile + " is not a settings file of this game"), std::string::npos) << child.err;
        std::ifstream in(profile);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
        EXPECT_FALSE(std::filesystem::exists(profile + ".corrupt-1"));
    }
}

TEST_F(SimulateCommand, PrefsAreStoredBeforeTheSceneStarts) {
    Child child(Args({"simulate", "--pref", "a=1", "--pref", "b=-2", "-"}));
    ASSERT_TRUE(child.Started());
    child.Send("0 dump\n");
    ASSERT_EQ(child.Finish(), 0) << child.err;
    std::string state = child.out.substr(child.out.find("\"prefs\":{"));
    state = state.substr(0, state.find('}'));
    EXPECT_NE(state.find(R"("a":1,"b":-2)"), std::string::npos) << state;
}

} // namespace
