// vantor-cli chart to SVG, PDF and JPEG: read back by independent readers
// (rsvg-convert for SVG, pdfinfo, pdfimages and pdftoppm for PDF, all from
// Debian), they show the same stars and lines as the PNG of the same chart,
// are figures rather than an embedded picture, and stay small; the print
// colours are black on white.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/data_tree.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

namespace vantor::test {
namespace {

bool HaveDataTree() {
    const std::filesystem::path data = std::filesystem::path(VANTOR_BUILD_PROGDIR) / "Data";
    return std::filesystem::exists(data / "stars.data") &&
           std::filesystem::exists(data / "DE404/earth.de404");
}

// The path of an installed program, or empty.
std::string ProgramPath(const std::string& name) {
    const CommandResult r = RunCommand({"/bin/sh", "-c", "command -v " + name});
    if (r.exitStatus != 0) return {};
    std::string path = r.out;
    while (!path.empty() && (path.back() == '\n' || path.back() == ' ')) path.pop_back();
    return path;
}

const std::vector<std::string> kChart = {
    "chart", "--utc", "2024-03-01T21:00:00", "--lat", "48.2", "--lon", "16.4", "--size", "800x500"};

std::string FileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Mean of |a − b| over the grey levels of two pictures of one size, each
// averaged over blocks of 4 × 4 pixels so that antialiasing does not count.
double BlockDifference(const QImage& a, const QImage& b) {
    const QImage ga = a.convertToFormat(QImage::Format_Grayscale8);
    const QImage gb = b.convertToFormat(QImage::Format_Grayscale8);
    double sum = 0;
    int blocks = 0;
    for (int y = 0; y + 4 <= ga.height(); y += 4) {
        for (int x = 0; x + 4 <= ga.width(); x += 4) {
            double da = 0, db = 0;
            for (int j = 0; j < 4; ++j) {
                for (int i = 0; i < 4; ++i) {
                    da += qGray(ga.pixel(x + i, y + j));
                    db += qGray(gb.pixel(x + i, y + j));
                }
            }
            sum += std::fabs(da - db) / 16;
            ++blocks;
        }
    }
    return sum / blocks;
}

// The brightest pixel within two pixels of a point.
int PeakGrey(const QImage& image, int x, int y) {
    int peak = 0;
    for (int j = -2; j <= 2; ++j) {
        for (int i = -2; i <= 2; ++i) {
            if (image.rect().contains(x + i, y + j))
                peak = std::max(peak, qGray(image.pixel(x + i, y + j)));
        }
    }
    return peak;
}

class ChartOutput : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!HaveDataTree()) VANTOR_SKIP_WITHOUT_DATA("no generated data tree");
    }

    std::filesystem::path Render(const std::string& name, std::vector<std::string> extra = {}) {
        std::vector<std::string> args = kChart;
        const auto out = dir_.Path() / name;
        args.insert(args.end(), {"--out", out.string()});
        args.insert(args.end(), extra.begin(), extra.end());
        const CommandResult r = RunCli(args);
        EXPECT_EQ(r.exitStatus, 0) << r.err;
        return out;
    }

    // The PNG of the chart and the places of the brightest stars on it.
    QImage ReferencePicture(std::vector<std::pair<int, int>>& stars) {
        const auto positions = dir_.Path() / "positions.json";
        const auto png = Render("chart.png", {"--positions", positions.string()});
        std::ifstream in(positions);
        nlohmann::json placed;
        in >> placed;
        for (const auto& object : placed["objects"]) {
            // Star numbers are in order of brightness: the first 150 stars,
            // away from the edges and the status line along the top.
            const int x = object["x"].get<int>(), y = object["y"].get<int>();
            if (object["kind"] == 21 && object["index"].get<int>() <= 150 && y > 20 && y < 490 &&
                x > 10 && x < 790) {
                stars.emplace_back(object["x"].get<int>(), object["y"].get<int>());
            }
        }
        QImage picture(QString::fromStdString(png.string()));
        // Only the stars the PNG shows clearly: the dimmed ground covers those
        // below the horizon.
        std::erase_if(stars,
                      [&](const auto& s) { return PeakGrey(picture, s.first, s.second) <= 120; });
        return picture;
    }

    void ExpectSameChart(const QImage& reference, const QImage& picture,
                         const std::vector<std::pair<int, int>>& stars) {
        ASSERT_EQ(picture.size(), reference.size());
        ASSERT_GT(stars.size(), 20u);
        for (const auto& [x, y] : stars) {
            EXPECT_GT(PeakGrey(picture, x, y), 100) << "no star at " << x << "," << y;
        }
        EXPECT_LT(BlockDifference(reference, picture), 3.0);
    }

    TempDir dir_;
};

