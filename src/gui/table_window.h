// The ephemeris table window: the object (a body from the list, or any
// object of the sky found by the program's search as its name is typed),
// the first instant, the number of rows, the step and its unit, the
// columns in the user's order, and the four destinations: the window's
// list, the clipboard (the table's text, tab-separated values for
// spreadsheets and an HTML table), a text or CSV file, and the printer
// (Qt's print dialog, PDF among its choices). The table is computed on a
// worker thread with a progress bar and a Stop button; the window stays
// usable meanwhile.
#pragma once

#include <QPointer>
#include <QWidget>
#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <thread>

#include "solar/body_state.h"
#include "tables/columns.h"
#include "tables/ephemeris_table.h"

class QComboBox;
class QCompleter;
class QStringListModel;
class QDateTimeEdit;
class QLabel;
class QListWidget;
class QPrinter;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableView;

namespace vantor::gui {

class TableListModel;

class TableWindow final : public QWidget {
    Q_OBJECT
  public:
    explicit TableWindow(QWidget* parent = nullptr);
    ~TableWindow() override;

    // Chooses the object (from a context menu or a search).
    void SetObject(const solar::ObjectRef& object);
    // The request the window's fields describe; empty with the reason in
    // `error` when the object is not known or no column is chosen.
    std::optional<tables::EphemerisRequest> Request(QString* error = nullptr) const;

    // The destinations. Each starts the table on the worker and returns at
    // once; Finished is emitted when it is done. False when a table is
    // already running or the request is incomplete.
    bool ShowInList();
    bool CopyToClipboard();
    bool SaveToFile(const std::filesystem::path& file);
    bool Print(QPrinter& printer);
    void Stop();

    bool IsRunning() const { return running_; }
    // One table on its way (the worker's share of the window).
    struct Job;
    QTableView* List() const { return list_; }
    QString Status() const;
    // Waits for a running table (tests).
    void Wait();

  signals:
    void Finished(tables::TableStatus status);

  private:
    enum class Destination { List, Clipboard, File, Printer };

    void BuildForm();
    bool Start(Destination destination, std::filesystem::path file, QPrinter* printer);
    void Done(std::shared_ptr<Job> job, tables::TableResult result, int errorNumber);
    void SetRunning(bool running);
    void ChooseFile();
    void ChoosePrinter();
    void MoveColumn(int by);
    void SuggestObjects(const QString& text);
    std::optional<solar::ObjectRef> ChosenObject() const;

    QComboBox* object_ = nullptr;
    QStringListModel* suggestions_ = nullptr;
    // The objects named in the field so far (the search's matches and the
    // object chosen from a menu), by the name shown.
    std::map<QString, solar::ObjectRef> named_;
    QDateTimeEdit* start_ = nullptr;
    QLabel* zone_ = nullptr;
    QSpinBox* rows_ = nullptr;
    QSpinBox* step_ = nullptr;
    QComboBox* unit_ = nullptr;
    QListWidget* columns_ = nullptr;
    QPushButton* listButton_ = nullptr;
    QPushButton* copyButton_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QPushButton* printButton_ = nullptr;
    QPushButton* stopButton_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* status_ = nullptr;
    QTableView* list_ = nullptr;
    TableListModel* model_ = nullptr;

    bool running_ = false;
    std::atomic<bool> stop_{false};
    std::jthread worker_;
};

}  // namespace vantor::gui
