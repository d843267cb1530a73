/*
 * Edits one orbit file at a time. OpenFile reads the file into list_. Adding, editing, deleting
 * and importing comets change list_ and set modified_, and FillTable redraws the table either from
 * list_ or, after Search, from results_, which are copies taken from the global database. While
 * search results are shown, showingSearch_ blocks editing, adding and deleting, because row
 * numbers would then point into results_ rather than list_. Save writes list_ to file_, reloads
 * the global database and then calls the databaseChanged callback. OrbitRecordDialog turns a
 * record into text fields and back, showing angles in degrees while the record stores radians.
 */
#include "gui/orbit_database_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

#include "astro/time.h"
#include "gui/minor_install_dialog.h"
#include "minor/orbit_database.h"
#include "minor/orbital_motion.h"
#include "minor/state.h"

namespace vantor::gui {
namespace {

// Radians per degree (pi/180). Records keep angles in radians, so each angle is divided by this
// for display and multiplied by it when read back.
constexpr double kDeg = 0.017453292519943295;

// The column order must match the header labels set in the constructor and the texts array in
// FillTable; kColumns is the column count used to size both.
enum Column { kName, kDate, kEccentricity, kDistance, kInclination, kMagnitude, kColumns };

QString Number(double value, int decimals) {
    return QString::number(value, 'f', decimals);
}

// "YYYY MM DD.ddd" of a TT Julian day.
QString DateText(double julianDay) {
    // The day and its fraction are printed together with five decimals, so day 15 with fraction
    // 0.25 becomes "15.25000".
    const astro::CalendarDate d = astro::CalendarFromJulianDay(julianDay, 0.0);
    return QStringLiteral("%1 %2 %3")
        .arg(d.year)
        .arg(d.month, 2, 10, QLatin1Char('0'))
        .arg(Number(d.day + d.dayFraction, 5));
}

// Splits on spaces and hyphens alike, so "YYYY-MM-DD.ddd" is accepted as well as the spaced form.
// Day text 15.25 gives the whole day 15 and the fraction 0.25 passed on separately.
std::optional<double> ParseDate(const QString& text) {
    const QStringList parts =
        text.simplified().split(QRegularExpression(QStringLiteral("[ -]")), Qt::SkipEmptyParts);
    if (parts.size() != 3) return std::nullopt;
    bool okYear = false, okMonth = false, okDay = false;
    const int year = parts[0].toInt(&okYear);
    const int month = parts[1].toInt(&okMonth);
    const double day = parts[2].toDouble(&okDay);
    // The day is range-checked before flooring; IsValidDate then checks the whole day against the
    // month, so a day too large for its month fails here.
    if (!okYear || !okMonth || !okDay || day < 1 || day >= 32) return std::nullopt;
    const int whole = static_cast<int>(std::floor(day));
    if (!astro::IsValidDate(whole, month, year)) return std::nullopt;
    return astro::JulianDayFromCalendar(whole, month, year, day - whole, 0.0);
}

struct FieldSpec {
    const char* name;
    const char* label;
};

// Index 0 is the date, which is formatted and parsed on its own path; indices 1 to 9 line up with
// values[] in the constructor and v[] in Record. The names become object names, which is how Field
// finds each edit.
constexpr FieldSpec kFields[] = {
    {"date", "Date (YYYY MM DD.ddd, TT)"},
    {"meanAnomaly", "Mean anomaly at the epoch (°)"},
    {"argPerihelion", "Argument of perihelion (°)"},
    {"ascendingNode", "Ascending node (°)"},
    {"inclination", "Inclination (°)"},
    {"eccentricity", "Eccentricity"},
    {"distance", "a (asteroid form) or q (comet form), AU"},
    {"absolute", "Absolute magnitude H or g"},
    {"slope", "Slope G or κ"},
    {"diameter", "Diameter (km, 0 unknown)"},
};

// A function-local static holds the one open window. QPointer becomes null once the window is
// deleted on close, so ShowOrbitDatabaseWindow then builds a new one.
QPointer<OrbitDatabaseWindow>& OpenWindow() {
    static QPointer<OrbitDatabaseWindow> window;
    return window;
}

}  // namespace

// --- The record dialog -----------------------------------------------------

OrbitRecordDialog::OrbitRecordDialog(const minor::OrbitDataDisk& record, QWidget* parent)
    : QDialog(parent), original_(record) {
    setWindowTitle(tr("Orbit"));
    auto* form = new QFormLayout;
    auto* name = new QLineEdit(QString::fromUtf8(record.Name().data(), int(record.Name().size())));
    name->setObjectName(QStringLiteral("name"));
    name->setMaxLength(30);
    form->addRow(tr("Name"), name);
    form_ = new QComboBox;
    form_->addItems(
        {tr("Asteroid form (epoch, mean anomaly, a)"), tr("Comet form (perihelion time, q)")});
    form_->setCurrentIndex(record.IsCometForm() ? 1 : 0);
    form->addRow(tr("Form"), form_);
    // One validator, owned by the dialog, is shared by every number field. It allows only digits,
    // dot, minus and space, so exponent forms such as "1e-5" cannot be typed; Record still checks
    // that each text converts to a number.
    auto* numbers =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.\\- ]*")), this);
    // Slot 0 is unused because the date is shown through DateText. Magnitude and slope are stored
    // in hundredths, so absMag100 1550 shows as 15.5.
    const double values[] = {0,
                             record.meanAnomaly / kDeg,
                             record.argPerihelion / kDeg,
                             record.ascendingNode / kDeg,
                             record.inclination / kDeg,
                             record.eccentricity,
                             record.distance,
                             record.absMag100 / 100.0,
                             record.slope100 / 100.0,
                             record.diameter};
    for (std::size_t i = 0; i < std::size(kFields); ++i) {
        auto* edit = new QLineEdit;
        edit->setObjectName(QString::fromLatin1(kFields[i].name));
        edit->setValidator(numbers);
        // Nine significant digits are enough to show a float element without visible rounding
        // loss.
        edit->setText(i == 0 ? DateText(record.timeOrigin) : QString::number(values[i], 'g', 9));
        form->addRow(tr(kFields[i].label), edit);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &OrbitRecordDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

// Looks the edit up by object name and returns null when none matches; Record dereferences the
// result directly, relying on the constructor having created every named field.
QLineEdit* OrbitRecordDialog::Field(const QString& name) const {
    return findChild<QLineEdit*>(name);
}

void OrbitRecordDialog::SetField(const QString& name, const QString& text) {
    if (QLineEdit* edit = Field(name)) edit->setText(text);
}

// Starts from original_ so any record fields the dialog does not show keep their values.
std::optional<minor::OrbitDataDisk> OrbitRecordDialog::Record(QString* why) const {
    const auto fail = [why](const QString& text) -> std::optional<minor::OrbitDataDisk> {
        if (why) *why = text;
        return std::nullopt;
    };
    minor::OrbitDataDisk r = original_;
    r.SetName(Field(QStringLiteral("name"))->text().trimmed().toStdString());
    r.form = form_->currentIndex() == 1 ? 1 : 0;
    const auto date = ParseDate(Field(QStringLiteral("date"))->text());
    if (!date) return fail(tr("The date is not a date of the calendar."));
    r.timeOrigin = *date;
    // v[0] stays unused; the date was already parsed above.
    double v[std::size(kFields)] = {};
    for (std::size_t i = 1; i < std::size(kFields); ++i) {
        bool ok = false;
        v[i] = Field(QString::fromLatin1(kFields[i].name))->text().trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(v[i])) {
            return fail(tr("“%1” is not a number.").arg(tr(kFields[i].label)));
        }
    }
    r.meanAnomaly = static_cast<float>(v[1] * kDeg);
    r.argPerihelion = static_cast<float>(v[2] * kDeg);
    r.ascendingNode = static_cast<float>(v[3] * kDeg);
    r.inclination = static_cast<float>(v[4] * kDeg);
    r.eccentricity = static_cast<float>(v[5]);
    r.distance = static_cast<float>(v[6]);
    r.absMag100 = minor::HundredthsRounded(v[7]);
    r.slope100 = minor::HundredthsRounded(v[8]);
    // A negative diameter is stored as 0, the value that means unknown.
    r.diameter = static_cast<float>(std::max(0.0, v[9]));
    // In comet form the date is the perihelion time, so the mean anomaly is set to zero whatever
    // was typed.
    if (r.IsCometForm()) r.meanAnomaly = 0.0f;
    // Parse errors are reported first; only fields that all parsed reach this check, which judges
    // the elements as a whole and reports its fault text.
    const minor::ElementsFault fault = minor::CheckElements(minor::ElementsOf(r));
    if (fault != minor::ElementsFault::None) {
        return fail(tr("These elements cannot be used: %1.")
                        .arg(QString::fromLatin1(minor::FaultText(fault))));
    }
    return r;
}

// Keeps the dialog open while Record fails, so an Accepted result from exec guarantees Record has
// a value; the callers rely on this when they dereference it.
void OrbitRecordDialog::accept() {
    QString why;
    if (!Record(&why)) {
        QMessageBox::warning(this, windowTitle(), why);
        return;
    }
    QDialog::accept();
}

// --- The window --------------------------------------------------------------

OrbitDatabaseWindow::OrbitDatabaseWindow(std::function<void()> databaseChanged, QWidget* parent)
    : QWidget(parent, Qt::Window), databaseChanged_(std::move(databaseChanged)) {
    setWindowTitle(tr("Orbit database"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    files_ = new QComboBox;
    files_->setObjectName(QStringLiteral("files"));
    search_ = new QLineEdit;
    search_->setObjectName(QStringLiteral("search"));
    search_->setPlaceholderText(tr("Search all files for a name"));
    auto* find = new QPushButton(tr("&Search"));
    top->addWidget(new QLabel(tr("File")));
    top->addWidget(files_, 1);
    top->addWidget(search_, 1);
    top->addWidget(find);
    layout->addLayout(top);

    table_ = new QTableWidget(0, kColumns);
    table_->setHorizontalHeaderLabels({tr("Name"), tr("Epoch E / perihelion P"), tr("e"),
                                       tr("a or q (AU)"), tr("i (°)"), tr("H")});
    table_->horizontalHeader()->setSectionResizeMode(kName, QHeaderView::Stretch);
    table_->horizontalHeader()->setSectionResizeMode(kDate, QHeaderView::ResizeToContents);
    table_->setWordWrap(false);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->setVisible(false);
    layout->addWidget(table_, 1);

    auto* buttons = new QHBoxLayout;
    auto* add = new QPushButton(tr("&New…"));
    auto* edit = new QPushButton(tr("&Edit…"));
    auto* remove = new QPushButton(tr("&Delete"));
    auto* save = new QPushButton(tr("Sa&ve"));
    auto* comets = new QPushButton(tr("&Import comets…"));
    status_ = new QLabel;
    for (QPushButton* b : {add, edit, remove, save, comets}) buttons->addWidget(b);
    buttons->addWidget(status_, 1);
    layout->addLayout(buttons);

    // Fires only on a choice made by the user. If they decline to discard changes, the combo box
    // is reset to the name of the file still loaded.
    connect(files_, &QComboBox::activated, this, [this](int index) {
        if (modified_ &&
            QMessageBox::question(this, windowTitle(), tr("Discard the changes to this file?")) !=
                QMessageBox::Yes) {
            files_->setCurrentText(QString::fromStdString(file_.filename().string()));
            return;
        }
        OpenFile(files_->itemText(index));
    });
    const auto search = [this] { Search(search_->text()); };
    connect(find, &QPushButton::clicked, this, search);
    connect(search_, &QLineEdit::returnPressed, this, search);
    connect(table_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { EditRow(row); });
    connect(edit, &QPushButton::clicked, this, [this] { EditRow(table_->currentRow()); });
    // New entries start at the J2000 epoch with a distance of 2.5 AU and slope 15 hundredths, that
    // is 0.15. Adding is ignored while search results are shown.
    connect(add, &QPushButton::clicked, this, [this] {
        if (showingSearch_) return;
        minor::OrbitDataDisk fresh;
        fresh.timeOrigin = astro::kJulianDayJ2000;
        fresh.distance = 2.5f;
        fresh.slope100 = 15;
        OrbitRecordDialog dialog(fresh, this);
        if (dialog.exec() == QDialog::Accepted) AddRecord(*dialog.Record());
    });
    // Selected rows are indices into the table as displayed; DeleteRows does nothing while search
    // results are shown.
    connect(remove, &QPushButton::clicked, this, [this] {
        std::vector<int> rows;
        for (const QModelIndex& i : table_->selectionModel()->selectedRows())
            rows.push_back(i.row());
        DeleteRows(rows);
    });
    connect(save, &QPushButton::clicked, this, [this] {
        if (!Save()) QMessageBox::warning(this, windowTitle(), status_->text());
    });
    connect(comets, &QPushButton::clicked, this, [this] {
        ImportComets({std::nullopt, minor::gDownloads.cometElementsUrl});
    });

    RefreshFiles();
    // Opens the first listed file so the table is never left without a file when one exists.
    if (files_->count() > 0) OpenFile(files_->itemText(0));
    resize(760, 520);
}

QStringList OrbitDatabaseWindow::Files() const {
    QStringList names;
    for (const auto& path : minor::OrbitFilesIn(minor::OrbitDirectory())) {
        names << QString::fromStdString(path.filename().string());
    }
    return names;
}

// The current choice is restored by its text after the list is rebuilt.
void OrbitDatabaseWindow::RefreshFiles() {
    const QString current = files_->currentText();
    files_->clear();
    files_->addItems(Files());
    if (!current.isEmpty()) files_->setCurrentText(current);
}

bool OrbitDatabaseWindow::OpenFile(const QString& name) {
    const std::filesystem::path path = minor::OrbitDirectory() / name.toStdString();
    minor::OrbitFileContents contents = minor::ReadOrbitFile(path);
    // A read error is reported only when the path exists. A name with no file on disk is taken as
    // it is, so its list can later be saved to create the file.
    if (!contents.error.empty() && std::filesystem::exists(path)) {
        status_->setText(QString::fromStdString(contents.error));
        return false;
    }
    file_ = path;
    list_ = std::move(contents.records);
    modified_ = false;
    showingSearch_ = false;
    files_->setCurrentText(name);
    FillTable();
    return true;
}

void OrbitDatabaseWindow::Search(const QString& text) {
    // Blank text returns to the list of the open file without searching.
    if (text.trimmed().isEmpty()) {
        showingSearch_ = false;
        FillTable();
        return;
    }
    // At most 2000 matches are shown. Each index points into gOrbitDatabase.records, and results_
    // keeps copies, so edits to list_ do not change them.
    constexpr std::size_t kMost = 2000;
    const auto found =
        minor::SearchOrbitDatabase(minor::gOrbitDatabase, text.trimmed().toStdString(), kMost);
    results_.clear();
    for (std::size_t i : found) results_.push_back(minor::gOrbitDatabase.records[i]);
    showingSearch_ = true;
    FillTable();
}

void OrbitDatabaseWindow::FillTable() {
    const std::vector<minor::OrbitDataDisk>& rows = showingSearch_ ? results_ : list_;
    // Rows that survive keep their items, which are reused below; only missing items are created.
    table_->setRowCount(static_cast<int>(rows.size()));
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        const minor::OrbitDataDisk& r = rows[static_cast<std::size_t>(row)];
        const QString texts[kColumns] = {
            QString::fromUtf8(r.Name().data(), static_cast<int>(r.Name().size())),
            QString::fromStdString(minor::FormatOrbitDate(r)),
            Number(r.eccentricity, 6),
            Number(r.distance, 6),
            Number(r.inclination / kDeg, 4),
            Number(r.absMag100 / 100.0, 2)};
        for (int c = 0; c < kColumns; ++c) {
            auto* item = table_->item(row, c);
            if (!item) {
                item = new QTableWidgetItem;
                table_->setItem(row, c, item);
            }
            item->setText(texts[c]);
        }
    }
    if (showingSearch_) {
        status_->setText(tr("%n bodies found in all files", nullptr, int(rows.size())));
    } else {
        // %n picks the plural form from the row count; %2 is empty unless the list has unsaved
        // changes.
        status_->setText(tr("%1: %n bodies%2", nullptr, int(rows.size()))
                             .arg(QString::fromStdString(file_.filename().string()))
                             .arg(modified_ ? tr(" (changed)") : QString()));
    }
}

void OrbitDatabaseWindow::EditRow(int row) {
    // Rows index list_ only while the file is shown, hence the guard on showingSearch_.
    if (showingSearch_ || row < 0 || row >= static_cast<int>(list_.size())) return;
    OrbitRecordDialog dialog(list_[static_cast<std::size_t>(row)], this);
    if (dialog.exec() == QDialog::Accepted) ReplaceRecord(row, *dialog.Record());
}

void OrbitDatabaseWindow::AddRecord(const minor::OrbitDataDisk& record) {
    list_.push_back(record);
    modified_ = true;
    showingSearch_ = false;
    FillTable();
}

void OrbitDatabaseWindow::ReplaceRecord(int row, const minor::OrbitDataDisk& record) {
    if (row < 0 || row >= static_cast<int>(list_.size())) return;
    list_[static_cast<std::size_t>(row)] = record;
    modified_ = true;
    FillTable();
}

void OrbitDatabaseWindow::DeleteRows(std::vector<int> rows) {
    if (showingSearch_ || rows.empty()) return;
    // Deleting in descending order keeps the lower indices valid: for rows {2, 5}, row 5 is erased
    // first and row 2 still names the same record.
    std::sort(rows.rbegin(), rows.rend());
    for (int row : rows) {
        if (row >= 0 && row < static_cast<int>(list_.size())) list_.erase(list_.begin() + row);
    }
    modified_ = true;
    FillTable();
}

bool OrbitDatabaseWindow::Save() {
    if (file_.empty()) return false;
    std::error_code ec;
    // Any failure here is left for SaveOrbitFile to report.
    std::filesystem::create_directories(file_.parent_path(), ec);
    if (const std::string error = minor::SaveOrbitFile(file_, list_); !error.empty()) {
        status_->setText(tr("Not saved: %1").arg(QString::fromStdString(error)));
        return false;
    }
    // Cleared as soon as the file is written, even if the reload below fails, since the file
    // already holds the list.
    modified_ = false;
    if (const std::string error = minor::LoadOrbitDatabase(); !error.empty()) {
        status_->setText(
            tr("Saved, but the database was not read back: %1").arg(QString::fromStdString(error)));
        return false;
    }
    RefreshFiles();
    FillTable();
    // The chart is told only after the database has been reloaded successfully.
    if (databaseChanged_) databaseChanged_();
    return true;
}

void OrbitDatabaseWindow::ImportComets(const minor::CatalogueSource& source) {
    // The dialog deletes itself on close. The connected handler reads its comets when Completed
    // fires, while the dialog still exists.
    auto* dialog = new MinorInstallDialog(MinorInstallDialog::Job::ImportComets, source, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &MinorInstallDialog::Completed, this, [this, dialog](bool ok) {
        if (!ok) return;
        // Imported comets go into list_ even if search results were showing; the view then
        // switches back to the file list so they appear.
        list_.insert(list_.end(), dialog->Comets().begin(), dialog->Comets().end());
        modified_ = true;
        showingSearch_ = false;
        FillTable();
    });
    dialog->show();
    dialog->Start();
}

// Returns the rows as displayed, either the file list or the search results.
int OrbitDatabaseWindow::RowCount() const {
    return table_->rowCount();
}

QString OrbitDatabaseWindow::CellText(int row, int column) const {
    const QTableWidgetItem* item = table_->item(row, column);
    return item ? item->text() : QString();
}

QString OrbitDatabaseWindow::StatusText() const {
    return status_->text();
}

void OrbitDatabaseWindow::closeEvent(QCloseEvent* event) {
    if (modified_) {
        const auto answer = QMessageBox::question(
            this, windowTitle(),
            tr("Save the changes to %1?").arg(QString::fromStdString(file_.filename().string())),
            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        // The window closes only after Discard or a successful save. Cancel, or a save that fails,
        // keeps it open with its changes.
        if (answer == QMessageBox::Cancel || (answer == QMessageBox::Save && !Save())) {
            event->ignore();
            return;
        }
    }
    event->accept();
}

void ShowOrbitDatabaseWindow(QWidget* parent, std::function<void()> databaseChanged) {
    QPointer<OrbitDatabaseWindow>& window = OpenWindow();
    if (!window) {
        // The callback is used only when a window is created; while a window exists, later calls
        // drop the callback they pass.
        window = new OrbitDatabaseWindow(std::move(databaseChanged), parent);
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace vantor::gui
