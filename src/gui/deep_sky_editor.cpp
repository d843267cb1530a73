/*
 * A window that edits one deep-sky catalogue record through form fields and writes it back. LookUp
 * finds a record by designation or name, and Show fills the fields and enables the buttons.
 * EditedRecord reads the fields back over a copy of the stored record, and Apply validates, asks,
 * writes through ApplyDeepSkyEdit, then reshows the object at its possibly new number and signals
 * the move. record_ links these steps: only Show sets it, and EditedRecord, Apply and the centre
 * button need it to hold a record. Activating an entry in the list of the user's personal names
 * looks that object up.
 */
#include "gui/deep_sky_editor.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QVBoxLayout>
#include <cmath>

#include "astro/angles.h"
#include "catalog/catalogue.h"
#include "catalog/deep_sky.h"
#include "catalog/deep_sky_edit.h"
#include "shell/error_reporters.h"
#include "shell/message_catalogue.h"
#include "shell/message_numbers.h"
#include "shell/requester.h"
#include "shell/sound.h"

namespace vantor::gui {
namespace {

// Prefers the message catalogue's text for the number and falls back to the built-in English text
// when the catalogue has none.
QString Text(shell::MessageNumber number, const char* fallback) {
    const std::string* text = shell::FindCatalogueText(number);
    return text ? QString::fromStdString(*text) : QString::fromUtf8(fallback);
}

// Magnitudes are entered to a tenth; the lowest value of the field stands
// for "no magnitude".
constexpr double kNoMagnitudeField = -5.0;

}  // namespace

DeepSkyEditor::DeepSkyEditor(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("deepSkyEditor"));
    setWindowTitle(tr("Deep-sky catalogue"));
    lookUp_ = new QLineEdit(this);
    lookUp_->setObjectName(QStringLiteral("deepSkyLookUp"));
    lookUp_->setPlaceholderText(tr("Designation or name: M 31, NGC 7293, Sh2-281"));
    title_ = new QLabel(this);
    rightAscension_ = new QDoubleSpinBox(this);
    // Right ascension is edited in degrees, not hours, matching the radian-to-degree conversion in
    // Show.
    rightAscension_->setRange(0.0, 359.99999);
    rightAscension_->setDecimals(5);
    rightAscension_->setSuffix(QStringLiteral("°"));
    declination_ = new QDoubleSpinBox(this);
    declination_->setRange(-90.0, 90.0);
    declination_->setDecimals(5);
    declination_->setSuffix(QStringLiteral("°"));
    magnitude_ = new QDoubleSpinBox(this);
    // The special value text replaces the display only at the minimum, so −5.0 reads "none", and
    // EditedRecord stores it as no magnitude.
    magnitude_->setRange(kNoMagnitudeField, 30.0);
    magnitude_->setDecimals(1);
    magnitude_->setSingleStep(0.1);
    magnitude_->setSpecialValueText(tr("none"));
    major_ = new QSpinBox(this);
    // Both axes span the uint16_t range that EditedRecord casts them to.
    major_->setRange(0, 65535);
    major_->setSuffix(QStringLiteral("\""));
    minor_ = new QSpinBox(this);
    minor_->setRange(0, 65535);
    minor_->setSuffix(QStringLiteral("\""));
    positionAngle_ = new QSpinBox(this);
    positionAngle_->setRange(0, 359);
    positionAngle_->setSuffix(QStringLiteral("°"));
    type_ = new QComboBox(this);
    // Each type's item holds its index as data, and a last item holds −1. Show selects by this
    // data, not by position.
    for (int k = 0; k < catalog::kDeepSkyTypeCount; ++k)
        type_->addItem(QString::fromStdString(catalog::DeepSkyTypeName(k)), k);
    type_->addItem(QString::fromStdString(catalog::DeepSkyTypeName(-1)), -1);
    designations_ = new QLineEdit(this);
    designations_->setObjectName(QStringLiteral("deepSkyDesignations"));
    apply_ = new QPushButton(tr("&Write to the catalogue"), this);
    centre_ = new QPushButton(tr("&Centre chart"), this);
    names_ = new QListWidget(this);
    status_ = new QLabel(this);
    status_->setWordWrap(true);

