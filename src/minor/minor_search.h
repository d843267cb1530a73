// The minor bodies in the search box: every asteroid and comet of the orbit
// database by its name or number, placed through the minor-body pipeline.
#pragma once

namespace vantor::minor {

// Registers the provider once (the program calls it beside the standard
// providers of the search).
void RegisterMinorBodySearch();

}  // namespace vantor::minor
