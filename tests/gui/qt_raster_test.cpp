// The Qt raster: exact pixels and pens, discs of the promised size, the
// complement mode, clipping, texts with the named-star file's Greek
// letters, and the generated star-shape sheet.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <cmath>
#include <memory>
#include <vector>

#include "chart/colours.h"
#include "gui/qt_raster.h"

namespace vantor::gui {
namespace {

// Discards every Qt log message, so warnings from the offscreen platform stay out of the test
// output.
void QuietQt(QtMsgType, const QMessageLogContext&, const QString&) {}

// Holds one QGuiApplication for the whole run, created before the first test and destroyed after
// the last, so every raster and font below is used while it exists.
class QtEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        qInstallMessageHandler(QuietQt);
        // argc and argv are static because Qt needs them to stay valid as long as the application
        // object lives; the arguments choose the offscreen platform, so no display is needed.
        static int argc = 3;
        static char name[] = "qt_raster_tests", option[] = "-platform", platform[] = "offscreen";
        static char* argv[] = {name, option, platform, nullptr};
        app_ = std::make_unique<QGuiApplication>(argc, argv);
    }
    void TearDown() override { app_.reset(); }

  private:
    std::unique_ptr<QGuiApplication> app_;
};
// The namespace-scope initializer registers the environment before main runs, so no custom main is
// needed; gtest takes ownership of the object.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

constexpr int kWhite = chart::kTextPen;
constexpr int kRed = chart::kSpectralFirstPen + 6;  // (192, 0, 0)

class QtRasterTest : public ::testing::Test {
  protected:
    // Each test gets a fresh 64×48 image painted by a raster with the day colours (false; the
    // star-shape test passes true for night), a clip over the whole image and a black background.
    QtRasterTest() : image_(64, 48, QImage::Format_RGB32) {
        raster_ = std::make_unique<QtRaster>(image_);
        const chart::ColourTable colours = chart::BuildColourTable(chart::kDefaultPalette, false);
        raster_->SetColours(colours);
        raster_->SetClip({0, 0, 64, 48});
        raster_->Clear(chart::kBackgroundPen);
    }
    // Ends painting so that the image holds everything drawn.
    const QImage& Finish() {
        // Destroying the raster ends its painting; raster_ is null afterwards, so Finish comes
        // after a test's last raster call.
        raster_.reset();
        return image_;
    }
    int Lit(const QImage& image) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) n += qGray(image.pixel(x, y)) > 0;
        }
        return n;
    }

    QImage image_;
    std::unique_ptr<QtRaster> raster_;
};

// ReadPixel must return the pen's colour exactly, and a read outside the image, as at (-1, 0),
// gives black.
TEST_F(QtRasterTest, PixelsTakeThePensColourExactly) {
    raster_->SetPen(kRed);
    raster_->WritePixel(3, 4);
    EXPECT_EQ(raster_->ReadPixel(3, 4), (chart::Rgb{192, 0, 0}));
    EXPECT_EQ(raster_->ReadPixel(4, 4), (chart::Rgb{0, 0, 0}));
    raster_->WritePixelColour(3, 4, {1, 2, 3});
    EXPECT_EQ(raster_->ReadPixel(3, 4), (chart::Rgb{1, 2, 3}));
    EXPECT_EQ(raster_->ReadPixel(-1, 0), (chart::Rgb{0, 0, 0}));
}

TEST_F(QtRasterTest, ADiscCoversThePixelsWithinItsRadius) {
    raster_->SetPen(kWhite);
    raster_->FillEllipse(20, 20, 0, 0);
    raster_->FillEllipse(40, 20, 5, 5);
    const QImage& image = Finish();
    // Radius 0: the centre pixel alone, full colour.
    EXPECT_EQ(qGray(image.pixel(20, 20)), 255);
    EXPECT_EQ(qGray(image.pixel(21, 20)), 0);
    EXPECT_EQ(qGray(image.pixel(20, 19)), 0);
    // Radius 5: solid inside 4.5 pixels, nothing beyond 6.
    for (int y = 10; y <= 30; ++y) {
        for (int x = 30; x <= 50; ++x) {
            const double d = std::hypot(x - 40, y - 20);
            if (d <= 4.5) {
                EXPECT_EQ(qGray(image.pixel(x, y)), 255) << x << ',' << y;
            }
            if (d >= 6.2) {
                EXPECT_EQ(qGray(image.pixel(x, y)), 0) << x << ',' << y;
            }
        }
    }
}

