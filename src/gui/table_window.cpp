/*
 * Builds ephemeris tables for one chosen object and sends them to one of four destinations: a list
 * in the window, the clipboard, a file or a printer. The form collects the object, the first
 * instant, the row count, the step and the ordered ticked columns. Start turns these into a Job,
 * reads the object's catalogue record on the window thread, and runs the table writer on a
 * jthread. The writer hands rows to a sink. ListSink posts batches into TableListModel, and
 * TextSink gathers text in the Job. The worker then posts Done back to the window thread, which
 * delivers clipboard and printer output and sets the status. The atomic stop_ flag, read by the
 * progress callback, ends a table early, and running_ keeps a second table from starting while one
 * runs.
 */
#include "gui/table_window.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QStringListModel>
#include <QTableView>
#include <QTextDocument>
#include <QVBoxLayout>
#include <chrono>
#include <cmath>
#include <cstring>

#include "astro/settings.h"
#include "catalog/catalogue.h"
#include "catalog/named_stars.h"
#include "gui/desktop_state.h"
#include "search/search.h"
#include "shell/error_reporters.h"
#include "shell/message_catalogue.h"
#include "solar/series_format.h"
#include "solar/state.h"
#include "tables/objects.h"
#include "tables/table_file.h"

namespace vantor::gui {

// The rows of the list destination: texts in the table's columns.
class TableListModel final : public QAbstractTableModel {
  public:
    using QAbstractTableModel::QAbstractTableModel;

    // Swaps in new titles and alignments and drops every row inside one model reset, so attached
    // views rebuild their columns; Start calls it with empty lists to blank the list before a new
    // table.
    void Reset(const QStringList& titles, std::vector<bool> rightAligned) {
        beginResetModel();
        titles_ = titles;
        rightAligned_ = std::move(rightAligned);
        rows_.clear();
        endResetModel();
    }
    // An empty batch returns early, because an insert range whose last row is first - 1 names no
    // rows; with 5 rows present, a batch of 3 becomes rows 5 to 7.
    void Append(std::vector<QStringList> rows) {
        if (rows.empty()) return;
        const int first = static_cast<int>(rows_.size());
        beginInsertRows({}, first, first + static_cast<int>(rows.size()) - 1);
        for (QStringList& r : rows) rows_.push_back(std::move(r));
        endInsertRows();
    }
    // A flat table: only the invisible root has rows, and no cell has children.
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(titles_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) return {};
        const auto row = static_cast<size_t>(index.row());
        const auto column = index.column();
        // A row with fewer cells than there are titles shows empty cells in the missing columns
        // instead of reading past its end.
        if (role == Qt::DisplayRole && row < rows_.size() && column < rows_[row].size()) {
            return rows_[row][column];
        }
        // Columns beyond the alignment vector fall back to left alignment; every cell is centred
        // vertically.
        if (role == Qt::TextAlignmentRole) {
            const bool right = static_cast<size_t>(column) < rightAligned_.size() &&
                               rightAligned_[static_cast<size_t>(column)];
            return QVariant::fromValue(
                Qt::Alignment((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
        }
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role != Qt::DisplayRole) return {};
        if (orientation == Qt::Horizontal)
            return section < titles_.size() ? titles_[section] : QVariant();
        // The vertical header numbers rows from 1, so section 0 shows "1".
        return section + 1;
    }

  private:
    QStringList titles_;
    std::vector<bool> rightAligned_;
    std::vector<QStringList> rows_;
};

namespace {

// Passes the view's length explicitly, so the text need not be null-terminated.
QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The columns a new window starts with.
constexpr tables::Column kDefaultColumns[] = {
    tables::Column::Date,        tables::Column::Time,    tables::Column::RightAscension,
    tables::Column::Declination, tables::Column::Azimuth, tables::Column::Altitude,
    tables::Column::Magnitude,
};

// The role under which each column list item keeps its tables::Index, so the chosen order is read
// back without depending on the translated title.
constexpr int kColumnRole = Qt::UserRole + 1;

QString RowsText(unsigned rows) {
    return rows == 1 ? QObject::tr("1 row") : QObject::tr("%1 rows").arg(rows);
}

}  // namespace

// One table on its way: what the worker computes and where it goes.
struct TableWindow::Job {
    // Only Destination::File uses the file, and only Destination::Printer gets a non-null printer,
    // which the job does not own.
    Destination destination = Destination::List;
    tables::EphemerisRequest request;
    tables::TableSettings settings;
    // Prepared on the window thread by Start; the worker only reads it.
    std::unique_ptr<tables::SkyObject> object;
    std::filesystem::path file;
    QPrinter* printer = nullptr;
    // The text destinations' lines: the table's text, tab-separated values
    // and the cells for an HTML table.
    std::vector<std::string> lines;
    // TextSink fills these on the worker thread, and Done reads them on the window thread only
    // after the worker has posted it.
    std::vector<std::string> separated;
    std::vector<std::vector<std::string>> cells;
    std::vector<std::string> titles;
};

// With WA_DeleteOnClose, closing the window deletes it, which runs the destructor's stop and join.
TableWindow::TableWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("tableWindow"));
    setWindowTitle(tr("Ephemeris table"));
    BuildForm();
    resize(980, 640);
}