TEST_F(ChartOutput, SvgIsFiguresThatShowTheSameChartAsThePng) {
    const std::string rsvg = ProgramPath("rsvg-convert");
    if (rsvg.empty()) GTEST_SKIP() << "rsvg-convert (librsvg2-bin) is missing";
    std::vector<std::pair<int, int>> stars;
    const QImage reference = ReferencePicture(stars);
    const auto svg = Render("chart.svg");
    const std::string text = FileText(svg);
    EXPECT_NE(text.find("<svg"), std::string::npos);
    EXPECT_EQ(text.find("<image"), std::string::npos) << "an embedded picture";
    EXPECT_NE(text.find(">Sirius<"), std::string::npos) << "labels are not text";
    const auto rendered = dir_.Path() / "svg.png";
    const CommandResult r =
        RunCommand({rsvg, "--width", "800", "--height", "500", "--background-color", "black",
                    svg.string(), "-o", rendered.string()});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    ExpectSameChart(reference, QImage(QString::fromStdString(rendered.string())), stars);
}

TEST_F(ChartOutput, PdfIsOnePageOfFiguresThatShowsTheSameChartAsThePng) {
    const std::string pdftoppm = ProgramPath("pdftoppm");
    if (pdftoppm.empty()) GTEST_SKIP() << "pdftoppm (poppler-utils) is missing";
    std::vector<std::pair<int, int>> stars;
    const QImage reference = ReferencePicture(stars);
    const auto pdf = Render("chart.pdf");
    const CommandResult info = RunCommand({ProgramPath("pdfinfo"), pdf.string()});
    ASSERT_EQ(info.exitStatus, 0) << info.err;
    EXPECT_TRUE(std::regex_search(info.out, std::regex("Pages: +1\n"))) << info.out;
    EXPECT_TRUE(std::regex_search(info.out, std::regex("Page size: +800 x 500 pts"))) << info.out;
    // pdfimages lists a header of two lines and one line per picture.
    const CommandResult images = RunCommand({ProgramPath("pdfimages"), "-list", pdf.string()});
    ASSERT_EQ(images.exitStatus, 0) << images.err;
    EXPECT_EQ(std::count(images.out.begin(), images.out.end(), '\n'), 2) << images.out;
    const auto prefix = dir_.Path() / "pdf";
    const CommandResult r =
        RunCommand({pdftoppm, "-png", "-r", "72", "-singlefile", pdf.string(), prefix.string()});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    ExpectSameChart(reference, QImage(QString::fromStdString(prefix.string() + ".png")), stars);
}

TEST_F(ChartOutput, AWholeSkyPdfStaysSmall) {
    // The whole sphere with the stars to magnitude 8: some 30,000 stars.
    const auto pdf = Render("sky.pdf", {"--mode", "equatorial", "--fov", "180", "--size",
                                        "1600x1000", "--maglimit", "8"});
    const auto size = std::filesystem::file_size(pdf);
    EXPECT_GT(size, 100'000u);
    EXPECT_LT(size, 4'000'000u);
}

TEST_F(ChartOutput, PrintColoursAreBlackOnWhite) {
    const QImage picture(QString::fromStdString(Render("print.png", {"--print-colours"}).string()));
    ASSERT_FALSE(picture.isNull());
    int light = 0, dark = 0;
    for (int y = 0; y < picture.height(); y += 2) {
        for (int x = 0; x < picture.width(); x += 2) {
            const int g = qGray(picture.pixel(x, y));
            light += g > 200;
            dark += g < 60;
        }
    }
    const int samples = (picture.width() / 2) * (picture.height() / 2);
    EXPECT_EQ(qGray(picture.pixel(picture.width() - 1, picture.height() - 1)), 255);
    // The status line's box is paper too, whatever colour the sky has.
    EXPECT_EQ(qGray(picture.pixel(0, 0)), 255);
    EXPECT_GT(light, samples * 8 / 10);  // a white page, the Milky Way light grey
    EXPECT_GT(dark, 200);                // with black stars and labels
}

TEST_F(ChartOutput, JpegByItsExtension) {
    const std::string bytes = FileText(Render("chart.jpeg"));
    ASSERT_GE(bytes.size(), 3u);
    EXPECT_EQ(bytes.substr(0, 3), std::string("\xFF\xD8\xFF"));
}

TEST(ChartOutputArguments, AnUnknownExtensionOrAMissingFolderIsRefused) {
    const TempDir dir;
    std::vector<std::string> args = kChart;
    args.insert(args.end(), {"--out", (dir.Path() / "chart.gif").string()});
    const CommandResult gif = RunCli(args);
    EXPECT_EQ(gif.exitStatus, 2);
    EXPECT_NE(gif.err.find(".png, .jpg, .jpeg, .svg or .pdf"), std::string::npos) << gif.err;
    if (!HaveDataTree()) return;
    args.back() = (dir.Path() / "no/chart.svg").string();
    const CommandResult missing = RunCli(args);
    EXPECT_EQ(missing.exitStatus, 2);
    EXPECT_NE(missing.err.find("cannot write the picture"), std::string::npos) << missing.err;
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "no"));
}

}  // namespace
}  // namespace vantor::test
