// The store's in-app review flow: a review client asks for a review handle, then launches the
// review with it. Both steps finish later, on the main thread; the caller polls the operation
// each frame. The platform installs the flow for the process; where none is installed, every
// request fails, so no review is ever asked for.
#pragma once
#include <cstdint>
#include <memory>

enum class ReviewErrorCode : int32_t { NoError = 0, PlayStoreNotFound = 1, ErrorRequestingFlow = 2, ErrorLaunchingFlow = 3 };

// A review handle handed out by a successful request; id 0 is none.
struct PlayReviewInfo {
    uint64_t id = 0;
    bool operator==(const PlayReviewInfo&) const = default;
};

// One step of the flow. The client sets `isDone` (with `error` and, for a request, `result`)
// when the step has finished.
struct ReviewOperation {
    bool isDone = false;
    ReviewErrorCode error = ReviewErrorCode::NoError;
    PlayReviewInfo result;
};

// The in-app review client.
class ReviewManager {
public:
    virtual ~ReviewManager() = default;
    virtual std::shared_ptr<const ReviewOperation> RequestReviewFlow() = 0;
    // Shows the review for a handle from RequestReviewFlow; its outcome says nothing useful.
    virtual std::shared_ptr<const ReviewOperation> LaunchReviewFlow(PlayReviewInfo info) = 0;
};

// Makes review clients. Borrowed process-wide, like the other platform clients.
class ReviewFlow {
public:
    virtual ~ReviewFlow() = default;
    virtual std::unique_ptr<ReviewManager> CreateReviewManager() = 0;

    // The installed flow, or one whose requests fail at once.
    static ReviewFlow& Current();
    // Returns what was installed before (nullptr for none).
    static ReviewFlow* Install(ReviewFlow* flow);
};

// Installs a flow for its lifetime and puts the previous one back afterwards.
class ScopedReviewFlow {
public:
    explicit ScopedReviewFlow(ReviewFlow& flow) : previous(ReviewFlow::Install(&flow)) {}
    ~ScopedReviewFlow() { ReviewFlow::Install(previous); }
    ScopedReviewFlow(const ScopedReviewFlow&) = delete;
    ScopedReviewFlow& operator=(const ScopedReviewFlow&) = delete;

private:
    ReviewFlow* previous;
};