// Setting stop_ makes the next progress callback tell the writer to stop, and the join keeps the
// worker, which captures this, from outliving the window.
TableWindow::~TableWindow() {
    stop_ = true;
    if (worker_.joinable()) worker_.join();
}

void TableWindow::BuildForm() {
    object_ = new QComboBox(this);
    object_->setObjectName(QStringLiteral("tableObject"));
    object_->setEditable(true);
    object_->setToolTip(
        tr("A body from the list, or any object by name or number as the search "
           "finds it (\"Sirius\", \"Alpha CMa\", \"M 31\", \"Io\", \"Ceres\")"));
    // The search providers are registered before the completer's first search runs.
    search::RegisterStandardProviders();
    suggestions_ = new QStringListModel(this);
    auto* completer = new QCompleter(suggestions_, this);
    // The search has ranked its matches already, by more than the letters.
    completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    object_->setCompleter(completer);
    // textEdited fires only on typing, so text set by SetObject does not start a search.
    connect(object_->lineEdit(), &QLineEdit::textEdited, this, &TableWindow::SuggestObjects);
    object_->addItem(Text(shell::CatalogueText(shell::kMsgSunName)));
    object_->addItem(Text(shell::CatalogueText(shell::kMsgMoonName)));
    // The list shows the Sun, the Moon, and then the planets in index order without index 2.
    for (int p = 0; p < solar::kPlanetCount; ++p) {
        if (p == 2) continue;  // the Earth is where the observer stands
        object_->addItem(Text(shell::CatalogueText(shell::PlanetNameMessage(unsigned(p)))));
    }

    start_ = new QDateTimeEdit(this);
    start_->setObjectName(QStringLiteral("tableStart"));
    start_->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    start_->setDateTime(QDateTime(
        QDate(gMainTime.year(), int(gMainTime.month()), int(gMainTime.day())),
        QTime(int(gMainTime.hours()), int(gMainTime.minutes()), int(gMainTime.seconds()))));
    // The clock of the table is the main clock's, in its zone.
    zone_ = new QLabel(this);
    // The zone in hours becomes whole minutes for the label: -3.5 gives -210, shown as "UT-3:30",
    // and 5.75 gives 345, shown as "UT+5:45".
    const int zoneMinutes = static_cast<int>(std::lround(gMainTime.zone() * 60));
    zone_->setText(zoneMinutes == 0
                       ? tr("UT")
                       : tr("UT%1%2:%3")
                             .arg(zoneMinutes < 0 ? '-' : '+')
                             .arg(std::abs(zoneMinutes) / 60)
                             .arg(std::abs(zoneMinutes) % 60, 2, 10, QLatin1Char('0')));

    rows_ = new QSpinBox(this);
    rows_->setObjectName(QStringLiteral("tableRows"));
    // A new window asks for 31 rows one day apart.
    rows_->setRange(1, 65535);
    rows_->setValue(31);
    step_ = new QSpinBox(this);
    step_->setObjectName(QStringLiteral("tableStep"));
    step_->setRange(1, 65535);
    step_->setValue(1);
    unit_ = new QComboBox(this);
    unit_->setObjectName(QStringLiteral("tableUnit"));
    // The items must stay in the order of tables::StepUnit's values, because the line below and
    // Request convert between the index and the enum directly.
    for (const QString& name : {tr("seconds"), tr("minutes"), tr("hours"), tr("days"), tr("weeks"),
                                tr("months"), tr("years")}) {
        unit_->addItem(name);
    }
    unit_->setCurrentIndex(static_cast<int>(tables::StepUnit::Days));

    columns_ = new QListWidget(this);
    columns_->setObjectName(QStringLiteral("tableColumns"));
    columns_->setDragDropMode(QAbstractItemView::InternalMove);
    columns_->setToolTip(tr("Tick the columns; drag them, or use Up and Down, to order them"));
    // The default columns come first in their set order, followed by every other column in index
    // order, unticked.
    std::vector<tables::Column> order(std::begin(kDefaultColumns), std::end(kDefaultColumns));
    for (int k = 0; k < tables::kColumnCount; ++k) {
        const auto c = static_cast<tables::Column>(k);
        if (std::find(order.begin(), order.end(), c) == order.end()) order.push_back(c);
    }
    for (const tables::Column c : order) {
        auto* item = new QListWidgetItem(
            Text(shell::CatalogueText(shell::ColumnTitleMessage(unsigned(tables::Index(c))))),
            columns_);
        // Each item carries its column's index, and Request reads the columns back in the list's
        // visual order.
        item->setData(kColumnRole, tables::Index(c));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        const bool on = std::find(std::begin(kDefaultColumns), std::end(kDefaultColumns), c) !=
                        std::end(kDefaultColumns);
        item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    auto* up = new QPushButton(tr("Up"), this);
    auto* down = new QPushButton(tr("Down"), this);
    connect(up, &QPushButton::clicked, this, [this] { MoveColumn(-1); });
    connect(down, &QPushButton::clicked, this, [this] { MoveColumn(1); });

    listButton_ = new QPushButton(tr("&List"), this);
    listButton_->setObjectName(QStringLiteral("tableToList"));
    copyButton_ = new QPushButton(tr("&Copy"), this);
    copyButton_->setObjectName(QStringLiteral("tableToClipboard"));
    copyButton_->setToolTip(tr("The table as text, and as cells for spreadsheets"));
    saveButton_ = new QPushButton(tr("&Save…"), this);
    saveButton_->setObjectName(QStringLiteral("tableToFile"));
    printButton_ = new QPushButton(tr("&Print…"), this);
    printButton_->setObjectName(QStringLiteral("tableToPrinter"));
    stopButton_ = new QPushButton(tr("S&top"), this);
    stopButton_->setObjectName(QStringLiteral("tableStop"));
    // Stop is enabled only while a job runs, as SetRunning sets it.
    stopButton_->setEnabled(false);
    connect(listButton_, &QPushButton::clicked, this, [this] { ShowInList(); });
    connect(copyButton_, &QPushButton::clicked, this, [this] { CopyToClipboard(); });
    connect(saveButton_, &QPushButton::clicked, this, &TableWindow::ChooseFile);
    connect(printButton_, &QPushButton::clicked, this, &TableWindow::ChoosePrinter);
    connect(stopButton_, &QPushButton::clicked, this, &TableWindow::Stop);

    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("tableProgress"));
    progress_->setVisible(false);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("tableStatus"));

    model_ = new TableListModel(this);
    list_ = new QTableView(this);
    list_->setObjectName(QStringLiteral("tableList"));
    list_->setModel(model_);
    list_->setAlternatingRowColors(true);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    list_->verticalHeader()->setDefaultSectionSize(list_->fontMetrics().height() + 4);

    auto* form = new QFormLayout;
    form->addRow(tr("&Object:"), object_);
    auto* startRow = new QHBoxLayout;
    startRow->addWidget(start_, 1);
    startRow->addWidget(zone_);
    form->addRow(tr("First row:"), startRow);
    form->addRow(tr("&Rows:"), rows_);
    auto* stepRow = new QHBoxLayout;
    stepRow->addWidget(step_, 1);
    stepRow->addWidget(unit_, 1);
    form->addRow(tr("Step:"), stepRow);
    auto* orderRow = new QHBoxLayout;
    orderRow->addWidget(up);
    orderRow->addWidget(down);
    auto* left = new QVBoxLayout;
    left->addLayout(form);
    left->addWidget(new QLabel(tr("Columns:"), this));
    left->addWidget(columns_, 1);
    left->addLayout(orderRow);
    auto* buttons = new QGridLayout;
    buttons->addWidget(listButton_, 0, 0);
    buttons->addWidget(copyButton_, 0, 1);
    buttons->addWidget(saveButton_, 1, 0);
    buttons->addWidget(printButton_, 1, 1);
    left->addLayout(buttons);
    auto* leftPane = new QWidget(this);
    leftPane->setLayout(left);

    auto* right = new QVBoxLayout;
    right->addWidget(list_, 1);
    auto* progressRow = new QHBoxLayout;
    progressRow->addWidget(progress_, 1);
    progressRow->addWidget(stopButton_);
    right->addLayout(progressRow);
    right->addWidget(status_);
    auto* rightPane = new QWidget(this);
    rightPane->setLayout(right);

    auto* split = new QSplitter(this);
    split->addWidget(leftPane);
    split->addWidget(rightPane);
    // The splitter gives any extra width to the right pane with the list.
    split->setStretchFactor(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(split);
}

