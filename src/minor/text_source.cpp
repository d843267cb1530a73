/*
 * Hands out a catalogue file one line at a time, inflating it as it goes when the file starts with
 * the gzip magic. Open picks plain or gzip mode from the first two bytes and sizes a 1 MiB input
 * chunk and a 4 MiB text buffer. NextLine scans the text between begin_ and end_ for a line end
 * and calls Refill when none is left; Refill moves the unfinished line to the front and appends
 * raw bytes or the output of InflateMore. A stored error stops any further refill.
 */
#include "minor/text_source.h"

#include "shell/data_file.h"

#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace vantor::minor {
namespace {

// The asteroid orbit file is some hundreds of megabytes unpacked; a source
// far larger is not one.
constexpr std::uint64_t kLargestTextSource = 4ull << 30;

constexpr std::size_t kInputChunk = 1 << 20;
constexpr std::size_t kTextBuffer = 4 << 20;
// The longest line accepted; catalogue lines are a few hundred bytes.
constexpr std::size_t kLongestLine = 1 << 16;

}  // namespace

// Owns the zlib stream. initialised keeps inflateEnd away from a stream whose inflateInit2 failed;
// memberEnded says a gzip member has finished, so the next byte decides between another member and
// the end.
struct TextSource::Inflater {
    z_stream stream{};
    bool initialised = false;
    bool memberEnded = false;
    ~Inflater() {
        if (initialised) inflateEnd(&stream);
    }
};

std::unique_ptr<TextSource> TextSource::Open(const std::filesystem::path& path,
                                             std::string& error) {
    std::unique_ptr<TextSource> source(new TextSource());
    // Only a regular file: a FIFO or a device in its place is refused
    // rather than read for ever.
    std::string reason;
    auto opened = shell::OpenDataFile(path, kLargestTextSource, reason);
    if (!opened) {
        error = path.string() + ": " + reason;
        return nullptr;
    }
    source->file_ = opened->stream.release();
    source->fileSize_ = opened->size;
    source->input_.resize(kInputChunk);
    source->buffer_.resize(kTextBuffer);
    // The gzip magic decides; anything else is read as plain text.
    unsigned char magic[2] = {0, 0};
    const std::size_t got = std::fread(magic, 1, 2, source->file_);
    // Rewinding puts the magic back in front: inflate must see the whole gzip header.
    std::rewind(source->file_);
    if (got == 2 && magic[0] == 0x1f && magic[1] == 0x8b) {
        source->gzip_ = true;
        source->inflater_ = std::make_unique<Inflater>();
        // Window bits 15 + 16 make zlib expect a gzip header and trailer instead of a zlib one.
        if (inflateInit2(&source->inflater_->stream, 15 + 16) != Z_OK) {
            error = "cannot start the gzip decompressor";
            // Returning drops source, whose destructor closes the file; the Inflater skips
            // inflateEnd because initialised is still false.
            return nullptr;
        }
        source->inflater_->initialised = true;
    }
    return source;
}

TextSource::~TextSource() {
    if (file_) std::fclose(file_);
}