TEST_F(QtRasterTest, ComplementModeTwiceRestoresThePicture) {
    raster_->SetPen(kRed);
    raster_->FillRect({5, 5, 20, 20});
    const QImage before = image_.copy();
    raster_->SetDrawMode(chart::DrawMode::Complement);
    raster_->DrawEllipse(15, 15, 10, 10);
    raster_->DrawLine(0, 0, 63, 47);
    int inverted = 0;
    for (int y = 12; y <= 19; ++y) {
        // Samples column 40 where the diagonal from (0, 0) to (63, 47) crosses it: 40*47/63 is 29
        // in integer division, so rows 26 to 33 are read, and one inverted pixel among them is
        // enough, whatever row the line lands on.
        const chart::Rgb now = raster_->ReadPixel(40, 40 * 47 / 63 + y - 15);
        const QRgb was = before.pixel(40, 40 * 47 / 63 + y - 15);
        inverted += now.r == 255 - qRed(was) && now.g == 255 - qGreen(was);
    }
    EXPECT_GE(inverted, 1);
    raster_->DrawEllipse(15, 15, 10, 10);
    raster_->DrawLine(0, 0, 63, 47);
    raster_->SetDrawMode(chart::DrawMode::Normal);
    EXPECT_EQ(Finish(), before);
}

TEST_F(QtRasterTest, InvertingTurnsBlackToWhite) {
    raster_->SetPen(kWhite);
    raster_->WritePixel(1, 1);
    raster_->InvertColours({0, 0, 64, 48});
    EXPECT_EQ(raster_->ReadPixel(0, 0), (chart::Rgb{255, 255, 255}));
    EXPECT_EQ(raster_->ReadPixel(1, 1), (chart::Rgb{0, 0, 0}));
}

TEST_F(QtRasterTest, DrawingStaysInsideTheClip) {
    // The clip is 20 by 20 from (10, 10), so only x and y from 10 to 29 may be lit; the huge line
    // endpoints and the disc of radius 30 both reach far beyond it.
    raster_->SetClip({10, 10, 20, 20});
    raster_->SetPen(kWhite);
    raster_->DrawLine(-1000000, 20, 1000000, 20);
    raster_->FillEllipse(10, 10, 30, 30);
    raster_->WritePixel(0, 0);
    const QImage& image = Finish();
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) {
            if (x < 10 || y < 10 || x >= 30 || y >= 30) {
                EXPECT_EQ(qGray(image.pixel(x, y)), 0) << x << ',' << y;
            }
        }
    }
    EXPECT_EQ(qGray(image.pixel(20, 20)), 255);
}

TEST_F(QtRasterTest, LinesDrawnBeforeAReadAreThere) {
    raster_->SetPen(kWhite);
    raster_->DrawLine(2, 30, 60, 30);
    // A read right after DrawLine must already see the line; the second line is checked in the
    // finished image, where green 0 shows the red pen replaced white.
    EXPECT_GT(raster_->ReadPixel(30, 30).r, 100);
    raster_->SetPen(kRed);
    raster_->DrawLine(2, 40, 60, 40);
    const QImage& image = Finish();
    EXPECT_GT(qRed(image.pixel(30, 40)), 100);
    EXPECT_EQ(qGreen(image.pixel(30, 40)), 0);
}

TEST_F(QtRasterTest, PixelsOfSeveralPensKeepTheirOrder) {
    // Pixels of different pens land in call order: (3, 4) is written red then white and ends
    // white, while (5, 4) keeps red.
    raster_->SetPen(kRed);
    raster_->WritePixel(3, 4);
    raster_->WritePixel(5, 4);
    raster_->SetPen(kWhite);
    raster_->WritePixel(3, 4);
    raster_->DrawLine(0, 10, 63, 10);
    raster_->SetPen(kRed);
    raster_->WritePixel(20, 10);  // under the line gathered before it, as ever
    const QImage& image = Finish();
    EXPECT_EQ(image.pixel(3, 4), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(5, 4), qRgb(192, 0, 0));
    EXPECT_GT(qGreen(image.pixel(20, 10)), 200);
}

