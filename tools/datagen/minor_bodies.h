// The starting orbit database from kstars-data: its asteroid list (JSON of
// the JPL Small-Body Database: osculating elements, H, G, diameter) written
// as lines of the asteroid orbit file, and its comet list (the Minor Planet
// Center's CometEls.json) written as lines of the MPC one-line comet layout.
// Both then go through the same conversion as a real installation.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace vantor::datagen {

// One astorb line for each body of the SBDB answer, in its order.
// Bodies whose elements cannot be written (missing fields) are left out.
std::vector<std::string> AsteroidOrbitLines(const nlohmann::json& sbdb);

// One Soft00Cmt line for each comet of CometEls.json.
std::vector<std::string> CometElementLines(const nlohmann::json& cometEls);

// kstars-data's two files, read from the unpacked package.
nlohmann::json ReadKstarsAsteroids(const std::filesystem::path& kstarsRoot);
nlohmann::json ReadKstarsComets(const std::filesystem::path& kstarsRoot);

}  // namespace vantor::datagen
