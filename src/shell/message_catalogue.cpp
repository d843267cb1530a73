/*
 * Loads the program's texts from catalogue files of "number = text" lines, one file per language,
 * and answers lookups by number. OpenMessageCatalogue takes the languages from the locale
 * variables, picks the first one whose file exists under PROGDIR:Catalogs, and also loads English
 * as a second source when a translation was chosen. Only when every needed file parses does it
 * replace the process-wide active catalogue. FindCatalogueText and CatalogueText read that
 * catalogue until CloseMessageCatalogue empties it. Parsing stops at the first faulty line and
 * reports it with the file name and line number.
 */
#include "shell/message_catalogue.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "shell/data_file.h"
#include "shell/progdir.h"

namespace vantor::shell {
namespace {

// A catalogue of every text in one language is some hundred kilobytes.
constexpr std::uint64_t kLargestCatalogue = 8 << 20;

// fallback stays empty when the main catalogue is English itself or when no English file exists.
struct OpenCatalogue {
    MessageCatalogue main;
    std::optional<MessageCatalogue> fallback;  // English, under a translation
};

// A function-local static that is empty until an open succeeds and again after
// CloseMessageCatalogue.
std::optional<OpenCatalogue>& ActiveCatalogue() {
    static std::optional<OpenCatalogue> catalogue;
    return catalogue;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Returns -1 for anything that is not a hexadecimal digit, which the \x escape treats as an error.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Well-formed UTF-8 (no overlong forms, surrogates or values above U+10FFFF).
bool IsValidUtf8(std::string_view text) {
    // The lead byte gives the length and its payload bits (110xxxxx for two bytes, 1110xxxx for
    // three, 11110xxx for four). Each continuation byte 10xxxxxx adds six bits. A stray
    // continuation byte or 11111xxx as a lead byte is refused.
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        std::uint32_t value = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            length = 2;
            value = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3;
            value = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4;
            value = c & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text is refused.
        if (i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            value = (value << 6) | (next & 0x3F);
        }
        // This is the smallest value each length may encode. C0 80 decodes to 0, below 0x80, so it
        // is overlong. ED A0 80 gives 0xD800, a surrogate, and F4 90 80 80 gives 0x110000; both
        // are refused.
        static constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

// One entry line "<number> = <text>"; false with the reason otherwise.
bool ParseEntry(std::string_view line, MessageNumber& number, std::string& text,
                std::string& error) {
    std::size_t i = 0;
    std::uint64_t value = 0;
    // Checking after each digit keeps value at most 0xFFFFFFFF before the next multiplication, so
    // the 64-bit value cannot overflow. 4294967295 is accepted and 4294967296 is refused.
    while (i < line.size() && line[i] >= '0' && line[i] <= '9') {
        value = value * 10 + static_cast<unsigned>(line[i] - '0');
        if (value > 0xFFFFFFFFu) {
            error = "message number is too large";
            return false;
        }
        ++i;
    }
    if (i == 0) {
        error = "expected a message number at the start of the line";
        return false;
    }
    number = static_cast<MessageNumber>(value);
    // Blanks around '=' are allowed, so "12 = Hello" and "12=Hello" are the same entry.
    std::string_view rest = TrimBlanks(line.substr(i));
    if (rest.empty() || rest.front() != '=') {
        error = "expected '=' after the message number";
        return false;
    }
    rest = TrimBlanks(rest.substr(1));
    if (rest.empty()) {
        error = "no text after '=' (write \"\" for an empty text)";
        return false;
    }
    // Unquoted text is taken as it stands after trimming. Quotes are the only way to keep leading
    // or trailing blanks, and escapes apply in both forms.
    if (rest.front() == '"') {
        // A lone '"' is only one character long, so it fails here.
        if (rest.size() < 2 || rest.back() != '"') {
            error = "quoted text does not end with '\"'";
            return false;
        }
        rest = rest.substr(1, rest.size() - 2);
        // An unescaped quote inside would end the text early.
        for (std::size_t k = 0; k < rest.size(); ++k) {
            // The character after a backslash is skipped, so \" is not taken as an inner quote.
            if (rest[k] == '\\') {
                ++k;
            } else if (rest[k] == '"') {
                error = "a quote inside a quoted text must be written \\\"";
                return false;
            }
        }
        // A final lone backslash would escape the closing quote.
        std::size_t backslashes = 0;
        for (auto k = rest.size(); k > 0 && rest[k - 1] == '\\'; --k) ++backslashes;
        if (backslashes % 2 == 1) {
            error = "quoted text does not end with '\"'";
            return false;
        }
    }
    return UnescapeCatalogueText(rest, text, error);
}

struct LanguageName {
    std::string_view code;
    std::string_view directory;
};

// ISO 639 codes and the catalogue directory names of their languages.
constexpr LanguageName kLanguages[] = {
    {"en", "english"}, {"de", "deutsch"},   {"fr", "francais"},   {"it", "italiano"},
    {"es", "espanol"}, {"pt", "portugues"}, {"nl", "nederlands"}, {"sv", "svenska"},
    {"da", "dansk"},   {"nb", "norsk"},     {"nn", "norsk"},      {"no", "norsk"},
    {"fi", "suomi"},   {"pl", "polski"},    {"cs", "czech"},      {"sk", "slovak"},
    {"hu", "magyar"},  {"ru", "russian"},   {"el", "greek"},      {"tr", "turkish"},
    {"ca", "catala"},  {"hr", "hrvatski"},  {"sl", "slovensko"},  {"sr", "srpski"},
    {"et", "eesti"},   {"is", "islenska"},
};

std::string EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

// The locale that governs messages: LC_ALL, then LC_MESSAGES, then LANG.
std::string MessagesLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        std::string value = EnvironmentValue(name);
        if (!value.empty()) return value;
    }
    return {};
}

bool IsPlainCLocale(std::string_view locale) {
    const std::string_view base = locale.substr(0, locale.find('.'));
    return locale.empty() || base == "C" || base == "POSIX";
}

}  // namespace

// out is cleared first and holds a partial text after a failure. \x takes exactly two digits, so
// "\x414" gives "A4". An unknown escape such as \q is refused with that character named.
bool UnescapeCatalogueText(std::string_view text, std::string& out, std::string& error) {
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (++i >= text.size()) {
            error = "the text ends in a lone backslash";
            return false;
        }
        switch (text[i]) {
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            case 'e':
                out += '\x1b';
                break;
            case '"':
                out += '"';
                break;
            case '\\':
                out += '\\';
                break;
            case 'x': {
                // Both positions are checked against the length first, so "\x4" at the end of the
                // text reports the missing digit instead of reading past it.
                const int high = i + 1 < text.size() ? HexValue(text[i + 1]) : -1;
                const int low = i + 2 < text.size() ? HexValue(text[i + 2]) : -1;
                if (high < 0 || low < 0) {
                    error = "\\x must be followed by two hexadecimal digits";
                    return false;
                }
                // For example, 'e' and '9' give 14*16+9 = 233 as one byte. The result may not be
                // valid UTF-8, which Parse checks afterwards.
                out += static_cast<char>(high * 16 + low);
                i += 2;
                break;
            }
            default:
                error = std::string("unknown escape \\") + text[i];
                return false;
        }
    }
    return true;
}