// Moves the current item by one place and keeps it current, so repeated presses keep moving it;
// nothing happens with no current row or at either end, since row 0 with by -1 gives a target of
// -1.
void TableWindow::MoveColumn(int by) {
    const int row = columns_->currentRow();
    const int target = row + by;
    if (row < 0 || target < 0 || target >= columns_->count()) return;
    QListWidgetItem* item = columns_->takeItem(row);
    columns_->insertItem(target, item);
    columns_->setCurrentRow(target);
}

// Only objects that PrepareObject accepts are taken. The name is remembered so that ChosenObject
// resolves it without a search, and this assignment replaces any object stored earlier under the
// same name.
void TableWindow::SetObject(const solar::ObjectRef& object) {
    if (const auto prepared = tables::PrepareObject(object)) {
        const QString name = QString::fromStdString(prepared->Name());
        named_[name] = object;
        object_->setCurrentText(name);
    }
}

// Offers up to 12 ranked hits for which a table can be built. Because emplace keeps the first
// object stored under a name, a name already bound to a different object is left out, so every
// offered name resolves to one object.
void TableWindow::SuggestObjects(const QString& text) {
    constexpr size_t kSuggestions = 12;
    QStringList names;
    for (const search::SearchHit& hit : search::SearchObjects(text.toStdString(), kSuggestions)) {
        if (!tables::PrepareObject(hit.object)) continue;  // no table for it
        const QString name = QString::fromStdString(hit.name);
        if (named_.emplace(name, hit.object).first->second != hit.object) continue;
        names << name;
    }
    suggestions_->setStringList(names);
}

