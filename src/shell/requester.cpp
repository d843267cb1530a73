/*
 * Keeps the single active requester and formats printf-style messages into strings. ShowRequester
 * and FormatText share FormatArguments, which first measures the output length on a copy of the
 * argument list and then writes into a buffer of that size.
 */
#include "shell/requester.h"

#include <cstdarg>
#include <utility>
#include <vector>

namespace vantor::shell {
namespace {

std::unique_ptr<Requester>& Active() {
    // The requester lives in a function-local static and starts as a console requester writing to
    // stderr.
    static std::unique_ptr<Requester> requester = std::make_unique<ConsoleRequester>();
    return requester;
}

std::string FormatArguments(const char* format, std::va_list arguments) {
    std::va_list measure;
    // The measuring call consumes its va_list, so it gets a copy and the original stays usable for
    // the second call.
    va_copy(measure, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length < 0) return format;  // a format the C library rejects is shown as written
    // The extra byte holds vsnprintf's terminating NUL, which the returned string leaves out.
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, arguments);
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

}  // namespace

// The button label is ignored; the console only prints the line and flushes it.
void ConsoleRequester::Show(std::string_view title, std::string_view, std::string_view message) {
    std::fprintf(out_, "%.*s: %.*s\n", static_cast<int>(title.size()), title.data(),
                 static_cast<int>(message.size()), message.data());
    std::fflush(out_);
}

Requester& ActiveRequester() {
    return *Active();
}

std::unique_ptr<Requester> SetRequester(std::unique_ptr<Requester> requester) {
    // Replacing null with a console requester keeps ActiveRequester from ever dereferencing null.
    if (!requester) requester = std::make_unique<ConsoleRequester>();
    return std::exchange(Active(), std::move(requester));
}

void ShowRequester(std::string_view title, std::string_view button, const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    const std::string message = FormatArguments(format, arguments);
    va_end(arguments);
    ActiveRequester().Show(title, button, message);
}

std::string FormatText(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    std::string text = FormatArguments(format, arguments);
    va_end(arguments);
    return text;
}

}  // namespace vantor::shell