    auto* form = new QFormLayout;
    form->addRow(tr("Right ascension (J2000)"), rightAscension_);
    form->addRow(tr("Declination (J2000)"), declination_);
    form->addRow(tr("Magnitude"), magnitude_);
    form->addRow(tr("Major axis"), major_);
    form->addRow(tr("Minor axis"), minor_);
    form->addRow(tr("Position angle"), positionAngle_);
    form->addRow(Text(shell::kMsgDeepSkyTypeHeading, "Type"), type_);
    form->addRow(tr("Designations"), designations_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(apply_);
    buttons->addWidget(centre_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lookUp_);
    layout->addWidget(title_);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->addWidget(status_);
    layout->addWidget(new QLabel(Text(shell::kMsgDeepSkyNamesTitle, "Deep-Sky Names"), this));
    layout->addWidget(names_, 1);
    // Both buttons stay disabled until Show loads a record.
    apply_->setEnabled(false);
    centre_->setEnabled(false);

    connect(lookUp_, &QLineEdit::returnPressed, this, [this] { LookUp(lookUp_->text()); });
    connect(apply_, &QPushButton::clicked, this, [this] { Apply(); });
    connect(centre_, &QPushButton::clicked, this, [this] {
        if (record_) emit CentreRequested(*record_);
    });
    // Each name item stores its designation as user data, so activating it looks the object up by
    // designation rather than by the displayed text.
    connect(names_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { LookUp(item->data(Qt::UserRole).toString()); });
    FillNames();
}

void DeepSkyEditor::FillNames() {
    names_->clear();
    const catalog::DeepSkyTables& tables = catalog::DeepSky();
    // Only names marked personal are listed.
    for (const catalog::DeepSkyName& n : tables.names) {
        if (!n.personal) continue;
        auto* item = new QListWidgetItem(
            QStringLiteral("%1  (%2)")
                .arg(QString::fromStdString(n.name), QString::fromStdString(n.designation)),
            names_);
        item->setData(Qt::UserRole, QString::fromStdString(n.designation));
    }
    // Names whose designation could not be read were skipped; say so once.
    for (const std::string& bad : tables.unreadableNames) {
        shell::ShowRequester(
            Text(shell::kMsgDeepSkyNamesTitle, "Deep-Sky Names").toStdString(),
            shell::kRequesterButton, "%s\n%s",
            Text(shell::kMsgDeepSkyNameUnreadable, "Unreadable designation").toStdString().c_str(),
            bad.c_str());
    }
}

bool DeepSkyEditor::LookUp(const QString& text) {
    // A failed lookup leaves record_ and the fields as they were; only the status and the sound
    // change.
    const auto record = catalog::FindDeepSkyByName(catalog::DeepSky(), text.toStdString());
    if (!record) {
        shell::PlaySound("unabiden");
        status_->setText(tr("No deep-sky object \"%1\".").arg(text));
        return false;
    }
    Show(*record);
    status_->clear();
    return true;
}

void DeepSkyEditor::Show(uint32_t record) {
    const catalog::DeepSkyTables& tables = catalog::DeepSky();
    // An out-of-range number is ignored, and record_ and the fields stay unchanged.
    if (record >= tables.records.size()) return;
    record_ = record;
    const catalog::DeepSkyRecord& r = tables.records[record];
    title_->setText(QStringLiteral("<b>%1</b>  (record %2)")
                        .arg(QString::fromStdString(catalog::DeepSkyDisplayName(tables, record)))
                        .arg(record));
    // Stored angles are radians and become degrees for the fields.
    rightAscension_->setValue(r.ra * astro::kRadiansToDegrees);
    declination_->setValue(r.dec * astro::kRadiansToDegrees);
    // A record without a magnitude shows the field's minimum, which displays as "none".
    magnitude_->setValue(r.HasMagnitude() ? r.Magnitude() : kNoMagnitudeField);
    major_->setValue(r.majorAxis);
    minor_->setValue(r.minorAxis);
    // The field's range is 0 to 359, so the stored angle is reduced modulo 360 first.
    positionAngle_->setValue(r.positionAngle % 360);
    // findData returns −1 for a type with no item, which clears the combo's selection.
    type_->setCurrentIndex(type_->findData(r.TypeIndex()));
    QStringList texts;
    for (const std::string& t : catalog::DeepSkyDesignationTexts(r))
        texts << QString::fromStdString(t);
    designations_->setText(texts.join(QStringLiteral(", ")));
    apply_->setEnabled(true);
    centre_->setEnabled(true);
}

std::optional<catalog::DeepSkyRecord> DeepSkyEditor::EditedRecord(QString& problem) const {
    if (!record_) return std::nullopt;
    // Starts from a copy of the stored record, so anything the form does not edit keeps its stored
    // value.
    catalog::DeepSkyRecord r = catalog::DeepSky().records[*record_];
    r.ra = static_cast<float>(rightAscension_->value() * astro::kDegreesToRadians);
    r.dec = static_cast<float>(declination_->value() * astro::kDegreesToRadians);
    // Magnitudes are stored in tenths. The small epsilon keeps 6.3, held as 6.2999…, from
    // truncating to 62 instead of 63. At or below the field's minimum, the unknown-magnitude
    // marker is stored.
    r.mag10 = magnitude_->value() <= kNoMagnitudeField
                  ? catalog::kUnknownMagnitude10
                  : static_cast<int16_t>(std::trunc(magnitude_->value() * 10.0 + 1e-6));
    r.majorAxis = static_cast<uint16_t>(major_->value());
    r.minorAxis = static_cast<uint16_t>(minor_->value());
    r.positionAngle = static_cast<uint16_t>(positionAngle_->value());
    r.objectType = static_cast<int16_t>(type_->currentData().toInt());
    // The slots are cleared first, so slots beyond the parsed designations stay empty.
    r.designations = {};
    size_t slot = 0;
    // Empty parts are dropped and each part is trimmed, so "M 31, , NGC 224" yields two
    // designations.
    for (const QString& part : designations_->text().split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const auto d = catalog::ParseDesignation(part.trimmed().toStdString());
        if (!d) {
            problem = tr("\"%1\" is not a designation.").arg(part.trimmed());
            return std::nullopt;
        }
        // The test runs before storing, so exactly kDesignationSlots designations pass and one
        // more fails.
        if (slot == catalog::kDesignationSlots) {
            problem = tr("At most %1 designations.").arg(catalog::kDesignationSlots);
            return std::nullopt;
        }
        r.designations[slot++] = *d;
    }
    if (slot == 0) {
        problem = tr("An object needs at least one designation.");
        return std::nullopt;
    }
    return r;
}

bool DeepSkyEditor::Apply(bool confirm) {
    QString problem;
    const auto edited = EditedRecord(problem);
    if (!edited) {
        status_->setText(problem);
        return false;
    }
    // With confirm false the question is skipped; any answer other than Yes leaves the catalogue
    // unwritten.
    if (confirm && QMessageBox::question(
                       this, windowTitle(),
                       tr("Write the changed object into the deep-sky catalogue? The "
                          "previous catalogue is kept as ds.data.bak.")) != QMessageBox::Yes) {
        return false;
    }
    setCursor(Qt::BusyCursor);
    // record_ is the record as it was before the edit, and the result reports where the object now
    // sits.
    const catalog::DeepSkyEditResult result = catalog::ApplyDeepSkyEdit(*record_, *edited);
    unsetCursor();
    if (!result.ok) {
        // The catalogue stays as it was.
        shell::ShowRequester("DOS-Error", shell::kRequesterButton, "%s", result.error.c_str());
        status_->setText(QString::fromStdString(result.error));
        return false;
    }
    shell::PlaySound("modcomplete");
    // Reshows the object at result.to, because a changed magnitude can move it to another record
    // number.
    Show(result.to);
    status_->setText(result.from == result.to
                         ? tr("Written.")
                         : tr("Written; the object moved from record %1 to %2.")
                               .arg(result.from)
                               .arg(result.to));
    // Sent after the fields show the new record, so receivers can renumber what they hold.
    emit CatalogueEdited(result.from, result.to);
    return true;
}

}  // namespace vantor::gui