namespace {

// The object the name field names: a body of the list, a star by name, or
// "star:N".
std::optional<solar::ObjectRef> ObjectNamed(const QString& text) {
    // Solar system bodies are tried first, and stars only once the catalogue is loaded. "star:N"
    // takes a 1-based star number up to StarCount, so "star:0", "star:abc" and numbers past the
    // count give nothing, without falling back to a name lookup.
    const std::string utf8 = text.trimmed().toStdString();
    if (utf8.empty()) return std::nullopt;
    if (const auto body = tables::SolarSystemBodyNamed(utf8)) return body;
    if (!catalog::Catalogue().loaded) return std::nullopt;
    if (utf8.starts_with("star:")) {
        bool ok = false;
        const int number = QString::fromStdString(utf8.substr(5)).toInt(&ok);
        if (ok && number > 0 && static_cast<size_t>(number) <= catalog::StarCount()) {
            return solar::ObjectRef{solar::ObjectKind::Star, number};
        }
        return std::nullopt;
    }
    const auto& named = catalog::Catalogue().named;
    // A found name yields its index in the named-star list, not a catalogue number.
    if (const auto index = catalog::FindStarByName(named, utf8)) {
        return solar::ObjectRef{solar::ObjectKind::NamedStar, static_cast<int>(*index)};
    }
    return std::nullopt;
}

}  // namespace

