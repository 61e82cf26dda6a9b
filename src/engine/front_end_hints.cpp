// The one set of front-end hints of the process, and the one set of the front end's offers.
#include "engine/front_end_hints.h"

namespace engine {

FrontEndHints& GameFrontEnd() {
    static FrontEndHints hints;
    return hints;
}

FrontEndOffers& FrontEndOffer() {
    static FrontEndOffers offers;
    return offers;
}

} // namespace engine
