/*
 * Tests ExitHandler, which runs registered release actions grouped by ExitResource in a fixed
 * order that registration order does not change. Data files come first, then the message
 * catalogue, windows and the toolkit, and several actions of one kind keep their registration
 * order. Release and ReleaseAll run each action at most once, and destruction releases whatever is
 * left. A release action may register one for a later resource within the same ReleaseAll.
 */
#include "shell/exit_handler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantor::shell {
namespace {

TEST(ExitHandler, ReleasesInTheFixedOrderWhateverTheOrderOfRegistration) {
    std::vector<std::string> log;
    {
        ExitHandler handler;
        handler.Register(ExitResource::Toolkit, [&] { log.push_back("toolkit"); });
        handler.Register(ExitResource::Windows, [&] { log.push_back("windows"); });
        handler.Register(ExitResource::DataFiles, [&] { log.push_back("data"); });
        handler.Register(ExitResource::MessageCatalogue, [&] { log.push_back("catalogue"); });
        handler.Register(ExitResource::Windows, [&] { log.push_back("second window"); });
    }
    EXPECT_EQ(log, (std::vector<std::string>{"data", "catalogue", "windows", "second window",
                                             "toolkit"}));
}

TEST(ExitHandler, EachReleaseRunsOnce) {
    int splashClosed = 0;
    int filesClosed = 0;
    std::vector<ExitResource> observed;
    ExitHandler handler;
    // The observer gets each released kind once, in release order.
    handler.SetObserver([&](ExitResource r) { observed.push_back(r); });
    handler.Register(ExitResource::Splash, [&] { ++splashClosed; });
    handler.Register(ExitResource::DataFiles, [&] { ++filesClosed; });
    EXPECT_TRUE(handler.Holds(ExitResource::Splash));
    handler.Release(ExitResource::Splash);  // the splash closes before the window opens
    EXPECT_FALSE(handler.Holds(ExitResource::Splash));
    // The second Release and the repeated ReleaseAll find nothing left to run.
    handler.Release(ExitResource::Splash);
    handler.ReleaseAll();
    handler.ReleaseAll();
    EXPECT_EQ(splashClosed, 1);
    EXPECT_EQ(filesClosed, 1);
    EXPECT_EQ(observed, (std::vector<ExitResource>{ExitResource::Splash, ExitResource::DataFiles}));
}

TEST(ExitHandler, AReleaseMayRegisterALaterOne) {
    std::vector<std::string> log;
    ExitHandler handler;
    handler.Register(ExitResource::Windows, [&] {
        log.push_back("windows");
        handler.Register(ExitResource::Toolkit, [&] { log.push_back("toolkit"); });
    });
    handler.ReleaseAll();
    EXPECT_EQ(log, (std::vector<std::string>{"windows", "toolkit"}));
}

}  // namespace
}  // namespace vantor::shell