// Names remembered from SetObject and the suggestions win. Next comes the direct parse of
// ObjectNamed, and last a single search hit taken only when its rank is Exact and a table can be
// built for it, so a partial match gives nothing.
std::optional<solar::ObjectRef> TableWindow::ChosenObject() const {
    const QString text = object_->currentText().trimmed();
    if (const auto it = named_.find(text); it != named_.end()) return it->second;
    if (const auto object = ObjectNamed(text)) return object;
    // Anything else the search finds by that name or number.
    const auto hits = search::SearchObjects(text.toStdString(), 1);
    if (!hits.empty() && hits.front().rank == search::MatchRank::Exact &&
        tables::PrepareObject(hits.front().object)) {
        return hits.front().object;
    }
    return std::nullopt;
}

// Builds the request from the form. The first problem found goes to *error when error is non-null,
// and the result is then empty.
std::optional<tables::EphemerisRequest> TableWindow::Request(QString* error) const {
    const auto fail = [&](const QString& why) -> std::optional<tables::EphemerisRequest> {
        if (error) *error = why;
        return std::nullopt;
    };
    tables::EphemerisRequest request;
    const auto object = ChosenObject();
    if (!object) return fail(tr("No object is called \"%1\".").arg(object_->currentText()));
    request.object = *object;
    const QDateTime start = start_->dateTime();
    // Copying the main clock keeps its zone; SetDateTime then replaces only the date and time
    // fields and returns false when the date is not in the calendar.
    request.start = gMainTime;  // its zone
    if (!request.start.SetDateTime(start.date().day(), start.date().month(), start.date().year(),
                                   start.time().hour(), start.time().minute(),
                                   start.time().second())) {
        return fail(tr("The first row's date is not in the calendar."));
    }
    request.rows = static_cast<unsigned>(rows_->value());
    request.step = static_cast<unsigned>(step_->value());
    request.unit = static_cast<tables::StepUnit>(unit_->currentIndex());
    // Only ticked columns are taken, in the order the list shows them.
    for (int k = 0; k < columns_->count(); ++k) {
        const QListWidgetItem* item = columns_->item(k);
        if (item->checkState() == Qt::Checked) {
            request.columns.push_back(static_cast<tables::Column>(item->data(kColumnRole).toInt()));
        }
    }
    if (request.columns.empty()) return fail(tr("Tick at least one column."));
    return request;
}

QString TableWindow::Status() const {
    return status_->text();
}

// Disables the four destination buttons during a job, while Start's running_ check also refuses
// calls made from code.
void TableWindow::SetRunning(bool running) {
    running_ = running;
    for (QPushButton* b : {listButton_, copyButton_, saveButton_, printButton_}) {
        b->setEnabled(!running);
    }
    stopButton_->setEnabled(running);
    progress_->setVisible(running);
}

// Each entry point returns Start's result: true when a job started, and false when one is already
// running or the form could not be read.
bool TableWindow::ShowInList() {
    return Start(Destination::List, {}, nullptr);
}

bool TableWindow::CopyToClipboard() {
    return Start(Destination::Clipboard, {}, nullptr);
}

bool TableWindow::SaveToFile(const std::filesystem::path& file) {
    // An empty path returns false without touching the status.
    if (file.empty()) return false;  // an empty name does nothing
    return Start(Destination::File, file, nullptr);
}

bool TableWindow::Print(QPrinter& printer) {
    return Start(Destination::Printer, {}, &printer);
}

// Only raises the flag. The writer sees it at its next progress callback, and Done then reports
// Stopped with the rows written so far.
void TableWindow::Stop() {
    stop_ = true;
}

// After the join, delivering this window's posted events runs the queued Append, progress and Done
// calls, so the list and status are final when Wait returns.
void TableWindow::Wait() {
    if (worker_.joinable()) worker_.join();
    QCoreApplication::sendPostedEvents(this);
}

