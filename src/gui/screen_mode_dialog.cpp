/*
 * Builds the window-size dialog and keeps its controls in step. Picking a listed size writes it
 * into the two spin boxes, and editing the spin boxes selects the matching entry or "Own size".
 * The full-screen box disables all three controls. Chosen reads the controls back, and
 * AskScreenMode runs the dialog only when PersonCanAnswer reports that someone is there to answer.
 */
#include "gui/screen_mode_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSignalBlocker>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>

#include "gui/qt_requester.h"

namespace vantor::gui {

ScreenModeDialog::ScreenModeDialog(const shell::ScreenMode& current, int availableWidth,
                                   int availableHeight, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(tr("Window size"));
    presets_ = new QComboBox(this);
    // "Own size" carries an invalid QSize, so the preset handler leaves the fields alone for it,
    // and showPreset falls back to it at index 0 when no listed size matches.
    presets_->addItem(tr("Own size"), QSize());
    static constexpr QSize kSizes[] = {{800, 600},  {1024, 768},  {1280, 800},  {1366, 768},
                                       {1440, 900}, {1600, 1000}, {1920, 1080}, {2560, 1440}};
    for (const QSize& s : kSizes) {
        // A size is listed only when it fits both the free width and the free height: for a free
        // area of 1366 × 768, the list holds 800 × 600, 1024 × 768 and 1366 × 768, and 1280 × 800
        // is left out for its height.
        if (s.width() <= availableWidth && s.height() <= availableHeight)
            presets_->addItem(QStringLiteral("%1 × %2").arg(s.width()).arg(s.height()), s);
    }
    width_ = new QSpinBox(this);
    width_->setRange(shell::kMinimumWindowWidth,
                     std::max(shell::kMinimumWindowWidth, availableWidth));
    height_ = new QSpinBox(this);
    height_->setRange(shell::kMinimumWindowHeight,
                      std::max(shell::kMinimumWindowHeight, availableHeight));
    // A full-screen mode's own width and height are not used (Chosen gives 0 × 0 for it), so the
    // fields start at the free area instead; setValue clamps any stored size into the range.
    width_->setValue(current.fullscreen ? availableWidth : current.width);
    height_->setValue(current.fullscreen ? availableHeight : current.height);
    fullscreen_ = new QCheckBox(tr("Full screen"), this);
    fullscreen_->setChecked(current.fullscreen);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* form = new QFormLayout(this);
    form->addRow(tr("Common sizes"), presets_);
    form->addRow(tr("Width"), width_);
    form->addRow(tr("Height"), height_);
    form->addRow(fullscreen_);
    form->addRow(buttons);

    connect(presets_, &QComboBox::currentIndexChanged, this, [this] {
        const QSize s = presets_->currentData().toSize();
        if (s.isValid()) {
            width_->setValue(s.width());
            height_->setValue(s.height());
        }
    });
    connect(fullscreen_, &QCheckBox::toggled, this, [this](bool on) {
        presets_->setEnabled(!on);
        width_->setEnabled(!on);
        height_->setEnabled(!on);
    });
    // The list shows the size in the fields when it is one of its own.
    const auto showPreset = [this] {
        const QSize size(width_->value(), height_->value());
        int index = 0;
        for (int i = 1; i < presets_->count(); ++i) {
            if (presets_->itemData(i).toSize() == size) index = i;
        }
        // Without the blocker, the index change would run the preset handler, which writes the
        // fields again and so triggers showPreset once more.
        const QSignalBlocker block(presets_);
        presets_->setCurrentIndex(index);
    };
    connect(width_, &QSpinBox::valueChanged, this, showPreset);
    connect(height_, &QSpinBox::valueChanged, this, showPreset);
    showPreset();
    // Emitting toggled by hand applies the enabled states for the starting check state, because
    // setChecked ran before this connection existed.
    fullscreen_->toggled(fullscreen_->isChecked());
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

shell::ScreenMode ScreenModeDialog::Chosen() const {
    // Full screen ignores the size fields and is returned as 0 × 0.
    if (fullscreen_->isChecked()) return {0, 0, true};
    return {width_->value(), height_->value(), false};
}

std::optional<shell::ScreenMode> AskScreenMode(const shell::ScreenMode& current, int availableWidth,
                                               int availableHeight, QWidget* parent) {
    if (!PersonCanAnswer()) return std::nullopt;
    ScreenModeDialog dialog(current, availableWidth, availableHeight, parent);
    // Cancelling or closing the dialog gives no mode, the same result as when nobody can answer.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.Chosen();
}

}  // namespace vantor::gui
