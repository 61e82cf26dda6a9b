// The system's opening of an address (the store's page for a review). Borrowed process-wide;
// where none is installed, opening does nothing. Callers pass addresses built from the build's
// settings, never from outside input.
#pragma once
#include <string_view>

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // Hands the address to the system's default handler; the outcome is not reported.
    virtual void OpenURL(std::string_view url) = 0;

    // The installed opener, or one that does nothing.
    static UrlOpener& Current();
    // Returns what was installed before (nullptr for none).
    static UrlOpener* Install(UrlOpener* opener);
};

// Installs an opener for its lifetime and puts the previous one back afterwards.
class ScopedUrlOpener {
public:
    explicit ScopedUrlOpener(UrlOpener& opener) : previous(UrlOpener::Install(&opener)) {}
    ~ScopedUrlOpener() { UrlOpener::Install(previous); }
    ScopedUrlOpener(const ScopedUrlOpener&) = delete;
    ScopedUrlOpener& operator=(const ScopedUrlOpener&) = delete;

private:
    UrlOpener* previous;
};
