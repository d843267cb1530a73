/*
 * Writes a byte buffer to the target path with ".partial" appended, then renames that file over
 * the target once the stream has written every byte.
 */
#include "tools/datagen/binary_writer.h"

#include <fstream>

#include "tools/datagen/sources.h"

namespace vantor::datagen {

void WriteFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
    std::filesystem::create_directories(path.parent_path());
    auto temporary = path;
    temporary += ".partial";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // The check runs before the block closes the stream, so a failed write throws and the
        // rename is never reached.
        if (!out) throw DatagenError("cannot write " + temporary.string());
    }
    std::filesystem::rename(temporary, path);
}

}  // namespace vantor::datagen
