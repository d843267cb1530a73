// Naming an object of the sky on the command line: the Sun, the Moon, a
// planet or its satellite ("Io", "sat:jupiter:0"), a star of the catalogue
// (a proper name, a designation such as "Alpha CMa", or "star:N"), a
// deep-sky object ("M 31", "NGC 224", a common name), or an asteroid or
// comet of the orbit database (by number, name or designation). The
// catalogues are loaded as needed.
#pragma once

#include <string_view>

#include "solar/body_state.h"

namespace vantor::cli {

// A UsageError names `what` and the text when it names nothing known.
solar::ObjectRef ObjectFromName(std::string_view text, std::string_view what);

}  // namespace vantor::cli
