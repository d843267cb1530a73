// The chart's output from the desktop: Save picture… (PNG, JPEG, SVG or PDF
// at the window's size or a chosen size and scale, in the screen's or the
// print colours) and Print… (one page, with a title line naming the place,
// the instant and the field, in print colours unless the user prefers the
// screen's).
#pragma once

#include <QDialog>
#include <QSize>
#include <filesystem>

#include "gui/chart_export.h"

class QCheckBox;
class QLineEdit;
class QPrinter;
class QRadioButton;
class QSpinBox;

namespace vantor::gui {

class SavePictureDialog final : public QDialog {
    Q_OBJECT
  public:
    // `windowSize`: the chart's size on the screen, logical pixels.
    SavePictureDialog(QSize windowSize, QWidget* parent = nullptr);

    std::filesystem::path File() const;
    PictureOptions Options() const;
    void SetFile(const QString& file);

  private:
    void Browse();
    void Check();

    QSize windowSize_;
    QLineEdit* file_ = nullptr;
    QRadioButton* windowSizeChoice_ = nullptr;
    QSpinBox* width_ = nullptr;
    QSpinBox* height_ = nullptr;
    QSpinBox* scale_ = nullptr;
    QCheckBox* printColours_ = nullptr;
};

// Saves the chart as the dialog says; a failure names the file in the
// error requester. True when the picture was written.
bool SaveChartPictureAs(const std::filesystem::path& file, const PictureOptions& options);

// Prints the chart of the given logical size on one page of `printer`.
bool PrintChart(QPrinter& printer, QSize chartSize, bool printColours);

// The dialogs of the two menu entries.
void SavePictureInteractively(QWidget* parent, QSize chartSize);
void PrintChartInteractively(QWidget* parent, QSize chartSize);

}  // namespace vantor::gui
