// Percent-escaping of text for use inside a URL, as the share and review links need it.
#pragma once
#include <string>
#include <string_view>

// Every byte but letters, digits and "-_.~" becomes %XX (upper-case hex); a space becomes "+".
std::string EscapeURL(std::string_view text);
// EscapeURL, then every "+" of the escaped text as "%20": spaces read as %20, a "+" as %2B.
std::string EscapeURLWithSpacesAsPercent20(std::string_view text);
