// The generated data tree of the build's program directory, for the tests
// that run on real data. Such a test skips only when the tree was not
// generated at all; a tree that is there but does not load is a failure,
// never a skip. With VANTOR_REQUIRE_DATA set (scripts/test sets it, having
// generated the tree) an absent tree fails too, so that no data test can
// pass unseen.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string_view>

namespace vantor::test {

// True when the build's program directory holds this file ("Data/stars.data").
bool HaveDataFile(std::string_view relative);
bool DataRequired();

}  // namespace vantor::test

// In a test body or SetUp: skip (or fail, when the data is required) when
// the generated file is absent.
#define VANTOR_NEEDS_DATA_FILE(relative)                                                     \
    do {                                                                                     \
        if (!::vantor::test::HaveDataFile(relative)) {                                       \
            if (::vantor::test::DataRequired())                                              \
                FAIL() << "no " << (relative) << " in " << VANTOR_BUILD_PROGDIR              \
                       << " although VANTOR_REQUIRE_DATA is set";                            \
            GTEST_SKIP() << "no generated " << (relative) << " in " << VANTOR_BUILD_PROGDIR; \
        }                                                                                    \
    } while (false)

// The same for a test that checks its files itself: skip with `message` when
// they are absent, fail when the data is required.
#define VANTOR_SKIP_WITHOUT_DATA(message)                            \
    do {                                                             \
        if (::vantor::test::DataRequired())                          \
            FAIL() << (message) << " in " << VANTOR_BUILD_PROGDIR    \
                   << " although VANTOR_REQUIRE_DATA is set";        \
        GTEST_SKIP() << (message) << " in " << VANTOR_BUILD_PROGDIR; \
    } while (false)
