// Parsing of start arguments against a template such as
// "FILE,NOSTARTUP=NS/S,NOFLAGS=NF/S,NOBATTCLOCK=NBC/S,NOSOUNDS=NSO/S".
//
// Template items are separated by commas. An item is a keyword with optional
// aliases after '=' and optional modifiers: /S a switch (present or not),
// /K a value that must be named by its keyword, /N a whole number, /A a
// required value. Keywords match without regard to case, and may also be
// written with a leading "-" or "--" as Linux users are used to.
//
// Arguments: a keyword of a switch sets it; "KEYWORD=value" or "KEYWORD value"
// gives an item its value; any other argument fills the first item without a
// value that is neither a switch nor /K. An argument that starts with '-' but
// names no keyword is refused rather than taken for a file name.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vantor::shell {

class ArgTemplate {
  public:
    struct Item {
        std::vector<std::string> names;  // the keyword first, then its aliases
        bool isSwitch = false;
        bool keywordOnly = false;
        bool isNumber = false;
        bool required = false;
    };

    // None, with the reason in `fault`, for a template that is not well formed.
    static std::optional<ArgTemplate> Parse(std::string_view text, std::string& fault);

    std::span<const Item> Items() const { return items_; }
    // The index of the item with this keyword or alias; none if there is none.
    std::optional<std::size_t> Find(std::string_view name) const;

  private:
    std::vector<Item> items_;
};

class ParsedArgs {
  public:
    // True when the switch was given.
    bool Switch(std::string_view keyword) const;
    // The item's text, when one was given.
    std::optional<std::string> Text(std::string_view keyword) const;
    // The value of a /N item, when one was given.
    std::optional<long> Number(std::string_view keyword) const;

  private:
    friend struct ArgParser;
    struct Value {
        bool present = false;
        std::string text;
        long number = 0;
    };
    ArgTemplate template_;
    std::vector<Value> values_;
    const Value* Lookup(std::string_view keyword) const;
};

struct ArgParseResult {
    std::optional<ParsedArgs> args;
    // The fault text when the arguments do not fit the template, e.g.
    // "wrong number of arguments: extra.vtp".
    std::string fault;
    explicit operator bool() const { return args.has_value(); }
};

ArgParseResult ParseArguments(std::string_view templateText, std::span<const std::string> args);

// The template of the program's start options.
inline constexpr std::string_view kStartupTemplate =
    "FILE,NOSTARTUP=NS/S,NOFLAGS=NF/S,NOBATTCLOCK=NBC/S,NOSOUNDS=NSO/S";

}  // namespace vantor::shell
