/*
 * Makes the orbit database findable through the program's search by registering one provider.
 * Collect matches the query against a cache of folded record names. The cache is rebuilt when the
 * database generation or record count changes. Hits refer to records by index, and Locate and Name
 * read that index back against the global database, refusing indexes out of range.
 */
#include "minor/minor_search.h"

#include <memory>
#include <string>
#include <vector>

#include "minor/pipeline.h"
#include "minor/state.h"
#include "search/search.h"

namespace vantor::minor {
namespace {

class MinorBodyProvider final : public search::SearchProvider {
  public:
    void Collect(const search::SearchQuery& query, std::vector<search::SearchHit>& hits) override {
        Refresh();
        const auto& records = gOrbitDatabase.records;
        // Both bounds are checked, so keys that are out of step with the records never index past
        // either.
        for (size_t i = 0; i < keys_.size() && i < records.size(); ++i) {
            if (const auto rank = search::Match(keys_[i], query.folded)) {
                search::SearchHit hit;
                hit.object = {solar::ObjectKind::MinorBody, static_cast<int>(i)};
                hit.name = std::string(records[i].Name());
                hit.rank = *rank;
                hits.push_back(std::move(hit));
            }
        }
    }

    bool Owns(solar::ObjectKind kind) const override {
        return kind == solar::ObjectKind::MinorBody;
    }

    bool Locate(const solar::ObjectRef& object, astro::InstantContext& context,
                solar::BodyState& body) override {
        const auto& records = gOrbitDatabase.records;
        if (object.index < 0 || static_cast<size_t>(object.index) >= records.size()) return false;
        const OrbitDataDisk& record = records[static_cast<size_t>(object.index)];
        // The orbit is prepared again on each call. A record that Prepare refuses makes Locate
        // return false.
        const auto orbit = PreparedOrbit::Prepare(record);
        return orbit && ComputeOrbitBody(body, record, *orbit, context);
    }

    std::string Name(const solar::ObjectRef& object) override {
        const auto& records = gOrbitDatabase.records;
        if (object.index < 0 || static_cast<size_t>(object.index) >= records.size()) return {};
        return std::string(records[static_cast<size_t>(object.index)].Name());
    }

  private:
    // The folded names, built again when the database is replaced.
    void Refresh() {
        // The size comparison also catches a replaced database whose generation did not change.
        if (generation_ == gOrbitDatabaseGeneration &&
            keys_.size() == gOrbitDatabase.records.size())
            return;
        keys_.clear();
        keys_.reserve(gOrbitDatabase.records.size());
        for (const OrbitDataDisk& r : gOrbitDatabase.records)
            keys_.push_back(search::FoldForSearch(r.Name()));
        generation_ = gOrbitDatabaseGeneration;
    }

    // Starts at the largest value so that the first Refresh builds the keys, unless the global
    // generation equals it.
    uint64_t generation_ = ~uint64_t{0};
    std::vector<std::string> keys_;
};

}  // namespace

void RegisterMinorBodySearch() {
    // Later calls return at once, so one provider is registered however often this runs.
    static bool registered = false;
    if (registered) return;
    registered = true;
    search::RegisterSearchProvider(std::make_unique<MinorBodyProvider>());
}

}  // namespace vantor::minor
