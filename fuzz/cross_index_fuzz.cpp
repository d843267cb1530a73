// The cross-index files of Data/Index (ppm.index, ybs.index, gc.index and
// hip.index, here all holding the input): read record by record as the
// information window does and whole as the search does.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "catalog/cross_index.h"
#include "memory_file.h"

namespace {

// The lambda runs only on the first call, so the directory and its four links point at the first
// input's path; every later input reaches the readers only if `file.Hold` returns that same path.
const std::filesystem::path& IndexDirectory(const std::filesystem::path& input) {
    static const std::filesystem::path directory = [&] {
        std::string name =
            (std::filesystem::temp_directory_path() / "vantor-index-XXXXXX").string();
        // Mkdtemp rewrites the trailing X's of `name` in place, hence the mutable buffer; the
        // fuzzer cannot run without the directory, so failure aborts.
        if (::mkdtemp(name.data()) == nullptr) std::abort();
        for (const char* file : {"ppm.index", "ybs.index", "gc.index", "hip.index"})
            std::filesystem::create_symlink(input, std::filesystem::path(name) / file);
        return std::filesystem::path(name);
    }();
    // Registered once through the static; remove_all deletes the links, not the file they point
    // to.
    static const int removed = std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(directory, ignored);
    });
    (void)removed;
    return directory;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vantor::catalog;
    static vantor::fuzz::MemoryFile file;
    const auto& directory = IndexDirectory(file.Hold(data, size));
    // A fresh reader per input, so no state carries over between inputs.
    const CrossIndex index(directory);
    // 0xFFFFFFFF is the largest uint32_t, probing the top edge of every lookup.
    for (uint32_t n : {1u, 2u, 7u, 0xFFFFFFFFu}) {
        (void)index.IdentifiersOfStar(n);
        (void)index.StarOfPpm(n);
        (void)index.StarOfSao(n);
        (void)index.StarOfHd(n);
        (void)index.StarOfYbs(n);
        (void)index.StarOfGc(n);
        (void)index.StarOfHip(n);
    }
    // The whole files loaded at once, the path the search takes.
    const CrossIndexInMemory memory = CrossIndexInMemory::Load(directory);
    for (uint32_t n : {1u, 2u, 7u}) {
        (void)memory.IdentifiersOfStar(n);
        (void)memory.StarOfSao(n);
        (void)memory.StarOfHd(n);
        (void)memory.StarOfYbs(n);
        (void)memory.StarOfHip(n);
    }
    return 0;
}
