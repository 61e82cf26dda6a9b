// The one set of front-end hints of the process.
#include "engine/front_end_hints.h"

namespace engine {

FrontEndHints& GameFrontEnd() {
    static FrontEndHints hints;
    return hints;
}

} // namespace engine
