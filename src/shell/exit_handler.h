// The exit handler: every resource that start-up acquires is registered
// here with the action that releases it, and released in one fixed order
// (not the reverse of acquisition) whenever the program ends, after a
// normal quit as well as after a failed start. Each release runs at most
// once and only for what exists.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace vantor::shell {

// The release order. Files the loaders keep open go first, the toolkit
// itself last, since windows and the requester still need it.
enum class ExitResource : int {
    DataFiles,         // the catalogue and series files and tables
    Splash,            // the start-up picture
    DeferredDisposal,  // windows handed over to be disposed of
    MessageCatalogue,
    Fonts,    // fonts added from the program directory
    Windows,  // the main window and every other window
    Caches,   // chart position caches, star blocks, surface maps
    LowMemoryHandler,
    Sounds,     // the sound of the last cue
    Requester,  // the window-based requester gives way to the console one
    Toolkit,    // the application object of the window system
};
inline constexpr std::size_t kExitResourceCount =
    static_cast<std::size_t>(ExitResource::Toolkit) + 1;

std::string_view ExitResourceName(ExitResource resource);

class ExitHandler {
  public:
    ExitHandler() = default;
    ExitHandler(const ExitHandler&) = delete;
    ExitHandler& operator=(const ExitHandler&) = delete;
    // Releases whatever is still registered.
    ~ExitHandler() { ReleaseAll(); }

    // Registers the release of a resource; a second registration of the same
    // resource adds to it (its releases run in registration order).
    void Register(ExitResource resource, std::function<void()> release);
    bool Holds(ExitResource resource) const;
    // Releases one resource now (a resource that ends before the program does,
    // such as the splash); nothing when it is not held.
    void Release(ExitResource resource);
    // Releases everything in the fixed order.
    void ReleaseAll();

    // Called after each release with the resource released; for the
    // start-up trace and the tests.
    void SetObserver(std::function<void(ExitResource)> observer) {
        observer_ = std::move(observer);
    }

  private:
    std::array<std::vector<std::function<void()>>, kExitResourceCount> releases_;
    std::function<void(ExitResource)> observer_;
};

}  // namespace vantor::shell
