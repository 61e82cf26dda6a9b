// Runs a part of a test as an ordinary user. Permission bits bind every user but root, and CI
// runs as root: a test of a read-only folder or file then runs in a child that has given root
// up, as a player runs the game. Each file under `dir` is handed to that user first; the
// rights the test wants are set after. Failures inside the child fail the test.
#pragma once
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

inline void AsPlayer(const std::string& dir, const std::function<void()>& giveRights, const std::function<void()>& body) {
    if (::geteuid() != 0) {
        giveRights();
        body();
        return;
    }
    constexpr uid_t kNobody = 65534;
    std::error_code error;
    ASSERT_EQ(::chown(dir.c_str(), kNobody, kNobody), 0);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir, error))
        ASSERT_EQ(::lchown(entry.path().c_str(), kNobody, kNobody), 0) << entry.path();
    giveRights();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setresgid(kNobody, kNobody, kNobody) != 0 ||
            ::setresuid(kNobody, kNobody, kNobody) != 0)
            ::_exit(3);
        if (::access(dir.c_str(), X_OK) != 0) ::_exit(4);
        body();
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child died of signal " << WTERMSIG(status);
    ASSERT_NE(WEXITSTATUS(status), 3) << "could not become an ordinary user";
    ASSERT_NE(WEXITSTATUS(status), 4) << dir << " cannot be reached by an ordinary user";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "failed as an ordinary user (see above)";
}