std::optional<MessageCatalogue> MessageCatalogue::Parse(std::string_view content,
                                                        std::string_view name, std::string& error) {
    // An optional three-byte prefix at the very start is dropped so that it is not read as part of
    // the first line.
    if (content.starts_with("\xEF\xBB\xBF")) content.remove_prefix(3);
    MessageCatalogue catalogue;
    // Maps each number to the line that first defined it, so a duplicate error can name that line.
    std::map<MessageNumber, std::size_t> definedAt;
    // Blank and comment lines are counted too, so the reported number matches the line in an
    // editor.
    std::size_t lineNumber = 0;
    while (!content.empty()) {
        ++lineNumber;
        const std::size_t end = content.find('\n');
        std::string_view line = content.substr(0, end);
        // A last line without a line feed is still read, and a final line feed does not make an
        // extra empty line because the loop ends when nothing is left.
        content.remove_prefix(end == std::string_view::npos ? content.size() : end + 1);
        // Files with CR LF line ends parse like files with bare line feeds.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        const auto fail = [&](std::string_view reason) {
            error = std::string(name) + ", line " + std::to_string(lineNumber) + ": " +
                    std::string(reason);
            return std::nullopt;
        };
        if (!IsValidUtf8(line)) return fail("not valid UTF-8");
        const std::string_view trimmed = TrimBlanks(line);
        // Only whole lines starting with '#' (after blanks) are comments; a '#' inside a text is
        // kept.
        if (trimmed.empty() || trimmed.front() == '#') continue;

        MessageNumber number = 0;
        std::string text;
        std::string reason;
        if (!ParseEntry(trimmed, number, text, reason)) return fail(reason);
        // Escapes can make bytes the line itself did not hold.
        if (!IsValidUtf8(text)) return fail("a \\x escape makes the text invalid UTF-8");
        // A repeated number is an error rather than replacing the earlier text.
        if (const auto previous = definedAt.find(number); previous != definedAt.end()) {
            return fail("message " + std::to_string(number) + " is already defined on line " +
                        std::to_string(previous->second));
        }
        definedAt.emplace(number, lineNumber);
        catalogue.texts_.emplace(number, std::move(text));
    }
    return catalogue;
}

std::optional<MessageCatalogue> MessageCatalogue::Load(const std::filesystem::path& file,
                                                       std::string& error) {
    std::string reason;
    // The size cap keeps an oversized file from being read whole, and reason carries
    // ReadTextFile's explanation.
    const auto content = ReadTextFile(file, kLargestCatalogue, reason);
    if (!content) {
        error = "Can't open message catalogue " + file.string() + ": " + reason;
        return std::nullopt;
    }
    // The path string becomes the name in line-level errors.
    return Parse(*content, file.string(), error);
}

