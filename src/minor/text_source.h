// Reading a catalogue text line by line from a file that may be gzip
// compressed (recognised by its magic bytes), checking the compressed
// stream to its end: a gzip member counts as complete only when its CRC-32
// and length trailer match what was inflated, so a truncated or damaged
// archive is an error and never a shorter catalogue.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantor::minor {

class TextSource {
  public:
    // Empty with a reason in `error` when the file cannot be opened.
    static std::unique_ptr<TextSource> Open(const std::filesystem::path& path, std::string& error);
    ~TextSource();
    TextSource(const TextSource&) = delete;
    TextSource& operator=(const TextSource&) = delete;

    // The next line without its line end (a trailing '\r' removed). Empty
    // at the end of the text or on an error; tell them apart with Failed().
    // The view stays valid until the next call.
    std::optional<std::string_view> NextLine();
    bool Failed() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }

    // Bytes of the file consumed so far, and its size: for progress.
    std::uint64_t BytesRead() const { return fileBytesRead_; }
    std::uint64_t FileSize() const { return fileSize_; }
    bool Compressed() const { return gzip_; }

  private:
    TextSource() = default;
    bool Refill();       // appends text to buffer_; false at the end or on an error
    bool InflateMore();  // one step of the gzip stream

    struct Inflater;
    std::FILE* file_ = nullptr;
    std::unique_ptr<Inflater> inflater_;
    bool gzip_ = false;
    bool inputEnded_ = false;
    bool textEnded_ = false;
    std::uint64_t fileSize_ = 0;
    std::uint64_t fileBytesRead_ = 0;
    std::vector<char> input_;
    std::vector<char> buffer_;  // inflated text not yet handed out
    std::size_t begin_ = 0;     // first byte of buffer_ not yet handed out
    std::size_t end_ = 0;       // end of the valid text in buffer_
    std::string error_;
};

}  // namespace vantor::minor
