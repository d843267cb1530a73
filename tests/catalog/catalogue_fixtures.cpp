/*
 * Writes the small data tree the catalogue tests load. StarRecordBytes and InfoFileBytes append
 * big-endian fields through Bytes. DeepSkyFixture fills a DeepSkyRecord from degrees and
 * designation texts. WriteDeepSkyFiles encodes such records, plus the index built from them, into
 * ds.data and dsident.data. FixtureTree's constructor uses all of these to fill its TempDir with
 * every file under Data/, and Remove and Replace then let a test delete or overwrite one file by
 * relative path.
 */
#include "catalog/catalogue_fixtures.h"

#include <cmath>
#include <filesystem>
#include <numbers>

#include "catalog/deep_sky.h"
#include "catalog/designation.h"

namespace vantor::test {

Bytes StarRecordBytes(double raDeg, double decDeg, int16_t mag10, char spectralClass, char subclass,
                      float pmRA, float pmDec) {
    // Degrees become radians so the record can hold the unit vector (cos dec cos ra, cos dec sin
    // ra, sin dec); for ra 90 and dec 0 that is about (0, 1, 0).
    const double ra = raDeg * std::numbers::pi / 180, dec = decDeg * std::numbers::pi / 180;
    Bytes b;
    // The field order is x, y, z, the two proper motions, the signed magnitude in tenths and the
    // two class bytes: five 4-byte floats, then 2 + 1 + 1 bytes, so each record is 24 bytes.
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

catalog::DeepSkyRecord DeepSkyFixture(double raDeg, double decDeg,
                                      std::initializer_list<std::string_view> designations,
                                      int16_t mag10, uint16_t major, uint16_t minor, uint16_t pa,
                                      int16_t type) {
    catalog::DeepSkyRecord r;
    // Unlike star records, deep-sky records keep ra and dec as float radians rather than as a unit
    // vector.
    r.ra = static_cast<float>(raDeg * std::numbers::pi / 180);
    r.dec = static_cast<float>(decDeg * std::numbers::pi / 180);
    r.mag10 = mag10;
    r.majorAxis = major;
    r.minorAxis = minor;
    r.positionAngle = pa;
    r.objectType = type;
    // Designations fill slots in order from 0. at() throws if more texts are given than the
    // record's array holds. Each text must parse, since the parsed result is dereferenced
    // directly.
    size_t k = 0;
    for (std::string_view text : designations)
        r.designations.at(k++) = *catalog::ParseDesignation(text);
    return r;
}

void WriteDeepSkyFiles(const TempDir& dir, const std::vector<catalog::DeepSkyRecord>& records) {
    // One buffer of fixed-size records: record i is encoded into the span starting at i *
    // kDeepSkyRecordSize, so the file keeps the vector's order.
    std::vector<uint8_t> bytes(records.size() * catalog::kDeepSkyRecordSize);
    for (size_t i = 0; i < records.size(); ++i) {
        catalog::EncodeDeepSkyRecord(
            records[i], std::span<uint8_t, catalog::kDeepSkyRecordSize>(
                            &bytes[i * catalog::kDeepSkyRecordSize], catalog::kDeepSkyRecordSize));
    }
    dir.Write("Data/DeepSky/ds.data", bytes);
    // The index is built from the same records, so the identifiers it lists match the ds.data just
    // written.
    const auto index = catalog::BuildDeepSkyIndex(records);
    std::vector<uint8_t> ident(index.size() * catalog::kDeepSkyIdentRecordSize);
    for (size_t i = 0; i < index.size(); ++i) {
        catalog::EncodeDeepSkyIdentRecord(
            index[i],
            std::span<uint8_t, catalog::kDeepSkyIdentRecordSize>(
                &ident[i * catalog::kDeepSkyIdentRecordSize], catalog::kDeepSkyIdentRecordSize));
    }
    dir.Write("Data/DeepSky/dsident.data", ident);
}

Bytes InfoFileBytes(std::initializer_list<NamedStarFixture> stars) {
    Bytes b;
    // The file starts with the count of named stars. Each star then has a 16-bit constellation, a
    // 32-bit star number and five zero-terminated texts.
    b.U32(static_cast<uint32_t>(stars.size()));
    for (const auto& s : stars) {
        b.U16(s.constellation).U32(s.star);
        b.Text(s.flamsteed).Text(s.bayer).Text(s.properName).Text(s.alias).Text(s.web);
    }
    // After the stars come 88 constellation name pairs for k = 0 to 87, e.g. Name13 and N13 for k
    // = 13. The loader test reads Name13 back as the name used without a message catalogue.
    for (int k = 0; k < 88; ++k) b.Text("Name" + std::to_string(k)).Text("N" + std::to_string(k));
    return b;
}

FixtureTree::FixtureTree(uint32_t starCount) {
    Bytes stars;
    for (uint32_t n = 0; n < starCount; ++n) {
        // Star n sits at ra 0.07n and dec -60 + 0.02n degrees, with mag10 n / 50 by integer
        // division, so magnitudes never decrease along the file. With 5000 stars, n = 4999 gets 99
        // and n = 4096 gets 81.
        stars.Append(StarRecordBytes(n * 0.07, -60 + n * 0.02, static_cast<int16_t>(n / 50)));
    }
    dir.Write("Data/stars.data", stars.data);
    // Three named stars: stars 1 and 7 in constellation 13, and star 2 in 51. The first one's
    // flamsteed, bayer and proper-name texts make up the display name the loader test expects.
    dir.Write("Data/info.data", InfoFileBytes({{13, 1, "9", "\x88", "Sirius", "Dog Star", ""},
                                               {13, 7, "", "\x89", "", "", ""},
                                               {51, 2, "3", "\x88", "Vega", "", ""}})
                                    .data);
    Bytes figures;
    // Ten 16-bit words; the loader test expects them to yield two figure segments.
    figures.U16(1).U16(13).U16(7).U16(13).U16(3).U16(13).U16(0).U16(0).U16(0).U16(0);
    dir.Write("Data/constellation.data", figures.data);
    Bytes bounds;
    // Eight doubles, which the loader test reads as two boundary segments. A file of three doubles
    // is rejected.
    bounds.F64(0.1).F64(0.2).F64(0.3).F64(0.2).F64(-0.5).F64(6.2).F64(-0.5).F64(0.1);
    dir.Write("Data/bounds.data", bounds.data);
    Bytes milkyWay;
    // 489 points of two doubles each. The loader test expects exactly this count and rejects a
    // 300-point file.
    for (int p = 0; p < 489; ++p) milkyWay.F64(0.001 * p).F64(0.01 * p);
    dir.Write("Data/mw.data", milkyWay.data);
    // NGC 224 and NGC 7293 as the Stellarium catalogue gives them.
    WriteDeepSkyFiles(dir, {DeepSkyFixture(10.6847, 41.2687, {"M 31", "NGC 224", "PGC 2557"}, 34,
                                           11347, 3701, 35, catalog::kGalaxy),
                            DeepSkyFixture(337.4107, -20.8372, {"NGC 7293", "PK 36-57.1"}, 76, 960,
                                           0, 0, catalog::kPlanetaryNebula),
                            DeepSkyFixture(88.0, 1.8, {"LDN 1622"}, catalog::kUnknownMagnitude10,
                                           600, 300, 20, catalog::kUntyped)});
    // A common name and a designation on alternate lines.
    dir.Write("Data/DeepSky/names.data",
              std::string_view("Andromeda Galaxy\nM 31\nHelix Nebula\nNGC 7293\n"));
}

void FixtureTree::Remove(std::string_view relative) const {
    // The path is joined under the temporary directory. This overload returns false, without
    // throwing, when the file is absent.
    std::filesystem::remove(dir.Path() / relative);
}

void FixtureTree::Replace(std::string_view relative, const Bytes& bytes) const {
    // Overwrites the file with the given bytes, so a test can swap one good file for an unusable
    // one.
    dir.Write(relative, bytes.data);
}

}  // namespace vantor::test