void TableWindow::ChooseFile() {
    QString selected;
    const QString name =
        QFileDialog::getSaveFileName(this, tr("Save the table"), QString(),
                                     tr("Text (*.txt);;CSV for spreadsheets (*.csv)"), &selected);
    if (name.isEmpty()) return;
    std::filesystem::path file = name.toStdString();
    // A name without an extension gets one from the chosen filter, ".csv" for the CSV filter and
    // ".txt" otherwise; the file's format is later derived from that extension.
    if (!file.has_extension()) file += selected.contains("csv") ? ".csv" : ".txt";
    SaveToFile(file);
}

void TableWindow::ChoosePrinter() {
    // One printer, created on first use at high resolution, serves every window so that dialog
    // choices carry over; a cancelled dialog prints nothing.
    static QPrinter* printer = nullptr;  // keeps the user's choices for the session
    if (!printer) printer = new QPrinter(QPrinter::HighResolution);
    QPrintDialog dialog(printer, this);
    dialog.setWindowTitle(tr("Print the table"));
    if (dialog.exec() != QDialog::Accepted) return;
    Print(*printer);
}

namespace {

// Sends batches of rows to the window's thread.
class ListSink final : public tables::TableSink {
  public:
    // Runs on the worker thread and never touches the model or progress bar directly; each change
    // is posted as a queued call to the window's thread.
    ListSink(QObject* window, TableListModel* model, QProgressBar* progress, unsigned rows)
        : window_(window), model_(model), progress_(progress), rows_(rows) {}
    // The layout is kept so that Row can format cells, and the reset is queued ahead of every
    // batch because posted calls to one object run in order.
    bool Begin(const tables::TableLayout& layout) override {
        layout_ = layout;
        QStringList titles;
        std::vector<bool> right;
        for (size_t k = 0; k < layout.columns.size(); ++k) {
            titles << Text(layout.titles[k]);
            right.push_back(tables::IsRightAligned(layout.columns[k]));
        }
        QMetaObject::invokeMethod(
            window_, [model = model_, titles, right] { model->Reset(titles, right); },
            Qt::QueuedConnection);
        last_ = std::chrono::steady_clock::now();
        return true;
    }
    bool Row(const tables::RowValues& row) override {
        QStringList cells;
        for (const std::string& cell : tables::RowCells(layout_, row)) cells << Text(cell);
        batch_.push_back(std::move(cells));
        ++done_;
        // A few updates a second keep the list moving without flooding it.
        if (std::chrono::steady_clock::now() - last_ > std::chrono::milliseconds(100)) Send();
        return true;
    }
    // Flushes the remaining rows even when less than 100 ms has passed since the last send.
    bool End() override {
        Send();
        return true;
    }

  private:
    // The batch is moved into the posted call, and clearing it afterwards leaves the moved-from
    // vector reliably empty for the next rows.
    void Send() {
        last_ = std::chrono::steady_clock::now();
        QMetaObject::invokeMethod(
            window_,
            [model = model_, progress = progress_, rows = std::move(batch_), done = done_,
             total = rows_]() mutable {
                model->Append(std::move(rows));
                // Progress is in thousandths of the 0 to 1000 range that Start sets: 250 of 1000
                // rows gives 250. The total comes from the rows spin box, whose minimum of 1 keeps
                // it from being zero.
                progress->setValue(static_cast<int>(1000.0 * done / total));
            },
            Qt::QueuedConnection);
        batch_.clear();
    }

    QObject* window_;
    TableListModel* model_;
    QProgressBar* progress_;
    unsigned rows_;
    unsigned done_ = 0;
    tables::TableLayout layout_;
    std::vector<QStringList> batch_;
    std::chrono::steady_clock::time_point last_;
};

// Keeps the text of the table for the clipboard and the printer.
class TextSink final : public tables::TableSink {
  public:
    // Writes straight into the Job on the worker thread.
    explicit TextSink(TableWindow::Job& job) : job_(job) {}
    bool Begin(const tables::TableLayout& layout) override {
        layout_ = layout;
        // The text starts with the layout's header lines, and the tab-separated form starts with
        // its header row. The cells get no header row, because HtmlTable takes the titles
        // separately.
        job_.lines = layout.headerLines;
        job_.titles = layout.titles;
        job_.separated.push_back(tables::SeparatedHeader(layout, '\t'));
        return true;
    }
    bool Row(const tables::RowValues& row) override {
        job_.lines.push_back(tables::RowLine(layout_, row));
        job_.separated.push_back(tables::SeparatedRow(layout_, row, '\t'));
        job_.cells.push_back(tables::RowCells(layout_, row));
        return true;
    }
    bool End() override { return true; }

