// The annual meteor showers: one small text file per shower,
// "PROGDIR:Data/Meteor/meteor%u.data" from 0 on, read at start-up into one
// list; the calendar lists each shower on the day and month of its
// maximum, and selecting it opens its information text.
//
// File layout, lines: 1 the name; 2 "day month rate" (decimal numbers, the
// hourly rate at the maximum); 3 the activity period; 4 the maximum; 5 the
// radiant; 6 to the end the description, kept with its line breaks.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vantor::events {

struct Meteor {
    std::string name;
    std::string text2;  // line 3: activity
    std::string text3;  // line 4: maximum
    std::string text4;  // line 5: radiant
    std::string description;
    uint16_t maximumDay = 0;
    uint16_t maximumMonth = 0;
    uint16_t hourlyRate = 0;
};

// The showers of the running program, in file order.
inline std::vector<Meteor> gMeteors;

// Reads meteor0.data, meteor1.data, ... from a directory until the first
// number whose file does not open; lines are read up to 500 bytes.
std::vector<Meteor> ReadMeteorShowers(const std::filesystem::path& directory);
// Fills gMeteors from "PROGDIR:Data/Meteor".
void LoadMeteorShowers();

// The indexes of the showers of gMeteors (or of a list) whose maximum falls
// on the day and month.
std::vector<size_t> MeteorsOn(int day, int month);
std::vector<size_t> MeteorsOn(const std::vector<Meteor>& showers, int day, int month);

// The information text of a shower (ESC c / ESC b / ESC n codes).
std::string MeteorText(const Meteor& shower);

}  // namespace vantor::events
