// The deep-sky editor: look an object up by designation, correct its
// position, magnitude, size, position angle, type and designations, and
// write the change into the catalogue (see catalog/deep_sky_edit.h). A
// changed magnitude may move the object to another record number; the
// window then announces the move so that everything holding record
// numbers looks them up again. The user's own common names
// (User/dsnames.data) are listed beside it.
#pragma once

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QWidget>
#include <optional>

#include "catalog/deep_sky_record.h"

namespace vantor::gui {

class DeepSkyEditor final : public QWidget {
    Q_OBJECT
  public:
    explicit DeepSkyEditor(QWidget* parent = nullptr);

    // Shows the object of a designation or name; false (and the cue
    // "unabiden") when there is none.
    bool LookUp(const QString& text);
    // The record being edited, if any.
    std::optional<uint32_t> Record() const { return record_; }
    // The fields as a record; none with the reason when one does not parse.
    std::optional<catalog::DeepSkyRecord> EditedRecord(QString& problem) const;
    // Writes the fields to the catalogue after the user confirms (unless
    // `confirm` is false); true when the catalogue changed.
    bool Apply(bool confirm = true);

    QLineEdit* LookUpBox() const { return lookUp_; }
    QDoubleSpinBox* MagnitudeField() const { return magnitude_; }
    QSpinBox* MajorAxisField() const { return major_; }
    QLineEdit* DesignationsField() const { return designations_; }

  signals:
    // The object moved from record `from` to record `to`; the records
    // between moved by one.
    void CatalogueEdited(uint32_t from, uint32_t to);
    void CentreRequested(uint32_t record);

  private:
    void Show(uint32_t record);
    void FillNames();

    std::optional<uint32_t> record_;
    QLineEdit* lookUp_;
    QLabel* title_;
    QDoubleSpinBox* rightAscension_;
    QDoubleSpinBox* declination_;
    QDoubleSpinBox* magnitude_;
    QSpinBox* major_;
    QSpinBox* minor_;
    QSpinBox* positionAngle_;
    QComboBox* type_;
    QLineEdit* designations_;
    QPushButton* apply_;
    QPushButton* centre_;
    QListWidget* names_;
    QLabel* status_;
};

}  // namespace vantor::gui
