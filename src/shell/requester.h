// The modal requester through which every error the user must see is shown:
// a title, a message and one button. The shell holds one active requester;
// the console one writes "Title: message" to stderr, and the desktop
// application installs its own window-based requester at start-up.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace vantor::shell {

class Requester {
  public:
    virtual ~Requester() = default;
    // Shows the message and returns when the user has closed the requester.
    virtual void Show(std::string_view title, std::string_view button,
                      std::string_view message) = 0;
};

class ConsoleRequester : public Requester {
  public:
    explicit ConsoleRequester(std::FILE* out = stderr) : out_(out) {}
    void Show(std::string_view title, std::string_view button, std::string_view message) override;

  private:
    std::FILE* out_;
};

// The active requester; the console one until another is installed.
Requester& ActiveRequester();
// Installs a requester and hands back the one it replaces. A null argument
// restores the console requester.
std::unique_ptr<Requester> SetRequester(std::unique_ptr<Requester> requester);

// Formats the message with printf rules and shows it on the active requester.
void ShowRequester(std::string_view title, std::string_view button, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// printf-style formatting into a string, for texts built from catalogue formats.
std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace vantor::shell
