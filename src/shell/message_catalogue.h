// The message catalogue: every text the user reads that is not a fixed
// literal of the program is fetched by number from "Vantor3.catalog" in the
// user's language (Catalogs/<language>/Vantor3.catalog in the program
// directory). The file format is described at the top of the English
// catalogue: one "<number> = <text>" per line, C-style escapes, UTF-8,
// '#' comments.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shell/message_numbers.h"

namespace vantor::shell {

inline constexpr std::string_view kCatalogueFileName = "Vantor3.catalog";
inline constexpr std::string_view kFallbackLanguage = "english";

class MessageCatalogue {
  public:
    // Reads a catalogue file; on failure `error` names the file and, for a
    // malformed entry, the line and what is wrong with it.
    static std::optional<MessageCatalogue> Load(const std::filesystem::path& file,
                                                std::string& error);
    // The same for text already in memory; `name` stands for the file in errors.
    static std::optional<MessageCatalogue> Parse(std::string_view content, std::string_view name,
                                                 std::string& error);

    // Null when the catalogue holds no text of that number.
    const std::string* Find(MessageNumber number) const;
    std::size_t Size() const { return texts_.size(); }
    const std::map<MessageNumber, std::string>& Texts() const { return texts_; }

  private:
    std::map<MessageNumber, std::string> texts_;
};

// Catalogue directory names for the user's language, most preferred first,
// from the environment: LANGUAGE (a colon-separated list, honoured unless the
// locale is C or POSIX), then LC_ALL, LC_MESSAGES and LANG in the usual
// order of precedence. "de_DE.UTF-8" gives "deutsch", "fr" gives "francais".
std::vector<std::string> PreferredCatalogueLanguages();
// The directory name for one locale or language code; empty when unknown.
std::string CatalogueLanguageOf(std::string_view localeName);

struct CatalogueStatus {
    bool ok = false;
    std::string message;  // what went wrong, naming the file
    std::filesystem::path path;
    std::string language;
    explicit operator bool() const { return ok; }
};

// Opens "PROGDIR:Catalogs/<language>/Vantor3.catalog" for the first preferred
// language that has a catalogue, else the English one, and makes it the
// catalogue of CatalogueText. A translation that lacks some numbers takes
// those texts from the English catalogue. A missing English catalogue (when
// no other language has one), or a malformed file, fails with a message
// naming the path.
CatalogueStatus OpenMessageCatalogue();
// The same with an explicit language list (tests, a settings choice).
CatalogueStatus OpenMessageCatalogue(std::span<const std::string> languages);
void CloseMessageCatalogue();
bool IsMessageCatalogueOpen();

// The text of a message. A number the catalogue lacks (or a call before the
// catalogue is open) gives a visible stand-in, "[message 123]", rather than
// nothing, so that no caller formats a missing text. The reference stays
// valid until the catalogue is closed or opened again.
const std::string& CatalogueText(MessageNumber number);

// The text of a message, or null when the open catalogue (and its English
// fallback) has none; for callers that must tell a missing text apart.
const std::string* FindCatalogueText(MessageNumber number);

// Decodes the escapes of one catalogue text: \n \t \r \e \" \\ \xNN.
// False, with the reason in `error`, for an unknown or cut escape.
bool UnescapeCatalogueText(std::string_view text, std::string& out, std::string& error);

}  // namespace vantor::shell
