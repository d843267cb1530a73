// Fixtures of the desktop tests: a QApplication on Qt's offscreen platform
// for the whole test program, a small program directory (message catalogue
// and tiny series files) written per test, and a requester that records
// what it was asked to show.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "shell/requester.h"
#include "shell/scoped_env.h"
#include "support/temp_dir.h"

namespace vantor::gui::fixture {

// Writes a program directory: Catalogs/english from the source tree, the
// small catalogue files of the catalogue tests and Data/DE404 with small but
// well-formed series files.
void WriteSmallProgramDirectory(const std::filesystem::path& dir);
// Satellite files of one record per group, as the start-up requires them.
void WriteSmallSatelliteFiles(const std::filesystem::path& dir);

struct RecordedRequest {
    std::string title;
    std::string message;
};

class RecordingRequester final : public shell::Requester {
  public:
    explicit RecordingRequester(std::vector<RecordedRequest>* log) : log_(log) {}
    void Show(std::string_view title, std::string_view, std::string_view message) override {
        log_->push_back({std::string(title), std::string(message)});
    }

  private:
    std::vector<RecordedRequest>* log_;
};

// Every desktop test: its own config directory, a small program directory
// with the series loaded, the message catalogue open, requests recorded,
// and the global state back at its defaults.
class DesktopTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    vantor::test::TempDir config_;
    vantor::test::TempDir progdir_;
    vantor::test::ScopedEnv env_;
    std::vector<RecordedRequest> requests_;
    std::filesystem::path previousProgdir_;
};

}  // namespace vantor::gui::fixture
