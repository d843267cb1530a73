// The piecewise series of the satellite files: every fitted satellite orbit
// of the data tree is a run of records, each valid over its own span of
// days and holding, for each of the three planetocentric equatorial
// coordinates (J2000, AU), a cubic polynomial in the normalised time
// τ ∈ [−1, 1] plus periodic terms whose amplitudes may grow with τ and τ².
//
// One record on the disk (big-endian):
//   start (JD, TT), length L (days)          2 doubles
//   polynomial P[c][0..3], c = x, y, z      12 doubles
//   counts n[c][m], m = power of τ 0..2       9 int32, row by row
//   terms, per (c, m) in the same order:     n doubles A, n doubles B, n doubles ω
// With τ = 2 (t − start)/L − 1 and u = (L/2) τ, coordinate c is
//   Σ_p P[c][p] τ^p + Σ_m τ^m Σ_q (A_q cos ω_q u + B_q sin ω_q u).
// "Data/jupiter.data" is eight groups of such records with counts built in;
// the other satellite files open with a small header (satellite_files.h).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "astro/vector.h"

namespace vantor::solar {

struct PeriodicTerm {
    double cosine = 0.0;     // A
    double sine = 0.0;       // B
    double frequency = 0.0;  // ω, radians per day
};

inline constexpr int kSeriesPowers = 3;  // terms times τ^0, τ^1, τ^2

struct SeriesRecord {
    double start = 0.0;   // JD (TT)
    double length = 0.0;  // days
    std::array<std::array<double, 4>, 3> polynomial{};
    std::array<std::array<uint32_t, kSeriesPowers>, 3> counts{};
    uint32_t firstTerm = 0;  // into the group's terms, in (c, m) order

    double End() const { return start + length; }
};

// One satellite's records, in time order, and their terms in one array.
struct SeriesGroup {
    std::vector<SeriesRecord> records;
    std::vector<PeriodicTerm> terms;

    bool Empty() const { return records.empty(); }
    // True when the records cover the instant (JD, TT).
    bool Covers(double julianDayTT) const;
};

// The group's value at JD (TT): the record whose span holds the instant,
// the first before all spans and the last after them. Zero for an empty
// group.
astro::Vector3 EvaluateSeriesGroup(const SeriesGroup& group, double julianDayTT);

// Bytes one record takes on the disk, for its counts.
size_t SeriesRecordBytes(const std::array<std::array<uint32_t, kSeriesPowers>, 3>& counts);

// Reads `recordCount` records from `bytes` at `offset` (advanced past them)
// into an empty group. A fault (a count that would run past the end, a span
// that is not positive, a record that starts before the previous one, a
// value that is not finite) gives a description and leaves the group empty.
std::optional<std::string> ReadSeriesRecords(std::span<const uint8_t> bytes, size_t& offset,
                                             size_t recordCount, SeriesGroup& group);

// Appends one record in the disk layout (for the generator and tests).
void AppendSeriesRecord(std::vector<uint8_t>& out, const SeriesGroup& group, size_t record);

}  // namespace vantor::solar
