/*
 * Checks the error reporters, each of which turns a code or a text into a title, an "OK" button
 * and a message for the active Requester. A RecordingRequester installed through SetRequester
 * captures each Show call into the fixture's log. TearDown puts the previous requester back,
 * because the active requester is shared global state. The table makes one reporter call per case
 * and expects exactly one shown entry or none. Further tests cover errno reading, printf
 * formatting, the console requester's output line and what installing null gives.
 */
#include "shell/error_reporters.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

#include "shell/requester.h"
#include "support/temp_dir.h"

namespace vantor::shell {
namespace {

// One recorded Show call. The defaulted == compares whole entries, and operator<< makes a failed
// comparison print the readable fields.
struct Shown {
    std::string title;
    std::string button;
    std::string message;
    bool operator==(const Shown&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Shown& s) {
    return out << '{' << s.title << " | " << s.button << " | " << s.message << '}';
}

class RecordingRequester : public Requester {
  public:
    // Keeps a reference to the fixture's log, which is a fixture member; TearDown swaps this
    // requester out before that member is destroyed.
    explicit RecordingRequester(std::vector<Shown>& log) : log_(log) {}
    void Show(std::string_view title, std::string_view button, std::string_view message) override {
        log_.push_back({std::string(title), std::string(button), std::string(message)});
    }