bool TextSource::InflateMore() {
    z_stream& zs = inflater_->stream;
    // Input is read only when the previous chunk is used up; a zero-byte read without a stream
    // error marks the end of the file.
    if (zs.avail_in == 0 && !inputEnded_) {
        const std::size_t got = std::fread(input_.data(), 1, input_.size(), file_);
        if (got == 0) {
            if (std::ferror(file_)) {
                error_ = std::string("read error: ") + std::strerror(errno);
                return false;
            }
            inputEnded_ = true;
        }
        fileBytesRead_ += got;
        zs.next_in = reinterpret_cast<Bytef*>(input_.data());
        zs.avail_in = static_cast<uInt>(got);
    }
    if (inflater_->memberEnded) {
        // Another gzip member may follow (concatenated archives); nothing
        // else may.
        if (zs.avail_in == 0 && inputEnded_) {
            textEnded_ = true;
            return false;
        }
        if (zs.avail_in == 0) return true;
        // A following member must start with the magic's first byte; inflateReset then decodes it
        // afresh.
        if (zs.next_in[0] != 0x1f) {
            error_ = "damaged archive: data after the end of the gzip stream";
            return false;
        }
        inflateReset(&zs);
        inflater_->memberEnded = false;
    }
    if (zs.avail_in == 0 && inputEnded_) {
        error_ = "truncated archive: the gzip stream ends before its trailer";
        return false;
    }
    // Output lands right after the valid text, and end_ is worked out from the room left: with the
    // 4194304-byte buffer and avail_out 1000 afterwards, end_ becomes 4193304.
    zs.next_out = reinterpret_cast<Bytef*>(buffer_.data() + end_);
    zs.avail_out = static_cast<uInt>(buffer_.size() - end_);
    const int status = inflate(&zs, Z_NO_FLUSH);
    end_ = buffer_.size() - zs.avail_out;
    switch (status) {
        case Z_OK:
            return true;
        case Z_STREAM_END:
            // inflate has checked the CRC-32 and the length of the member.
            inflater_->memberEnded = true;
            return true;
        case Z_BUF_ERROR:
            return true;  // needs more input; the next call reads it
        default:
            error_ = std::string("damaged archive: ") + (zs.msg ? zs.msg : "inflate failed");
            return false;
    }
}

bool TextSource::Refill() {
    if (textEnded_ || Failed()) return false;
    // Keep the unfinished line at the front.
    if (begin_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    if (end_ == buffer_.size()) {
        error_ = "a line is longer than " + std::to_string(kLongestLine) + " bytes";
        return false;
    }
    const std::size_t before = end_;
    if (!gzip_) {
        const std::size_t got = std::fread(buffer_.data() + end_, 1, buffer_.size() - end_, file_);
        if (got == 0) {
            if (std::ferror(file_)) {
                error_ = std::string("read error: ") + std::strerror(errno);
                return false;
            }
            textEnded_ = true;
            return false;
        }
        fileBytesRead_ += got;
        end_ += got;
        return true;
    }
    // A step may consume input or close a member without producing text, so steps repeat until
    // some text is added or the buffer is full.
    while (end_ == before) {
        if (!InflateMore()) return false;
        if (end_ == buffer_.size()) break;
    }
    return true;
}

std::optional<std::string_view> TextSource::NextLine() {
    // scanFrom lets the scan after a refill skip bytes already searched for a line end.
    std::size_t scanFrom = begin_;
    for (;;) {
        const char* start = buffer_.data() + scanFrom;
        const void* newline = std::memchr(start, '\n', end_ - scanFrom);
        if (newline != nullptr) {
            const std::size_t at = static_cast<const char*>(newline) - buffer_.data();
            std::size_t length = at - begin_;
            if (length > 0 && buffer_[begin_ + length - 1] == '\r') --length;
            const std::string_view line(buffer_.data() + begin_, length);
            begin_ = at + 1;
            return line;
        }
        // E.g. 65537 bytes pending without a line end exceed kLongestLine and fail before any
        // refill.
        if (end_ - begin_ > kLongestLine) {
            error_ = "a line is longer than " + std::to_string(kLongestLine) + " bytes";
            return std::nullopt;
        }
        const std::size_t pending = end_ - begin_;
        if (!Refill()) {
            if (Failed()) return std::nullopt;
            // The last line may lack its line end.
            if (end_ > begin_) {
                std::size_t length = end_ - begin_;
                if (buffer_[begin_ + length - 1] == '\r') --length;
                const std::string_view line(buffer_.data() + begin_, length);
                begin_ = end_;
                return line;
            }
            return std::nullopt;
        }
        // With begin_ back at 0 and 100 bytes pending, the scan resumes at offset 100.
        scanFrom = begin_ + pending;
    }
}

}  // namespace vantor::minor
