// The orbit-database window: one orbit file of Data/Orbits at a time as a
// list (name and epoch or perihelion date, with the main elements), whose
// entries can be added, edited and deleted and which is saved as a whole;
// a search over every file of the database; and the import of the current
// comet elements into the list. Saving reloads the database, so the chart
// shows the change.
#pragma once

#include <QDialog>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "minor/install.h"
#include "minor/orbit_record.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace vantor::gui {

// The record-editing window: the name, the form, the date (epoch or
// perihelion, "YYYY MM DD.ddd" TT) and the elements in degrees and AU.
// Number fields accept only "0123456789.- ".
class OrbitRecordDialog final : public QDialog {
    Q_OBJECT
  public:
    explicit OrbitRecordDialog(const minor::OrbitDataDisk& record, QWidget* parent = nullptr);
    // The edited record, or empty with a reason when a field is not valid.
    std::optional<minor::OrbitDataDisk> Record(QString* why = nullptr) const;
    void SetField(const QString& name, const QString& text);

  private:
    void accept() override;
    QLineEdit* Field(const QString& name) const;
    minor::OrbitDataDisk original_;
    QComboBox* form_;
};

class OrbitDatabaseWindow final : public QWidget {
    Q_OBJECT
  public:
    explicit OrbitDatabaseWindow(std::function<void()> databaseChanged, QWidget* parent = nullptr);

    // The files of Data/Orbits; opening one fills the list.
    QStringList Files() const;
    bool OpenFile(const QString& name);
    // Searches every file; the list then shows the results (read-only).
    void Search(const QString& text);
    // Writes the list into its file and reloads the database.
    bool Save();
    void DeleteRows(std::vector<int> rows);
    void AddRecord(const minor::OrbitDataDisk& record);
    void ReplaceRecord(int row, const minor::OrbitDataDisk& record);
    // Downloads the comet elements and appends them to the list.
    void ImportComets(const minor::CatalogueSource& source);

    int RowCount() const;
    QString CellText(int row, int column) const;
    bool Modified() const { return modified_; }
    bool ShowingSearch() const { return showingSearch_; }
    QString StatusText() const;

  private:
    void FillTable();
    void EditRow(int row);
    void RefreshFiles();
    void closeEvent(QCloseEvent* event) override;

    std::function<void()> databaseChanged_;
    std::filesystem::path file_;
    std::vector<minor::OrbitDataDisk> list_;
    std::vector<minor::OrbitDataDisk> results_;
    bool modified_ = false;
    bool showingSearch_ = false;
    QComboBox* files_;
    QLineEdit* search_;
    QTableWidget* table_;
    QLabel* status_;
};

// Opens the window (one at a time).
void ShowOrbitDatabaseWindow(QWidget* parent, std::function<void()> databaseChanged);

}  // namespace vantor::gui
