// The meteor shower files Data/Meteor/meteor%u.data: the input is the first
// shower's file, read as the loader reads the directory, then the texts and
// the calendar look-up built from it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "events/meteors.h"
#include "memory_file.h"

namespace {

// A directory whose meteor0.data is the fuzzer's input.
const std::filesystem::path& ShowerDirectory(const std::filesystem::path& input) {
    static const std::filesystem::path directory = [&] {
        std::string name =
            (std::filesystem::temp_directory_path() / "vantor-meteors-XXXXXX").string();
        if (::mkdtemp(name.data()) == nullptr) std::abort();
        std::filesystem::create_symlink(input, std::filesystem::path(name) / "meteor0.data");
        return std::filesystem::path(name);
    }();
    static const int removed = std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(directory, ignored);
    });
    (void)removed;
    return directory;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vantor::events;
    static vantor::fuzz::MemoryFile file;
    const auto& directory = ShowerDirectory(file.Hold(data, size));
    const std::vector<Meteor> showers = ReadMeteorShowers(directory);
    for (const Meteor& shower : showers) {
        (void)MeteorText(shower);
        (void)MeteorsOn(showers, shower.maximumDay, shower.maximumMonth);
    }
    return 0;
}
