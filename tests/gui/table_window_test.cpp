// The ephemeris table window on the offscreen platform: the list, the
// clipboard's three forms, a file that cannot be written, the printer to
// PDF, Stop; the information window's rich text.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QMimeData>
#include <QPrinter>
#include <QSpinBox>
#include <QTableView>
#include <fstream>
#include <sstream>

#include "gui/desktop_fixture.h"
#include "gui/info_rich_text.h"
#include "gui/table_window.h"

namespace vantor::gui {
namespace {

using fixture::DesktopTest;

// Each test gets a table window for the Moon with 20 rows, set through child widgets found by
// object name. Delete-on-close is turned off so that TearDown's delete is the window's only
// deletion.
class TableWindowTest : public DesktopTest {
  protected:
    void SetUp() override {
        DesktopTest::SetUp();
        window_ = new TableWindow;
        window_->setAttribute(Qt::WA_DeleteOnClose, false);
        window_->findChild<QComboBox*>("tableObject")->setCurrentText("Moon");
        Rows(20);
    }
    void TearDown() override {
        delete window_;
        DesktopTest::TearDown();
    }
    void Rows(int rows) { window_->findChild<QSpinBox*>("tableRows")->setValue(rows); }

    TableWindow* window_ = nullptr;
};

TEST_F(TableWindowTest, TheListGetsOneRowPerInstantUnderTheColumnTitles) {
    // ShowInList starts the table, and Wait blocks until it is done.
    ASSERT_TRUE(window_->ShowInList());
    window_->Wait();
    EXPECT_FALSE(window_->IsRunning());
    const QAbstractItemModel* model = window_->List()->model();
    EXPECT_EQ(model->rowCount(), 20);
    // The default columns: date, time, right ascension, declination,
    // azimuth, altitude, magnitude.
    ASSERT_EQ(model->columnCount(), 7);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "Date");
    EXPECT_EQ(model->headerData(6, Qt::Horizontal).toString(), "Magnitude");
    // Right-ascension text ends with a double quote and is right-aligned.
    EXPECT_TRUE(model->index(0, 2).data().toString().endsWith('"'));
    EXPECT_EQ(
        model->index(0, 2).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight,
        Qt::AlignRight);
    EXPECT_EQ(window_->Status(), "20 rows");
}

TEST_F(TableWindowTest, TheClipboardGetsTheTextTabSeparatedValuesAndATable) {
    ASSERT_TRUE(window_->CopyToClipboard());
    window_->Wait();
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    const QStringList lines = mime->text().split('\n');
    EXPECT_TRUE(lines.front().startsWith("Ephemeris: Moon  J")) << lines.front().toStdString();
    EXPECT_TRUE(mime->text().contains("Date | Time | Right ascension"));
    const QStringList tsv = QString::fromUtf8(mime->data("text/tab-separated-values")).split('\n');
    // A title row, 20 rows and the final line end.
    ASSERT_EQ(tsv.size(), 22);
    EXPECT_EQ(tsv[0].split('\t').size(), 7);
    EXPECT_EQ(tsv[1].split('\t').size(), 7);
    EXPECT_TRUE(mime->html().contains("<th>Right ascension</th>"));
    // The HTML table has one row tag for the title row and one for each of the 20 rows.
    EXPECT_EQ(mime->html().count("<tr>"), 21);
}

TEST_F(TableWindowTest, AFileThatCannotBeWrittenGivesTheDosRequester) {
    const auto file = config_.Path() / "missing" / "moon.txt";
    // The directory "missing" does not exist, so the save fails: one requester titled DOS-Error,
    // the path in the status, and no file.
    ASSERT_TRUE(window_->SaveToFile(file));
    window_->Wait();
    ASSERT_EQ(requests_.size(), 1u);
    EXPECT_EQ(requests_[0].title, "DOS-Error");
    EXPECT_TRUE(window_->Status().contains(QString::fromStdString(file.string())));
    EXPECT_FALSE(std::filesystem::exists(file));

    const auto csv = config_.Path() / "moon.csv";
    ASSERT_TRUE(window_->SaveToFile(csv));
    window_->Wait();
    std::ifstream in(csv);
    std::string header;
    std::getline(in, header);
    // Saved as .csv, the title row is comma-separated, with units in the angle column names.
    EXPECT_EQ(header,
              "Date,Time,Right ascension (°),Declination (°),Azimuth (°),Altitude (°),Magnitude");
}

TEST_F(TableWindowTest, ThePrinterCanBeAPdfFile) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const auto pdf = config_.Path() / "table.pdf";
    printer.setOutputFileName(QString::fromStdString(pdf.string()));
    ASSERT_TRUE(window_->Print(printer));
    window_->Wait();
    std::ifstream in(pdf, std::ios::binary);
    std::string magic(5, '\0');
    in.read(magic.data(), 5);
    // A PDF file begins with the five bytes %PDF-.
    EXPECT_EQ(magic, "%PDF-");
}

TEST_F(TableWindowTest, StopEndsALongTableAfterTheCurrentRow) {
    // 65535 rows a second apart keep the table running long enough for a second ShowInList to be
    // refused and for Stop to end it early.
    Rows(65535);
    window_->findChild<QComboBox*>("tableUnit")->setCurrentIndex(0);  // seconds
    ASSERT_TRUE(window_->ShowInList());
    EXPECT_TRUE(window_->IsRunning());
    EXPECT_FALSE(window_->ShowInList());  // one table at a time
    window_->Stop();
    window_->Wait();
    EXPECT_FALSE(window_->IsRunning());
    EXPECT_LT(window_->List()->model()->rowCount(), 65535);
    EXPECT_TRUE(window_->Status().startsWith("Stopped after")) << window_->Status().toStdString();
}

TEST_F(TableWindowTest, AnUnknownObjectIsNamedInTheStatus) {
    window_->findChild<QComboBox*>("tableObject")->setCurrentText("Vulcan");
    // An object the window does not know is refused, and the status names it.
    EXPECT_FALSE(window_->ShowInList());
    EXPECT_TRUE(window_->Status().contains("Vulcan"));
}

TEST(InfoRichText, CodesBecomeCentredAndBoldHtmlAndTextIsEscaped) {
    // The literal is cut after each escape byte because a \x escape takes in every following hex
    // digit, and c and b are hex digits. From the expected HTML, ESC c centres a paragraph, ESC b
    // starts bold and ESC n ends it; the empty line becomes a paragraph holding &nbsp;, and < is
    // escaped.
    const QString html = InfoTextToHtml(
        "\x1b"
        "c\x1b"
        "bMars  Cap\x1b"
        "n\n\n\x1b"
        "bLabel:\x1b"
        "n a<b\n");
    EXPECT_TRUE(html.contains("<p align=\"center\" style=\"margin:0\"><b>Mars  Cap</b></p>"))
        << html.toStdString();
    EXPECT_TRUE(html.contains("<p style=\"margin:0\">&nbsp;</p>"));
    EXPECT_TRUE(html.contains("<p style=\"margin:0\"><b>Label:</b> a&lt;b</p>"));
    EXPECT_FALSE(html.contains(QChar(0x1b)));
}

}  // namespace
}  // namespace vantor::gui