  private:
    std::vector<Shown>& log_;
};

// Installs a recording requester for one test and restores the previous one.
class Reporters : public ::testing::Test {
  protected:
    // SetRequester returns the requester it replaces, which is kept so that TearDown can reinstall
    // it.
    void SetUp() override { previous_ = SetRequester(std::make_unique<RecordingRequester>(log_)); }
    void TearDown() override { SetRequester(std::move(previous_)); }
    std::vector<Shown> log_;
    std::unique_ptr<Requester> previous_;
};

struct ReporterCase {
    std::string name;
    std::function<void()> report;
    std::optional<Shown> expected;  // none: nothing is shown
};

std::vector<ReporterCase> Cases() {
    // Every shown case uses the "OK" button, so only the title and the message vary.
    const auto shows = [](std::string title, std::string message) {
        return std::optional<Shown>(Shown{std::move(title), "OK", std::move(message)});
    };
    // Each case marks a range edge. Printer codes 1 to 7 are named, and -1 to -7 are shown as
    // device codes, while 0, 8 and -8 show nothing. Device errors show only for -1 to -7.
    // ReportMuiError codes 0 to 6, screen codes 1 to 9 and transfer codes 1 to 18 are named, and
    // other values read "Unknown error code N", except transfer 0, which shows nothing. The
    // percent cases prove that names and messages are not used as format strings.
    return {
        {"DosErrorZero", [] { ReportDosError(0); }, shows("DOS-Error", "No error")},
        {"DosErrorMissingFile", [] { ReportDosError(ENOENT); },
         shows("DOS-Error", "No such file or directory")},
        {"PrinterZero", [] { ReportPrinterError(0); }, std::nullopt},
        {"PrinterFirst", [] { ReportPrinterError(1); }, shows("PrinterIO-Error", "PDERR_CANCEL")},
        {"PrinterLast", [] { ReportPrinterError(7); },
         shows("PrinterIO-Error", "PDERR_BUFFERMEMORY")},
        {"PrinterBeyond", [] { ReportPrinterError(8); }, std::nullopt},
        {"PrinterDeviceCode", [] { ReportPrinterError(-3); }, shows("IO-Error", "IOERR_NOCMD")},
        {"PrinterDeviceLast", [] { ReportPrinterError(-7); }, shows("IO-Error", "IOERR_SELFTEST")},
        {"PrinterDeviceBeyond", [] { ReportPrinterError(-8); }, std::nullopt},
        {"DeviceZero", [] { ReportDeviceError(0); }, std::nullopt},
        {"DeviceOpenFail", [] { ReportDeviceError(-1); }, shows("IO-Error", "IOERR_OPENFAIL")},
        {"DeviceUnitBusy", [] { ReportDeviceError(-6); }, shows("IO-Error", "IOERR_UNITBUSY")},
        {"DevicePositive", [] { ReportDeviceError(3); }, std::nullopt},
        {"DeviceBeyond", [] { ReportDeviceError(-8); }, std::nullopt},
        {"Font", [] { ReportFontError("Ririr.font", 11); },
         shows("Diskfont-Error", "Can't open font Ririr.font/11")},
        {"FontWithPercent", [] { ReportFontError("100%.font", 9); },
         shows("Diskfont-Error", "Can't open font 100%.font/9")},
        {"General", [] { ReportError("Can't open Data/mw.data"); },
         shows("Error", "Can't open Data/mw.data")},
        {"GeneralWithPercent", [] { ReportError("50% done %s"); }, shows("Error", "50% done %s")},
        {"Memory", [] { ReportMemoryError(); }, shows("Memory-Error", "Can't allocate memory.")},
        {"MuiOk", [] { ReportMuiError(0); }, shows("MUI-Error", "MUIE_OK")},
        {"MuiLast", [] { ReportMuiError(6); }, shows("MUI-Error", "MUIE_SingleTask")},
        {"MuiUnknown", [] { ReportMuiError(7); }, shows("MUI-Error", "Unknown error code 7")},
        {"ScreenFirst", [] { ReportScreenError(1); }, shows("Screen-Error", "OSERR_NOMONITOR")},
        {"ScreenUnknownMode", [] { ReportScreenError(6); },
         shows("Screen-Error", "OSERR_UNKNOWNMODE")},
        {"ScreenLast", [] { ReportScreenError(9); }, shows("Screen-Error", "OSERR_NOTAVAILABLE")},
        {"ScreenZero", [] { ReportScreenError(0); }, shows("Screen-Error", "Unknown error code 0")},
        {"ScreenBeyond", [] { ReportScreenError(10); },
         shows("Screen-Error", "Unknown error code 10")},
        {"TransferZero", [] { ReportTransferError(0); }, std::nullopt},
        {"TransferFirst", [] { ReportTransferError(1); }, shows("EFTP-Error", "EFTPERR_NoHandle")},
        {"TransferRefused", [] { ReportTransferError(10); },
         shows("EFTP-Error", "EFTPERR_ConnectionRefused")},
        {"TransferAbort", [] { ReportTransferError(18); }, shows("EFTP-Error", "EFTPERR_Abort")},
        {"TransferBeyond", [] { ReportTransferError(19); },
         shows("EFTP-Error", "Unknown error code 19")},
        {"TransferNegative", [] { ReportTransferError(-2); },
         shows("EFTP-Error", "Unknown error code -2")},
    };
}

// Reuses the Reporters fixture, so every table case runs with a fresh recording requester.
class ReporterTable : public Reporters, public ::testing::WithParamInterface<ReporterCase> {};

TEST_P(ReporterTable, ShowsTitleAndMessage) {
    GetParam().report();
    if (GetParam().expected) {
        EXPECT_EQ(log_, std::vector<Shown>{*GetParam().expected});
    } else {
        // The streamed message is built only when the check fails, that is when the log is not
        // empty, so front() is valid then.
        EXPECT_TRUE(log_.empty()) << log_.front();
    }
}

// Each case's name becomes its test name.
INSTANTIATE_TEST_SUITE_P(Reporters, ReporterTable, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

TEST_F(Reporters, DosErrorReadsTheLastSystemError) {
    // With errno cleared, the argument-less ReportDosError shows "No error". The failed fopen of a
    // path in a new, empty directory then sets errno to ENOENT for the second call.
    errno = 0;
    ReportDosError();
    const test::TempDir dir;
    EXPECT_EQ(std::fopen((dir.Path() / "missing").c_str(), "r"), nullptr);
    ReportDosError();
    ASSERT_EQ(log_.size(), 2u);
    EXPECT_EQ(log_[0].message, "No error");
    EXPECT_EQ(log_[1].message, "No such file or directory");
}

TEST_F(Reporters, ShowRequesterFormatsWithPrintfRules) {
    ShowRequester("MUI-Error", "OK", "Can't create MUI subclasses");
    // "%.1f" rounds 12.34 to 12.3, and "%%" prints a single percent sign.
    ShowRequester("Error", "OK", "%s has %u stars (%.1f%%)", "Orion", 7u, 12.34);
    ASSERT_EQ(log_.size(), 2u);
    EXPECT_EQ(log_[0], (Shown{"MUI-Error", "OK", "Can't create MUI subclasses"}));
    EXPECT_EQ(log_[1].message, "Orion has 7 stars (12.3%)");
}

TEST(ConsoleRequester, WritesTitleAndMessageOnOneLine) {
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    // The console form leaves out the button and writes "title: message" with a line feed to the
    // given stream. tmpfile and rewind let the test read that line back.
    ConsoleRequester(out).Show("Memory-Error", "OK", "Can't allocate memory.");
    std::rewind(out);
    char line[128] = {};
    ASSERT_NE(std::fgets(line, sizeof line, out), nullptr);
    std::fclose(out);
    EXPECT_STREQ(line, "Memory-Error: Can't allocate memory.\n");
}

TEST(Requesters, NullRestoresTheConsoleRequester) {
    // Installing null makes a ConsoleRequester active rather than leaving none; the previous
    // requester is restored afterwards.
    auto previous = SetRequester(nullptr);
    EXPECT_NE(dynamic_cast<ConsoleRequester*>(&ActiveRequester()), nullptr);
    SetRequester(std::move(previous));
}

}  // namespace
}  // namespace vantor::shell
