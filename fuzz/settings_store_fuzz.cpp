// Fuzzes opening the settings store on a file of random bytes (the first byte picks whether the
// rest is the database alone or a database and its write-ahead log). Opening never crashes, the
// store works afterwards, and what is written to it is there when it is opened again.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/settings_store.h"

namespace fs = std::filesystem;

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

void WriteFile(const fs::path& path, const uint8_t* data, size_t size) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fs::path dir = fs::temp_directory_path() / ("sp-fuzz-settings-" + std::to_string(::getpid()));
    std::error_code error;
    fs::remove_all(dir, error);
    fs::create_directories(dir);
    const fs::path db = dir / "settings.db";
    if (size > 0 && data[0] % 2 == 1 && size > 2) {
        const size_t split = 1 + (size - 1) / 2;
        WriteFile(db, data + 1, split - 1);
        WriteFile(dir / "settings.db-wal", data + split, size - split);
    } else {
        WriteFile(db, size > 0 ? data + 1 : data, size > 0 ? size - 1 : 0);
    }
    {
        auto store = engine::SettingsStore::Open(db.string());
        Check(store->Persistent());  // a bad file is moved aside for a fresh one, never kept in memory only
        store->SetInt("fuzz", 42);
        Check(store->GetInt("fuzz") == 42);
        for (const auto& [key, value] : store->All()) Check(store->HasKey(key) && store->GetInt(key) == value);
    }
    auto again = engine::SettingsStore::Open(db.string());
    Check(again->Persistent() && again->GetInt("fuzz", -1) == 42);
    return 0;
}
