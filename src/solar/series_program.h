// The series tables decoded once, on loading, into a form that is fast to
// evaluate. The byte grammar of the files is walked a single time; each term
// becomes the places of its multiple angles in one table of sines and
// cosines, its degree and its coefficients gathered per power, so that an
// evaluation is one pass of multiplications without decoding or branches
// per coordinate. The multiple angles come from one sine and cosine per
// argument by angle addition.
//
// Each program also knows the rate of every term's angle, so that one pass
// can give the derivative of the series along with its value, and can be cut
// down to its largest terms for the places that need less precision (the
// distance that sets the light time, the Moon's share of the Earth-Moon
// barycentre).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "astro/cosine_sine.h"
#include "solar/series_format.h"

namespace vantor::solar {

// The multiples of one argument a program uses: j·a for j in
// -highest..highest, in the slots zeroSlot + j of the angle table.
struct SeriesArgument {
    int number = 0;   // 1-based argument number of the tables
    int highest = 0;  // the largest |j| any term uses
    int zeroSlot = 0;
};

class SeriesProgram {
  public:
    // Decodes a well-formed argument table (see CheckArgumentTable) feeding
    // up to three coefficient arrays; an empty array is a coordinate that
    // stays zero. rates[m] is the rate of argument m (1-based) in radians
    // per century.
    SeriesProgram(std::span<const int8_t> table, std::span<const std::vector<double>* const> arrays,
                  std::span<const double> rates);
    SeriesProgram() = default;

    // The same program keeping only its largest terms: the terms are dropped
    // smallest first while the sum of their largest possible contributions
    // over |t| <= 0.3 (3000 years from J2000), each coordinate's coefficients
    // taken in its own scale, stays within the budget. Terms on an argument
    // outside keptArguments (bit m for argument m) are dropped whatever their
    // size, and count against the budget first.
    SeriesProgram Truncated(std::span<const double> scales, double budget,
                            uint32_t keptArguments = ~0u) const;

    // The first coordinate's polynomial part, in arcseconds, is reduced to
    // one turn before the terms are added (a longitude of many turns).
    void ReduceFirstPolynomialToOneTurn() { reduceFirst_ = true; }

    int Coordinates() const { return coordinates_; }
    size_t TermCount() const { return termCount_; }

    // The sums of the coordinates at t (the coefficients' time variable) for
    // the argument values arguments[m] (radians, m 1-based). With rates
    // given, also their derivatives with respect to T = 100 t, per century:
    // the angles' rates are the arguments' fixed ones.
    void Evaluate(double t, std::span<const double> arguments, double* sums,
                  double* rates = nullptr) const;

    // The same in two steps, so that programs of one layout (see
    // ShareLayout) can share the table of multiple angles: (cos, sin) of
    // each multiple, 2·SlotCount() doubles.
    int SlotCount() const { return slotCount_; }
    void FillAngleTable(std::span<const double> arguments, double* table) const;
    void EvaluateOnTable(double t, const double* table, double* sums,
                         double* rates = nullptr) const;

    // Lays both programs' tables of multiple angles out alike, covering what
    // either needs.
    static void ShareLayout(SeriesProgram& a, SeriesProgram& b);

  private:
    struct Term {
        uint8_t angles;  // multiple angles combined (at least 1)
        uint8_t degree;  // of the amplitudes' polynomials in t
    };
    // A run of terms of the same shape, summed by one loop made for it.
    struct Group {
        Term shape;
        uint32_t count;
        uint32_t firstSlot;
        uint32_t firstCoefficient;
        uint32_t firstTerm;
    };
    struct Sums;

    int coordinates_ = 0;
    int polynomialDegree_ = 0;
    std::vector<double> polynomial_;    // per power, highest first: one per coordinate
    std::vector<Term> terms_;           // ordered by shape, else as in the table
    std::vector<uint16_t> slots_;       // each term's multiple angles, in order
    std::vector<double> coefficients_;  // per term and power: (cos, sin) per coordinate
    std::vector<double> termRates_;     // per term: the angle's rate, radians per century
    std::vector<Group> groups_;
    std::vector<SeriesArgument> arguments_;
    bool reduceFirst_ = false;
    int slotCount_ = 1;  // slot 0 holds the angle 0
    size_t termCount_ = 0;

    int ArgumentOfSlot(uint16_t slot) const;  // 0 for the angle 0
    std::vector<int> HighestMultiples() const;
    void Relayout(const std::vector<int>& highest);
    void GroupTerms();
    template <int K, bool kRates>
    void Run(double t, const double* table, double* sums, double* rates) const;
    template <int K, int kAngles, int kDegree, bool kRates>
    void SumGroup(const Group& group, double t, const double* table, Sums& sums) const;
};

// The table of multiple angles of a program's layout for one set of
// argument values, on the stack unless it is unusually large.
class AngleTable {
  public:
    AngleTable(const SeriesProgram& program, std::span<const double> arguments);
    AngleTable(const AngleTable&) = delete;
    AngleTable& operator=(const AngleTable&) = delete;
    const double* Data() const { return data_; }

  private:
    static constexpr int kStackSlots = 1024;
    std::array<double, 2 * kStackSlots> onStack_;
    std::vector<double> onHeap_;
    double* data_ = onStack_.data();
};

// A planet's series prepared for evaluation: the full series, and the
// series cut down as far as the distance that sets the light time allows
// (see kLightTimeDistanceTolerance).
struct CompiledPlanetSeries {
    SeriesProgram full;
    SeriesProgram truncated;
};

// The lunar series prepared for evaluation: full; cut down to within 60 km
// (for the light time and the approximate Moon); and cut down further, to
// the Moon's own arguments within 85 km, for the Moon's share of the
// Earth-Moon barycentre, which every instant needs. Each pair shares one
// layout of its table of multiple angles.
struct CompiledLunarSeries {
    SeriesProgram longitudeRadius;
    SeriesProgram latitude;
    SeriesProgram truncatedLongitudeRadius;
    SeriesProgram truncatedLatitude;
    SeriesProgram shareLongitudeRadius;
    SeriesProgram shareLatitude;
};

std::shared_ptr<const CompiledPlanetSeries> CompilePlanetSeries(const PlanetSeries& series,
                                                                PlanetIndex planet);
std::shared_ptr<const CompiledLunarSeries> CompileLunarSeries(const LunarSeries& series);

// cos x and sin x within an ulp or two (astro/cosine_sine.h): the mean
// arguments of the series lie within a few turns.
using astro::CosineAndSine;
using astro::CosineSine;

// std::fmod(arcseconds, 1296000), the same value exactly, without the long
// division by which fmod reduces the large multiples of a turn that the mean
// arguments reach (a thousand turns and more).
double ArcsecondsWithinTurn(double arcseconds);

// The rates of the nine mean planetary arguments and of the lunar arguments
// (1-based), radians per century.
const std::array<double, kPlanetCount + 1>& PlanetArgumentRates();
const std::array<double, kLunarArgumentCount + 1>& LunarArgumentRates();

}  // namespace vantor::solar
