/*
 * Keeps one list of release actions per ExitResource slot, indexed by the enum's value. Release
 * takes a slot's list out before running it and then tells the observer; ReleaseAll does this for
 * every slot in enum order. A released slot is empty afterwards, so the destructor's ReleaseAll
 * after an explicit one runs nothing again.
 */
#include "shell/exit_handler.h"

#include <utility>

namespace vantor::shell {

std::string_view ExitResourceName(ExitResource resource) {
    // The names are indexed by the enum value, so their order must follow the ExitResource
    // enumerators.
    static constexpr std::array<std::string_view, kExitResourceCount> kNames{
        "data files",
        "splash",
        "deferred disposal",
        "message catalogue",
        "fonts",
        "windows",
        "caches",
        "low-memory handler",
        "sounds",
        "requester",
        "toolkit",
    };
    return kNames[static_cast<std::size_t>(resource)];
}

void ExitHandler::Register(ExitResource resource, std::function<void()> release) {
    // An empty function is dropped, so Holds never reports a resource that has nothing to run.
    if (release) releases_[static_cast<std::size_t>(resource)].push_back(std::move(release));
}

bool ExitHandler::Holds(ExitResource resource) const {
    return !releases_[static_cast<std::size_t>(resource)].empty();
}

void ExitHandler::Release(ExitResource resource) {
    // Taken out first, so that a release that ends the program (or registers
    // again) cannot run twice.
    auto releases = std::exchange(releases_[static_cast<std::size_t>(resource)], {});
    // The observer is called only for a resource that was held.
    if (releases.empty()) return;
    for (auto& release : releases) release();
    if (observer_) observer_(resource);
}

void ExitHandler::ReleaseAll() {
    // Walks the slots by value, so the enumerator order is the release order.
    for (std::size_t i = 0; i < kExitResourceCount; ++i) Release(static_cast<ExitResource>(i));
}

}  // namespace vantor::shell
