/*
 * Reads Stellarium's deep-sky data. Gunzip inflates a gzip file into memory.
 * ParseStellariumDsoCatalogue walks those bytes with the Stream cursor, and ReadStellariumDsoNames
 * parses the fixed-column names file. Stream borrows the byte vector by reference, so the vector
 * must outlive it. Every read checks the remaining length first and throws DatagenError with the
 * byte offset.
 */
#include "tools/datagen/stellarium_dso.h"

#include <zlib.h>

#include <array>
#include <bit>
#include <fstream>
#include <memory>

#include "tools/datagen/sources.h"

namespace vantor::datagen {
namespace {

class Stream {
  public:
    explicit Stream(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}

    bool AtEnd() const { return at_ >= bytes_.size(); }
    uint32_t U32() {
        Need(4);
        uint32_t v = 0;
        // Big-endian, first byte most significant: 00 00 01 02 reads as 258.
        for (int i = 0; i < 4; ++i) v = v << 8 | bytes_[at_++];
        return v;
    }
    double F64() {
        Need(8);
        uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v = v << 8 | bytes_[at_++];
        // The 64 bits are reinterpreted as an IEEE double, not converted as an integer.
        return std::bit_cast<double>(v);
    }
    // A QString: its length in bytes (0xFFFFFFFF for a null string), then
    // UTF-16 big-endian code units. The catalogue's texts are ASCII.
    std::string Text() {
        const uint32_t length = U32();
        // A null string comes back as "", indistinguishable from an empty one.
        if (length == 0xFFFFFFFF) return {};
        if (length % 2 != 0) Fail("odd string length");
        Need(length);
        std::string out;
        for (uint32_t i = 0; i < length; i += 2) {
            const unsigned unit = unsigned(bytes_[at_ + i]) << 8 | bytes_[at_ + i + 1];
            out += unit < 0x80 ? static_cast<char>(unit) : '?';
        }
        at_ += length;
        return out;
    }

  private:
    void Need(size_t n) const {
        // at_ never passes size() because every read calls Need first, so the subtraction cannot
        // wrap.
        if (bytes_.size() - at_ < n) Fail("truncated");
    }
    [[noreturn]] void Fail(const std::string& what) const {
        throw DatagenError("catalog.dat: " + what + " at byte " + std::to_string(at_));
    }
    const std::vector<uint8_t>& bytes_;
    size_t at_ = 0;
};

}  // namespace

std::vector<uint8_t> Gunzip(const std::filesystem::path& file) {
    // gzclose is the deleter, so the file is closed on every path, including throws.
    std::unique_ptr<gzFile_s, int (*)(gzFile)> in(gzopen(file.c_str(), "rb"), gzclose);
    if (!in) throw DatagenError("cannot open " + file.string());
    std::vector<uint8_t> out;
    std::array<uint8_t, 1 << 16> buffer;
    for (;;) {
        const int n = gzread(in.get(), buffer.data(), static_cast<unsigned>(buffer.size()));
        // gzread returns the bytes produced, 0 at the end and a negative value on error.
        if (n < 0) throw DatagenError("cannot decompress " + file.string());
        if (n == 0) break;
        out.insert(out.end(), buffer.begin(), buffer.begin() + n);
    }
    return out;
}

StellariumDsoCatalogue ParseStellariumDsoCatalogue(const std::vector<uint8_t>& bytes) {
    Stream s(bytes);
    StellariumDsoCatalogue catalogue;
    catalogue.version = s.Text();
    catalogue.edition = s.Text();
    // The record layout below is fixed, so any other version is refused rather than misread.
    if (catalogue.version != "3.16")
        throw DatagenError("catalog.dat: version " + catalogue.version + ", expected 3.16");
    // The loop stops only at a record boundary; a partial last record throws "truncated".
    while (!s.AtEnd()) {
        StellariumDso o;
        o.id = s.U32();
        o.ra = s.F64();
        o.dec = s.F64();
        o.bMag = s.F64();
        o.vMag = s.F64();
        o.type = s.U32();
        s.Text();  // morphological type
        o.majorAxis = s.F64();
        o.minorAxis = s.F64();
        o.positionAngle = s.U32();
        // These values are read and discarded to keep the cursor aligned. The order of the reads
        // is the record layout, so it must not change.
        for (int k = 0; k < 6; ++k) s.F64();  // redshift, parallax, distance and their errors
        for (const char* name : {"NGC", "IC", "M", "C", "B", "Sh2", "VdB", "RCW", "LDN", "LBN",
                                 "Cr", "Mel", "PGC", "UGC"}) {
            o.numbers[name] = s.U32();
        }
        o.texts["Ced"] = s.Text();
        o.numbers["Arp"] = s.U32();
        o.numbers["VV"] = s.U32();
        for (const char* name : {"PK", "PNG", "SNRG", "ACO", "HCG", "ESO", "VdBH"})
            o.texts[name] = s.Text();
        for (const char* name : {"DWB", "Tr", "St", "Ru", "VdBHa"}) o.numbers[name] = s.U32();
        catalogue.objects.push_back(std::move(o));
    }
    return catalogue;
}

std::vector<StellariumDsoName> ReadStellariumDsoNames(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw DatagenError("cannot open " + file.string());
    std::vector<StellariumDsoName> names;
    const auto trim = [](std::string s) {
        const size_t first = s.find_first_not_of(' ');
        if (first == std::string::npos) return std::string();
        return s.substr(first, s.find_last_not_of(' ') - first + 1);
    };
    for (std::string line; std::getline(in, line);) {
        // Lines under 21 characters are skipped. The name is searched from index 20, past the
        // prefix (0 to 4) and identifier (5 to 19) columns, which are trimmed of spaces only.
        if (line.empty() || line[0] == '#' || line.size() < 21) continue;
        const size_t open = line.find("_(\"", 20), close = line.find("\")", open + 3);
        if (open == std::string::npos || close == std::string::npos) continue;
        names.push_back({trim(line.substr(0, 5)), trim(line.substr(5, 15)),
                         line.substr(open + 3, close - open - 3)});
    }
    return names;
}

}  // namespace vantor::datagen
