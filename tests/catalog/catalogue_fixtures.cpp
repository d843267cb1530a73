#include "catalog/catalogue_fixtures.h"

#include <cmath>
#include <filesystem>
#include <numbers>

namespace vantor::test {

Bytes StarRecordBytes(double raDeg, double decDeg, int16_t mag10, char spectralClass, char subclass,
                      float pmRA, float pmDec) {
    const double ra = raDeg * std::numbers::pi / 180, dec = decDeg * std::numbers::pi / 180;
    Bytes b;
    b.F32(static_cast<float>(std::cos(dec) * std::cos(ra)))
        .F32(static_cast<float>(std::cos(dec) * std::sin(ra)))
        .F32(static_cast<float>(std::sin(dec)))
        .F32(pmRA)
        .F32(pmDec)
        .I16(mag10)
        .U8(static_cast<uint8_t>(spectralClass))
        .U8(static_cast<uint8_t>(subclass));
    return b;
}

Bytes InfoFileBytes(std::initializer_list<NamedStarFixture> stars) {
    Bytes b;
    b.U32(static_cast<uint32_t>(stars.size()));
    for (const auto& s : stars) {
        b.U16(s.constellation).U32(s.star);
        b.Text(s.flamsteed).Text(s.bayer).Text(s.properName).Text(s.alias).Text(s.web);
    }
    for (int k = 0; k < 88; ++k) b.Text("Name" + std::to_string(k)).Text("N" + std::to_string(k));
    return b;
}

FixtureTree::FixtureTree(uint32_t starCount) {
    Bytes stars;
    for (uint32_t n = 0; n < starCount; ++n) {
        stars.Append(StarRecordBytes(n * 0.07, -60 + n * 0.02, static_cast<int16_t>(n / 50)));
    }
    dir.Write("Data/stars.data", stars.data);
    dir.Write("Data/info.data", InfoFileBytes({{13, 1, "9", "\x88", "Sirius", "Dog Star", ""},
                                               {13, 7, "", "\x89", "", "", ""},
                                               {51, 2, "3", "\x88", "Vega", "", ""}})
                                    .data);
    Bytes figures;
    figures.U16(1).U16(13).U16(7).U16(13).U16(3).U16(13).U16(0).U16(0).U16(0).U16(0);
    dir.Write("Data/constellation.data", figures.data);
    Bytes bounds;
    bounds.F64(0.1).F64(0.2).F64(0.3).F64(0.2).F64(-0.5).F64(6.2).F64(-0.5).F64(0.1);
    dir.Write("Data/bounds.data", bounds.data);
    Bytes milkyWay;
    for (int p = 0; p < 489; ++p) milkyWay.F64(0.001 * p).F64(0.01 * p);
    dir.Write("Data/mw.data", milkyWay.data);
}

void FixtureTree::Remove(std::string_view relative) const {
    std::filesystem::remove(dir.Path() / relative);
}

void FixtureTree::Replace(std::string_view relative, const Bytes& bytes) const {
    dir.Write(relative, bytes.data);
}

}  // namespace vantor::test
