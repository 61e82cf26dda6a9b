// The main menu. For now only the process-wide flag that a completed level raises: the menu
// asks for an in-app review the next time it starts, and clears the flag.
#pragma once

struct StartMenu {
    static inline bool canReviewApp = false;
};
