// A fresh folder of its own for a test, removed when the test ends, however it ends.
#pragma once
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

struct TempDir {
    std::filesystem::path path;
    explicit TempDir(const std::string& name = "sp_test") {
        static int counter = 0;
        path = std::filesystem::temp_directory_path() /
               (name + "_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::remove_all(path);  // what a crashed run of the same process number left
        std::filesystem::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        // A test may have taken its own rights away to see a write fail.
        std::filesystem::permissions(path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string File(const std::string& name) const { return (path / name).string(); }
};
