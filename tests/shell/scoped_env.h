// Sets or clears environment variables for the length of one test and puts
// back what was there before.
#pragma once

#include <stdlib.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vantor::test {

class ScopedEnv {
  public:
    ScopedEnv() = default;
    // Copying is deleted so the saved values are restored exactly once.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
    // Restores in reverse order of saving. A name saved twice thus ends at the value it had before
    // its first change.
    ~ScopedEnv() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) {
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            } else {
                ::unsetenv(it->first.c_str());
            }
        }
    }

    // Returns *this so several Set and Clear calls can be chained on one object.
    ScopedEnv& Set(const std::string& name, const std::string& value) {
        Save(name);
        ::setenv(name.c_str(), value.c_str(), 1);
        return *this;
    }
    ScopedEnv& Clear(const std::string& name) {
        Save(name);
        ::unsetenv(name.c_str());
        return *this;
    }

  private:
    // An unset variable is recorded as nullopt. The destructor then unsets it rather than setting
    // it to an empty string.
    void Save(const std::string& name) {
        const char* old = ::getenv(name.c_str());
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace vantor::test
