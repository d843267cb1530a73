/*
 * Puts the chart's save and print commands on the desktop. SavePictureDialog collects a file name
 * and the PictureOptions. Its Check slot keeps the dialog open until the name has a known
 * extension. SaveChartPictureAs then saves the chart for the main instant and observer (gMainTime,
 * gMainObserver) and reports any failure through shell::ReportError. For printing,
 * PrintChartInteractively keeps a single QPrinter across calls and adds a print-colours tab to the
 * print dialog. PrintChart then paints one page with a title line through PaintChartOnPage.
 */
#include "gui/chart_output.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "gui/desktop_state.h"
#include "shell/error_reporters.h"

namespace vantor::gui {

SavePictureDialog::SavePictureDialog(QSize windowSize, QWidget* parent)
    : QDialog(parent), windowSize_(windowSize) {
    setObjectName(QStringLiteral("savePicture"));
    setWindowTitle(tr("Save picture"));
    file_ = new QLineEdit(this);
    file_->setObjectName(QStringLiteral("pictureFile"));
    file_->setPlaceholderText(tr("chart.png, chart.jpg, chart.svg or chart.pdf"));
    auto* browse = new QPushButton(tr("&Browse…"), this);
    browse->setAutoDefault(false);  // Return saves
    connect(browse, &QPushButton::clicked, this, &SavePictureDialog::Browse);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(file_, 1);
    fileRow->addWidget(browse);

    // Both radio buttons have this dialog as parent, so Qt makes them mutually exclusive; the
    // window's size is checked at the start.
    windowSizeChoice_ = new QRadioButton(
        tr("The &window's size, %1 × %2").arg(windowSize.width()).arg(windowSize.height()), this);
    windowSizeChoice_->setChecked(true);
    auto* chosen = new QRadioButton(tr("&Chosen size:"), this);
    width_ = new QSpinBox(this);
    height_ = new QSpinBox(this);
    // The width and height boxes accept 16 to 8192 pixels and stay disabled until "Chosen size" is
    // checked, through the toggled connections below.
    for (QSpinBox* s : {width_, height_}) {
        s->setRange(16, 8192);
        s->setSuffix(tr(" px"));
        s->setEnabled(false);
    }
    // The chosen size starts at the window's size, so switching to it changes nothing until a box
    // is edited.
    width_->setValue(windowSize.width());
    height_->setValue(windowSize.height());
    connect(chosen, &QRadioButton::toggled, width_, &QSpinBox::setEnabled);
    connect(chosen, &QRadioButton::toggled, height_, &QSpinBox::setEnabled);
    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(chosen);
    sizeRow->addWidget(width_);
    sizeRow->addWidget(new QLabel(QStringLiteral("×"), this));
    sizeRow->addWidget(height_);
    scale_ = new QSpinBox(this);
    // The scale is limited to 1–4 device pixels per logical pixel; SaveImage applies it only to
    // PNG and JPEG.
    scale_->setRange(1, 4);
    scale_->setSuffix(QStringLiteral("×"));
    scale_->setToolTip(tr("Pixels per screen pixel of PNG and JPEG pictures"));
    printColours_ = new QCheckBox(tr("&Print colours: black on white"), this);

    auto* form = new QFormLayout;
    form->addRow(tr("File:"), fileRow);
    form->addRow(tr("Size:"), windowSizeChoice_);
    form->addRow(QString(), sizeRow);
    form->addRow(tr("&Scale:"), scale_);
    form->addRow(QString(), printColours_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, this);
    // Save goes to Check rather than straight to accept(), so an unusable name keeps the dialog
    // open.
    connect(buttons, &QDialogButtonBox::accepted, this, &SavePictureDialog::Check);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

std::filesystem::path SavePictureDialog::File() const {
    // Trimming stops surrounding spaces from hiding the extension from PictureFormatOf.
    return file_->text().trimmed().toStdString();
}

void SavePictureDialog::SetFile(const QString& file) {
    file_->setText(file);
}

PictureOptions SavePictureDialog::Options() const {
    PictureOptions options;
    // While the window's size is chosen, the spin boxes are ignored even if they were edited.
    // jpegQuality keeps its default of 90, since the dialog has no field for it.
    const bool window = windowSizeChoice_->isChecked();
    options.width = window ? windowSize_.width() : width_->value();
    options.height = window ? windowSize_.height() : height_->value();
    options.scale = scale_->value();
    options.printColours = printColours_->isChecked();
    return options;
}

void SavePictureDialog::Browse() {
    // The file dialog starts at the current text. A cancelled dialog returns an empty name and
    // leaves the field as it was.
    const QString name = QFileDialog::getSaveFileName(
        this, tr("Save picture"), file_->text(),
        tr("Pictures (*.png *.jpg *.jpeg *.svg *.pdf);;PNG (*.png);;JPEG (*.jpg *.jpeg);;SVG, "
           "sharp at any size (*.svg);;PDF, sharp at any size (*.pdf)"));
    if (!name.isEmpty()) file_->setText(name);
}

void SavePictureDialog::Check() {
    // The red border and tooltip point at the field; accept() is reached only with a .png, .jpg,
    // .jpeg, .svg or .pdf name.
    if (!PictureFormatOf(File())) {
        file_->setFocus();
        file_->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid #c00; }"));
        file_->setToolTip(tr("The name must end in .png, .jpg, .jpeg, .svg or .pdf"));
        return;
    }
    accept();
}

bool SaveChartPictureAs(const std::filesystem::path& file, const PictureOptions& options) {
    // The name is checked again here because callers other than the dialog may pass any path.
    const auto format = PictureFormatOf(file);
    if (!format) {
        shell::ReportError("\"" + file.string() + "\" is not a PNG, JPEG, SVG or PDF file name.");
        return false;
    }
    const PictureResult result = SaveChartPicture(file, *format, options, gMainTime, gMainObserver);
    // A redraw failure is reported before the write error, because it carries its own message and
    // SaveChartPicture leaves `error` empty in that case.
    if (result.redraw.outcome == chart::RedrawOutcome::Failed) {
        shell::ReportError(result.redraw.message);
        return false;
    }
    if (!result.ok) {
        shell::ReportError(result.error);
        return false;
    }
    return true;
}

bool PrintChart(QPrinter& printer, QSize chartSize, bool printColours) {
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    // The printable rectangle is in device pixels at the printer's resolution. The painter's
    // origin on a printer is the corner of that rectangle, so the area starts at 0,0.
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    const chart::RedrawResult result = PaintChartOnPage(
        painter, QRectF(0, 0, page.width(), page.height()), chartSize.width(), chartSize.height(),
        printColours, ChartTitleLine(QString::fromStdString(gPlaceName), gMainTime), gMainTime,
        gMainObserver);
    // True only if the painter ended cleanly and the redraw completed; a failed redraw counts as a
    // failed print.
    return painter.end() && result.outcome == chart::RedrawOutcome::Completed;
}

void SavePictureInteractively(QWidget* parent, QSize chartSize) {
    SavePictureDialog dialog(chartSize, parent);
    if (dialog.exec() != QDialog::Accepted) return;
    SaveChartPictureAs(dialog.File(), dialog.Options());
}

void PrintChartInteractively(QWidget* parent, QSize chartSize) {
    // The printer is created once and never deleted, so the printer, paper and other choices carry
    // over to the next print in the session.
    static QPrinter* printer = nullptr;  // keeps the user's choices for the session
    if (!printer) printer = new QPrinter(QPrinter::HighResolution);
    // The orientation is set again on each call from the chart's shape; a square chart prints
    // landscape.
    printer->setPageOrientation(chartSize.width() >= chartSize.height() ? QPageLayout::Landscape
                                                                        : QPageLayout::Portrait);
    auto* options = new QWidget;
    options->setWindowTitle(QObject::tr("Chart"));
    auto* printColours = new QCheckBox(QObject::tr("Print colours: black on white"), options);
    // Print colours start checked, so a print is black on white unless the user clears the box.
    printColours->setChecked(true);
    auto* layout = new QVBoxLayout(options);
    layout->addWidget(printColours);
    layout->addStretch(1);
    QPrintDialog dialog(printer, parent);
    dialog.setWindowTitle(QObject::tr("Print the chart"));
    dialog.setOptionTabs({options});
    if (dialog.exec() != QDialog::Accepted) return;
    if (!PrintChart(*printer, chartSize, printColours->isChecked())) {
        // A failure of either the painter or the redraw is reported through the same printer error
        // requester.
        shell::ReportPrinterError(-1);
    }
}

}  // namespace vantor::gui