  private:
    TableWindow::Job& job_;
    tables::TableLayout layout_;
};

// Ends every line, the last one too, with a newline; no lines give an empty string.
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + '\n';
    return text;
}

// One header row built from the titles, then one row for each cell list, with every text
// HTML-escaped.
QString HtmlTable(const TableWindow::Job& job) {
    QString html = QStringLiteral("<table><tr>");
    for (const std::string& title : job.titles)
        html += "<th>" + Text(title).toHtmlEscaped() + "</th>";
    html += QStringLiteral("</tr>");
    for (const auto& row : job.cells) {
        html += QStringLiteral("<tr>");
        for (const std::string& cell : row) html += "<td>" + Text(cell).toHtmlEscaped() + "</td>";
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

// The table's text on the printer's pages in a fixed-width font small
// enough for its longest line.
void PrintLines(QPrinter& printer, const std::vector<std::string>& lines) {
    // Starting at 1 keeps the measured width above zero even with no lines. The longest line is
    // measured as that many 'M's at 10 points and scaled down in proportion if wider than the
    // page: 3000 px on a 2000 px page gives 10 * 2000 / 3000 ≈ 6.67 points, never below 4.
    qsizetype longest = 1;
    for (const std::string& line : lines) longest = std::max(longest, Text(line).size());
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(10);
    const double width =
        QFontMetricsF(font, &printer).horizontalAdvance(QString(int(longest), 'M'));
    const double page = printer.pageLayout().paintRectPixels(printer.resolution()).width();
    if (width > page) font.setPointSizeF(std::max(4.0, 10 * page / width));
    QTextDocument document;
    document.setDefaultFont(font);
    document.setPlainText(QString::fromStdString(Joined(lines)));
    document.print(&printer);
}

}  // namespace

// Refuses while a job runs, and shows the form's first problem in the status and returns false
// when the request cannot be built or the object cannot be prepared. It then resets the progress,
// clears the list for Destination::List only, and starts the worker.
bool TableWindow::Start(Destination destination, std::filesystem::path file, QPrinter* printer) {
    if (running_) return false;
    QString error;
    auto request = Request(&error);
    if (!request) {
        status_->setText(error);
        return false;
    }
    auto job = std::make_shared<Job>();
    job->destination = destination;
    job->request = std::move(*request);
    job->settings = tables::CurrentTableSettings(gMainObserver);
    // The catalogue record is read here, on the window's thread, which the
    // chart's reads share.
    job->object = tables::PrepareObject(job->request.object);
    if (!job->object) {
        status_->setText(tr("The object cannot be read from the catalogue."));
        return false;
    }
    job->file = std::move(file);
    job->printer = printer;

    // The flag is cleared before the worker starts, so a stop from an earlier job does not end
    // this one.
    stop_ = false;
    SetRunning(true);
    progress_->setRange(0, 1000);
    progress_->setValue(0);
    status_->setText(tr("Computing %1…").arg(RowsText(job->request.rows)));
    if (destination == Destination::List) model_->Reset({}, {});
    // A previous worker posts Done as its last step and has therefore finished its work, so this
    // join waits only for its return.
    if (worker_.joinable()) worker_.join();
    // The shared Job is captured by the worker and by the posted Done call, so it lives until both
    // have finished with it.
    worker_ = std::jthread([this, job] {
        const unsigned rows = job->request.rows;
        QProgressBar* progress = progress_;
        auto last = std::chrono::steady_clock::now();
        // ListSink reports progress with its own batches, so this callback posts progress only for
        // the other destinations, at most every 100 ms. Its return value tells the writer whether
        // to stop.
        const tables::TableProgress ask = [&](unsigned done) {
            if (job->destination != Destination::List &&
                std::chrono::steady_clock::now() - last > std::chrono::milliseconds(100)) {
                last = std::chrono::steady_clock::now();
                QMetaObject::invokeMethod(
                    this, [progress, done, rows] { progress->setValue(int(1000.0 * done / rows)); },
                    Qt::QueuedConnection);
            }
            return stop_.load();
        };
        tables::TableResult result;
        int errorNumber = 0;
        switch (job->destination) {
            case Destination::List: {
                ListSink sink(this, model_, progress, rows);
                result = tables::WriteEphemerisTable(*job->object, job->request, job->settings,
                                                     sink, ask);
                break;
            }
            // Both text destinations collect the same text; Done, on the window thread, puts it on
            // the clipboard or prints it.
            case Destination::Clipboard:
            case Destination::Printer: {
                TextSink sink(*job);
                result = tables::WriteEphemerisTable(*job->object, job->request, job->settings,
                                                     sink, ask);
                break;
            }
            case Destination::File: {
                // The file's own writer, so that a failed table leaves no file.
                const tables::TableFileResult written = tables::WriteTableFile(
                    job->request, job->settings, job->file, tables::TableFileFormatOf(job->file),
                    ask, job->object.get());
                result = written.table;
                errorNumber = written.errorNumber;
                break;
            }
        }
        // Done runs later on the window thread in posting order, after any list batches queued
        // before it.
        QMetaObject::invokeMethod(
            this, [this, job, result, errorNumber] { Done(job, result, errorNumber); },
            Qt::QueuedConnection);
    });
    return true;
}

// Complete and Stopped both count as written, so a stopped table still reaches the clipboard or
// printer with the rows done so far. List and File need nothing more here, since their rows are
// already delivered.
void TableWindow::Done(std::shared_ptr<Job> job, tables::TableResult result, int errorNumber) {
    SetRunning(false);
    const bool written = result.status == tables::TableStatus::Complete ||
                         result.status == tables::TableStatus::Stopped;
    if (written) {
        switch (job->destination) {
            case Destination::List:
                break;
            case Destination::Clipboard: {
                // The clipboard gets three forms of the same table: plain text, tab-separated
                // values for spreadsheets, and an HTML table.
                auto* mime = new QMimeData;
                mime->setText(QString::fromStdString(Joined(job->lines)));
                mime->setData(QStringLiteral("text/tab-separated-values"),
                              QByteArray::fromStdString(Joined(job->separated)));
                mime->setHtml(HtmlTable(*job));
                QApplication::clipboard()->setMimeData(mime);
                break;
            }
            case Destination::File:
                break;
            case Destination::Printer:
                if (job->printer) PrintLines(*job->printer, job->lines);
                break;
        }
    }
    const QString rows = RowsText(result.rowsWritten);
    switch (result.status) {
        case tables::TableStatus::Complete:
            status_->setText(
                job->destination == Destination::File
                    ? tr("%1 written to %2").arg(rows, QString::fromStdString(job->file.string()))
                    : rows);
            break;
        case tables::TableStatus::Stopped:
            status_->setText(tr("Stopped after %1").arg(rows));
            break;
        case tables::TableStatus::NothingToDo:
            status_->setText(tr("None of the chosen columns applies to this object."));
            break;
        case tables::TableStatus::NoObject:
            status_->setText(tr("The object cannot be placed for this observer."));
            break;
        case tables::TableStatus::OutOfCalendar:
            status_->setText(tr("A row's instant lies outside the calendar."));
            break;
        case tables::TableStatus::OpenFailed:
        case tables::TableStatus::WriteFailed:
            // For file failures the message shows the path and the system's text for errorNumber,
            // and the error is also passed to the shell's reporter.
            status_->setText(tr("Could not write %1: %2")
                                 .arg(QString::fromStdString(job->file.string()),
                                      QString::fromLocal8Bit(std::strerror(errorNumber))));
            shell::ReportDosError(errorNumber);
            break;
    }
    // Emitted for every outcome, after the status text has been set.
    emit Finished(result.status);
}

}  // namespace vantor::gui