// A tall polygon of many points is filled in strips of rows: translucent,
// it must come out as one fill would, with no row painted twice or left
// out along the seams.
TEST(QtRasterFill, APolygonCutIntoStripsMatchesOneFill) {
    QImage strips(120, 400, QImage::Format_RGB32), whole(120, 400, QImage::Format_RGB32);
    // The outer rectangle lies beyond the image on every side; the 301 ellipse points after it cut
    // a hole under odd-even fill, with non-integer radii so that edges fall between pixels.
    std::vector<chart::PointF> points{{-2, -2}, {122, -2}, {122, 402}, {-2, 402}, {-2, -2}};
    for (int k = 0; k <= 300; ++k) {
        const double a = 2 * M_PI * k / 300;
        points.push_back({60 + 50.3 * std::cos(a), 200 + 190.7 * std::sin(a)});
    }
    const chart::ColourTable colours = chart::BuildColourTable(chart::kDefaultPalette, false);
    {
        QtRaster raster(strips);
        raster.SetColours(colours);
        raster.SetClip({0, 0, 120, 400});
        raster.Clear(chart::kBackgroundPen);
        // At opacity 0.72 a row painted twice comes out brighter red than one fill and a row left
        // out stays black, so either shows in the red channel.
        raster.SetOpacity(0.72);
        raster.SetPen(kRed);
        raster.FillPolygon(points);
    }
    whole.fill(Qt::black);
    {
        QPainter painter(&whole);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(0.72);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(192, 0, 0));
        QPolygonF polygon;
        // The reference shifts every point by half a pixel, so the match within one level holds
        // only if the raster maps chart points to the same pixel positions.
        for (const chart::PointF& p : points) polygon << QPointF(p.x + 0.5, p.y + 0.5);
        painter.drawPolygon(polygon, Qt::OddEvenFill);
    }
    int lit = 0;
    for (int y = 0; y < 400; ++y) {
        for (int x = 0; x < 120; ++x) {
            EXPECT_LE(std::abs(qRed(strips.pixel(x, y)) - qRed(whole.pixel(x, y))), 1)
                << x << ',' << y;
            lit += qRed(strips.pixel(x, y)) > 0;
        }
    }
    // The lit area is the image less the ellipse: 48000 minus about π × 50.3 × 190.7 ≈ 30135
    // leaves about 17865 pixels, above the 12000 required.
    EXPECT_GT(lit, 120 * 400 / 4);
}

TEST(ChartText, GreekLetterBytesAreGreekLetters) {
    EXPECT_EQ(ChartTextToQString("\x88 Ori"), QString::fromUtf8("α Ori"));
    EXPECT_EQ(ChartTextToQString("\x9F"), QString::fromUtf8("ω"));
    // This UTF-8 text also holds bytes above 0x7F, and it must come through unchanged rather than
    // be turned into letters.
    EXPECT_EQ(ChartTextToQString("Boötes"), QString::fromUtf8("Boötes"));
}

TEST_F(QtRasterTest, TextIsMeasuredAndDrawnInTheSelectedFont) {
    ASSERT_TRUE(raster_->SetFont({"DejaVu Sans", 12, false}));
    EXPECT_FALSE(raster_->SetFont({"", 12, false}));
    // The byte form and the UTF-8 form must measure the same, so TextWidth converts chart text as
    // in the cases above.
    EXPECT_EQ(raster_->TextWidth("\x88\x89"), raster_->TextWidth("αβ"));
    EXPECT_GT(raster_->TextWidth("Betelgeuse"), raster_->TextWidth("Rigel"));
    EXPECT_GE(raster_->FontHeight(), 12);
    const int small = raster_->TextWidth("Vega");
    raster_->SetFont({"DejaVu Sans", 24, false});
    // Doubling the size must widen the text by more than half: if "Vega" is 30 pixels at 12, it
    // must be over 45 at 24.
    EXPECT_GT(raster_->TextWidth("Vega"), small * 3 / 2);
    raster_->SetFont({"DejaVu Sans", 12, false});
    raster_->SetPen(kWhite);
    raster_->DrawText(2, 2, "\x88 Ori");
    const QImage& image = Finish();
    int inBox = 0, below = 0;
    // Text drawn at y = 2 must hang down within the 16 rows below it, with nothing lit from row 18
    // on; faint antialiased edges at grey 60 or less count for neither side.
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) {
            const bool lit = qGray(image.pixel(x, y)) > 60;
            (y < 2 + 16 ? inBox : below) += lit;
        }
    }
    EXPECT_GT(inBox, 20);
    EXPECT_EQ(below, 0);
}

TEST_F(QtRasterTest, GeneratedStarShapesFollowTheSpectralColours) {
    EXPECT_EQ(raster_->SpriteSheet().columns, 0);
    raster_->UseGeneratedStarShapes(1.0);
    const chart::SpriteSheetInfo sheet = raster_->SpriteSheet();
    EXPECT_EQ(sheet.columns, 41);  // style 4's twelve sizes and the graded style's larger ones
    EXPECT_EQ(sheet.rows, 7);
    raster_->CopySpriteCell(11, 6, 32, 24);  // the largest red star
    const chart::Rgb centre = raster_->ReadPixel(32, 24);
    EXPECT_GT(centre.r, 150);
    EXPECT_GT(centre.r, centre.b);
    EXPECT_EQ(raster_->ReadPixel(0, 0), (chart::Rgb{0, 0, 0}));
    // Night colours redraw the sheet in red.
    raster_->SetColours(chart::BuildColourTable(chart::kDefaultPalette, true));
    raster_->CopySpriteCell(11, 1, 10, 10);  // a blue star at night
    const chart::Rgb night = raster_->ReadPixel(10, 10);
    // With night colours only the red channel may be lit, even for a cell that is blue by day.
    EXPECT_GT(night.r, 0);
    EXPECT_EQ(night.g, 0);
    EXPECT_EQ(night.b, 0);
}

}  // namespace
}  // namespace vantor::gui
