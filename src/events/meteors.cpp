/*
 * Reads meteor shower records from the files meteor0.data, meteor1.data and so on in a directory,
 * and formats one record as display text. Each file's first five lines are fixed fields (name,
 * maximum, then three texts), and every later line is appended to the description.
 * LoadMeteorShowers stores the records in gMeteors. The two-argument MeteorsOn searches those
 * stored records, so it finds nothing new until they are loaded.
 */
#include "events/meteors.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "shell/buffered_file.h"
#include "shell/message_catalogue.h"
#include "shell/message_numbers.h"
#include "shell/progdir.h"

namespace vantor::events {
namespace {

constexpr size_t kLongestLine = 500;
// 64 << 10 is 65536 bytes, the largest file OpenBuffered is allowed to open.
constexpr uint64_t kLargestMeteorFile = 64 << 10;

// A line without its line break.
std::string Chomp(const char* line) {
    std::string text(line);
    // "\n" is stripped before "\r", so both LF and CRLF endings are removed.
    if (!text.empty() && text.back() == '\n') text.pop_back();
    if (!text.empty() && text.back() == '\r') text.pop_back();
    return text;
}

// Three decimal numbers, each conversion starting where the previous one
// stopped; a missing one leaves 0.
void ParseMaximum(const char* line, Meteor& m) {
    uint16_t* fields[] = {&m.maximumDay, &m.maximumMonth, &m.hourlyRate};
    const char* at = line;
    for (uint16_t* field : fields) {
        char* end = nullptr;
        // For "12 8 100" this gives day 12, month 8 and rate 100, because strtoul skips the spaces
        // before each number.
        const unsigned long value = std::strtoul(at, &end, 10);
        if (end == at) break;
        *field = static_cast<uint16_t>(value);
        at = end;
    }
}

}  // namespace

std::vector<Meteor> ReadMeteorShowers(const std::filesystem::path& directory) {
    std::vector<Meteor> showers;
    // The loop stops at the first number whose file does not open, so a gap in the numbering hides
    // every later file.
    for (unsigned n = 0;; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "meteor%u.data", n);
        // A shower's file is a page of text; anything far larger is not one.
        auto file =
            shell::OpenBuffered(directory / name, shell::FileMode::kRead, 4096, kLargestMeteorFile);
        if (!file) break;
        Meteor m;
        std::array<char, kLongestLine + 1> line{};
        for (int number = 1; ReadLineBuffered(*file, line.data(), line.size()) > 0; ++number) {
            switch (number) {
                case 1:
                    m.name = Chomp(line.data());
                    break;
                case 2:
                    ParseMaximum(line.data(), m);
                    break;
                case 3:
                    m.text2 = Chomp(line.data());
                    break;
                case 4:
                    m.text3 = Chomp(line.data());
                    break;
                case 5:
                    m.text4 = Chomp(line.data());
                    break;
                default:
                    // Unlike the fixed fields, these lines keep their line breaks, so the
                    // description stays multi-line.
                    m.description += line.data();
            }
        }
        CloseBuffered(*file);
        showers.push_back(std::move(m));
    }
    return showers;
}

void LoadMeteorShowers() {
    gMeteors = ReadMeteorShowers(shell::ProgPath("PROGDIR:Data/Meteor"));
}

// The result holds indices into showers, in ascending order, and only exact day-and-month matches
// count.
std::vector<size_t> MeteorsOn(const std::vector<Meteor>& showers, int day, int month) {
    std::vector<size_t> found;
    for (size_t i = 0; i < showers.size(); ++i) {
        if (showers[i].maximumDay == day && showers[i].maximumMonth == month) found.push_back(i);
    }
    return found;
}

std::vector<size_t> MeteorsOn(int day, int month) {
    return MeteorsOn(gMeteors, day, month);
}

std::string MeteorText(const Meteor& m) {
    using shell::CatalogueText;
    std::string out =
        "\33c\33b" + CatalogueText(shell::kMsgMeteorShower) + " " + m.name + "\33n\n\n";
    out += CatalogueText(shell::kMsgMeteorActivity) + m.text2 + "\n";
    out += CatalogueText(shell::kMsgMeteorMaximum) + m.text3 + "\n";
    char rate[96];
    std::snprintf(rate, sizeof rate, "%s%d/h\n", CatalogueText(shell::kMsgMeteorHourlyRate).c_str(),
                  int(m.hourlyRate));
    out += rate;
    out += CatalogueText(shell::kMsgMeteorRadiant) + m.text4 + "\n\n";
    out += m.description;
    return out;
}

}  // namespace vantor::events