const std::string* MessageCatalogue::Find(MessageNumber number) const {
    const auto found = texts_.find(number);
    // The pointer points into this catalogue and is valid only as long as the catalogue is.
    return found != texts_.end() ? &found->second : nullptr;
}

std::string CatalogueLanguageOf(std::string_view localeName) {
    // The code is the part before the first '_', '.' or '@', so "de_DE.UTF-8" gives "de" and then
    // "deutsch". Only the locale side is lowered, so "DE" also matches. An unknown code gives
    // empty.
    const std::string_view code = localeName.substr(0, localeName.find_first_of("_.@"));
    for (const LanguageName& language : kLanguages) {
        if (code.size() == language.code.size() &&
            std::equal(code.begin(), code.end(), language.code.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == b;
            })) {
            return std::string(language.directory);
        }
    }
    return {};
}

std::vector<std::string> PreferredCatalogueLanguages() {
    std::vector<std::string> languages;
    // Unknown languages are dropped, and a repeated one keeps its first position.
    const auto add = [&](std::string_view locale) {
        std::string language = CatalogueLanguageOf(locale);
        if (language.empty()) return;
        if (std::find(languages.begin(), languages.end(), language) == languages.end())
            languages.push_back(std::move(language));
    };
    const std::string locale = MessagesLocale();
    // LANGUAGE is consulted only for a locale other than C or POSIX. For example, LANG=de_DE.UTF-8
    // with LANGUAGE=fr:de gives francais, deutsch, while LANG=C ignores LANGUAGE and gives an
    // empty list.
    if (!IsPlainCLocale(locale)) {
        const std::string preferenceList = EnvironmentValue("LANGUAGE");
        std::string_view list = preferenceList;
        while (!list.empty()) {
            // Entries are separated by colons, and empty entries map to no language and are
            // dropped.
            const std::size_t colon = list.find(':');
            add(list.substr(0, colon));
            list.remove_prefix(colon == std::string_view::npos ? list.size() : colon + 1);
        }
    }
    // The messages locale itself comes last, after any LANGUAGE entries.
    add(locale);
    return languages;
}

CatalogueStatus OpenMessageCatalogue() {
    const std::vector<std::string> languages = PreferredCatalogueLanguages();
    return OpenMessageCatalogue(languages);
}

CatalogueStatus OpenMessageCatalogue(std::span<const std::string> languages) {
    const auto pathOf = [](std::string_view language) {
        return ProgPath("PROGDIR:Catalogs/" + std::string(language) + "/" +
                        std::string(kCatalogueFileName));
    };
    CatalogueStatus status;
    // English is used when the list is empty or none of its files exists.
    status.language = std::string(kFallbackLanguage);
    for (const std::string& language : languages) {
        std::error_code ignored;
        // Only existence is tested here. If the chosen file then fails to load, the open fails;
        // the next language is not tried.
        if (std::filesystem::is_regular_file(pathOf(language), ignored)) {
            status.language = language;
            break;
        }
    }
    status.path = pathOf(status.language);
    auto main = MessageCatalogue::Load(status.path, status.message);
    // On failure the previously active catalogue stays in place and status.message carries the
    // reason from Load.
    if (!main) return status;

    OpenCatalogue opened{std::move(*main), std::nullopt};
    // English is loaded as a second source only under a translation, and only when its file
    // exists; a translation opens without it otherwise.
    if (status.language != kFallbackLanguage) {
        const std::filesystem::path englishPath = pathOf(kFallbackLanguage);
        std::error_code ignored;
        if (std::filesystem::is_regular_file(englishPath, ignored)) {
            opened.fallback = MessageCatalogue::Load(englishPath, status.message);
            // A faulty English file fails the whole open even though the translation loaded.
            if (!opened.fallback) return status;
        }
    }
    // This replaces any earlier catalogue, so text pointers obtained from the earlier one must not
    // be used afterwards.
    ActiveCatalogue() = std::move(opened);
    status.ok = true;
    status.message.clear();
    return status;
}

void CloseMessageCatalogue() {
    ActiveCatalogue().reset();
}

bool IsMessageCatalogueOpen() {
    return ActiveCatalogue().has_value();
}

const std::string* FindCatalogueText(MessageNumber number) {
    const auto& active = ActiveCatalogue();
    if (!active) return nullptr;
    // The translation is searched first and English only for numbers it lacks.
    if (const std::string* text = active->main.Find(number)) return text;
    return active->fallback ? active->fallback->Find(number) : nullptr;
}

const std::string& CatalogueText(MessageNumber number) {
    if (const std::string* text = FindCatalogueText(number)) return *text;
    static std::map<MessageNumber, std::string> standIns;
    auto [entry, added] = standIns.try_emplace(number);
    if (added) entry->second = "[message " + std::to_string(number) + "]";
    return entry->second;
}

}  // namespace vantor::shell
