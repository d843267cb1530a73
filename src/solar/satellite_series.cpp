/*
 * Evaluates, reads and writes the fitted series. A group holds records ordered by start time. Each
 * record spans length days with a cubic per coordinate plus periodic terms scaled by powers of a
 * normalised time. All terms of a group live in one array; a record finds its own through
 * firstTerm, stored by coordinate and then power. ReadSeriesRecords builds that order,
 * AppendSeriesRecord writes it back and EvaluateSeriesGroup walks it, so the three must stay in
 * step.
 */
#include "solar/satellite_series.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace vantor::solar {
namespace {

// A record never carries more periodic terms than this per coordinate and
// power; the fitted files use a few dozen.
constexpr uint32_t kMostTermsPerCount = 4096;

uint64_t ReadU64(std::span<const uint8_t> bytes, size_t at) {
    uint64_t v = 0;
    for (size_t i = 0; i < 8; ++i) v = (v << 8) | bytes[at + i];
    return v;
}

uint32_t ReadU32(std::span<const uint8_t> bytes, size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = (v << 8) | bytes[at + i];
    return v;
}

double ReadF64(std::span<const uint8_t> bytes, size_t at) {
    return std::bit_cast<double>(ReadU64(bytes, at));
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

void PutF64(std::vector<uint8_t>& out, double d) {
    const uint64_t v = std::bit_cast<uint64_t>(d);
    for (int shift = 56; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

// Start and length, twelve polynomial doubles and nine term counts make 112 + 36 = 148 bytes
// before the terms.
constexpr size_t kRecordFixedBytes = (2 + 12) * 8 + 9 * 4;

const SeriesRecord& RecordFor(const SeriesGroup& group, double t) {
    const auto& r = group.records;
    // The last record starting at or before t; the first when t precedes all.
    auto it = std::upper_bound(r.begin(), r.end(), t, [](double value, const SeriesRecord& rec) {
        return value < rec.start;
    });
    return it == r.begin() ? r.front() : *(it - 1);
}

}  // namespace

bool SeriesGroup::Covers(double julianDayTT) const {
    // The range is inclusive at both ends, from the first record's start to the last record's
    // End().
    return !records.empty() && julianDayTT >= records.front().start &&
           julianDayTT <= records.back().End();
}

astro::Vector3 EvaluateSeriesGroup(const SeriesGroup& group, double julianDayTT) {
    // An empty group yields the zero vector.
    if (group.records.empty()) return {};
    const SeriesRecord& rec = RecordFor(group, julianDayTT);
    // τ runs from −1 at the record's start, through 0 at its middle, to +1 at start + length.
    const double tau = 2.0 * (julianDayTT - rec.start) / rec.length - 1.0;
    // u is days from the record's middle, the time each frequency multiplies.
    const double u = 0.5 * rec.length * tau;
    std::array<double, 3> value{};
    const PeriodicTerm* term = group.terms.data() + rec.firstTerm;
    for (size_t c = 0; c < 3; ++c) {
        const auto& p = rec.polynomial[c];
        // Horner form of p0 + p1τ + p2τ² + p3τ³.
        double v = ((p[3] * tau + p[2]) * tau + p[1]) * tau + p[0];
        double power = 1.0;
        for (size_t m = 0; m < kSeriesPowers; ++m) {
            double sum = 0.0;
            // term moves on across every coordinate and power, using exactly this record's terms
            // in their stored order.
            for (uint32_t q = 0; q < rec.counts[c][m]; ++q, ++term) {
                const double angle = term->frequency * u;
                sum += term->cosine * std::cos(angle) + term->sine * std::sin(angle);
            }
            v += power * sum;
            power *= tau;
        }
        value[c] = v;
    }
    return {value[0], value[1], value[2]};
}

size_t SeriesRecordBytes(const std::array<std::array<uint32_t, kSeriesPowers>, 3>& counts) {
    size_t terms = 0;
    for (const auto& row : counts)
        for (uint32_t n : row) terms += n;
    // Each term takes three doubles, so ten terms in all give 148 + 240 = 388 bytes.
    return kRecordFixedBytes + terms * 3 * 8;
}

std::optional<std::string> ReadSeriesRecords(std::span<const uint8_t> bytes, size_t& offset,
                                             size_t recordCount, SeriesGroup& group) {
    // Records are built into a local group, so a failure leaves the caller's group and offset
    // untouched.
    SeriesGroup read;
    size_t at = offset;
    for (size_t k = 0; k < recordCount; ++k) {
        const std::string where = "record " + std::to_string(k) + " at byte " + std::to_string(at);
        // The min stops the subtraction from wrapping when at is already past the end.
        if (bytes.size() - std::min(at, bytes.size()) < kRecordFixedBytes)
            return where + ": the file ends inside the record";
        SeriesRecord rec;
        rec.start = ReadF64(bytes, at);
        rec.length = ReadF64(bytes, at + 8);
        for (size_t c = 0; c < 3; ++c)
            for (size_t p = 0; p < 4; ++p)
                rec.polynomial[c][p] = ReadF64(bytes, at + 16 + (c * 4 + p) * 8);
        for (size_t c = 0; c < 3; ++c)
            for (size_t m = 0; m < kSeriesPowers; ++m)
                rec.counts[c][m] = ReadU32(bytes, at + 112 + (c * 3 + m) * 4);
        // The negated comparison also rejects a NaN length.
        if (!std::isfinite(rec.start) || !(rec.length > 0.0) || !std::isfinite(rec.length))
            return where + ": the span is not a positive number of days";
        // Equal starts are accepted; a start earlier than the one before would break the binary
        // search in RecordFor.
        if (!read.records.empty() && rec.start < read.records.back().start)
            return where + ": it starts before the record before it";
        for (const auto& row : rec.counts)
            for (uint32_t n : row)
                if (n > kMostTermsPerCount) return where + ": a term count of " + std::to_string(n);
        const size_t size = SeriesRecordBytes(rec.counts);
        if (bytes.size() - at < size) return where + ": the file ends inside the record's terms";
        rec.firstTerm = static_cast<uint32_t>(read.terms.size());
        size_t t = at + kRecordFixedBytes;
        for (size_t c = 0; c < 3; ++c) {
            for (size_t m = 0; m < kSeriesPowers; ++m) {
                const uint32_t n = rec.counts[c][m];
                for (uint32_t q = 0; q < n; ++q) {
                    // Each (coordinate, power) block stores n cosines, then n sines, then n
                    // frequencies, the order AppendSeriesRecord writes.
                    PeriodicTerm term{ReadF64(bytes, t + q * 8), ReadF64(bytes, t + (n + q) * 8),
                                      ReadF64(bytes, t + (2 * n + q) * 8)};
                    read.terms.push_back(term);
                }
                t += size_t(n) * 3 * 8;
            }
        }
        for (const auto& row : rec.polynomial)
            for (double v : row)
                if (!std::isfinite(v)) return where + ": a coefficient is not a number";
        // Only the terms added for this record are checked.
        for (size_t q = rec.firstTerm; q < read.terms.size(); ++q) {
            const PeriodicTerm& term = read.terms[q];
            if (!std::isfinite(term.cosine) || !std::isfinite(term.sine) ||
                !std::isfinite(term.frequency))
                return where + ": a periodic term is not a number";
        }
        read.records.push_back(rec);
        at += size;
    }
    // On success the offset moves past all the records, where the caller's next group begins.
    offset = at;
    group = std::move(read);
    return std::nullopt;
}

void AppendSeriesRecord(std::vector<uint8_t>& out, const SeriesGroup& group, size_t record) {
    const SeriesRecord& rec = group.records[record];
    PutF64(out, rec.start);
    PutF64(out, rec.length);
    for (const auto& row : rec.polynomial)
        for (double v : row) PutF64(out, v);
    for (const auto& row : rec.counts)
        for (uint32_t n : row) PutU32(out, n);
    // first walks the group's terms from this record's start, in the same coordinate-then-power
    // order the reader used.
    size_t first = rec.firstTerm;
    for (const auto& row : rec.counts) {
        for (uint32_t n : row) {
            for (uint32_t q = 0; q < n; ++q) PutF64(out, group.terms[first + q].cosine);
            for (uint32_t q = 0; q < n; ++q) PutF64(out, group.terms[first + q].sine);
            for (uint32_t q = 0; q < n; ++q) PutF64(out, group.terms[first + q].frequency);
            first += n;
        }
    }
}

}  // namespace vantor::solar
