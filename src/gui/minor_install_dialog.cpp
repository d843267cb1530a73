/*
 * Runs one minor-body job, either installing the asteroid catalogue or importing comet elements,
 * on a std::jthread, and reports it in this dialog. Start launches the worker. The worker never
 * touches widgets: it hands lambdas to QMetaObject::invokeMethod with a queued connection, so
 * ShowProgress and Finish run in the dialog's own thread. Cancel only requests a stop through the
 * jthread's stop token, which the job functions receive; the dialog then waits for the worker's
 * final Finish. Finish joins the worker, records the outcome and emits Completed.
 * StartAsteroidInstallation asks for the source, creates a self-deleting dialog and starts it.
 */
#include "gui/minor_install_dialog.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "minor/state.h"
#include "shell/progdir.h"

namespace vantor::gui {

MinorInstallDialog::MinorInstallDialog(Job job, minor::CatalogueSource source, QWidget* parent)
    : QDialog(parent), job_(job), source_(std::move(source)) {
    setWindowTitle(job == Job::InstallAsteroids ? tr("Install asteroid catalogue")
                                                : tr("Import comet elements"));
    auto* layout = new QVBoxLayout(this);
    // When the source has a file, its path is shown; otherwise the URL is shown.
    const QString from = source_.file ? QString::fromStdString(source_.file->string())
                                      : QString::fromStdString(source_.url);
    auto* origin = new QLabel(tr("From %1").arg(from), this);
    origin->setWordWrap(true);
    phase_ = new QLabel(tr("Starting…"), this);
    detail_ = new QLabel(this);
    detail_->setObjectName(QStringLiteral("progressText"));
    bar_ = new QProgressBar(this);
    // The bar counts thousandths, the same unit ProgressShown reports.
    bar_->setRange(0, 1000);
    bar_->setValue(0);
    auto* buttons = new QDialogButtonBox(this);
    cancel_ = buttons->addButton(QDialogButtonBox::Cancel);
    close_ = buttons->addButton(QDialogButtonBox::Close);
    // Close stays disabled until Finish enables it, so while the job runs the buttons offer only
    // Cancel.
    close_->setEnabled(false);
    layout->addWidget(origin);
    layout->addWidget(phase_);
    layout->addWidget(bar_);
    layout->addWidget(detail_);
    layout->addWidget(buttons);
    connect(cancel_, &QPushButton::clicked, this, &MinorInstallDialog::Cancel);
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);
    setMinimumWidth(460);
}

// The worker is still joinable only if Finish has not joined it, for example when the dialog is
// destroyed mid-job. The stop is requested first so that join does not wait for the whole
// download.
MinorInstallDialog::~MinorInstallDialog() {
    if (worker_.joinable()) {
        worker_.request_stop();
        worker_.join();
    }
}

void MinorInstallDialog::Start() {
    // Wraps a function into a queued call on this dialog, so the code it carries runs in the
    // dialog's thread and not on the worker.
    const auto post = [this](auto&& function) {
        QMetaObject::invokeMethod(this, std::forward<decltype(function)>(function),
                                  Qt::QueuedConnection);
    };
    worker_ = std::jthread([this, post](std::stop_token stop) {
        // The progress value is captured by copy, because the queued call runs after the job's
        // reporting call has returned.
        const auto report = [this, post](const minor::InstallProgress& p) {
            post([this, p] { ShowProgress(p); });
        };
        if (job_ == Job::InstallAsteroids) {
            const minor::InstallReport r = minor::InstallAsteroidCatalogue(
                source_, minor::OrbitDirectory(), shell::ProgramDirectory(), report, stop,
                minor::gDownloads.timeoutSeconds);
            // The message tells a cancellation apart from a failure; in both cases the worker
            // stops here without reading any files.
            if (!r.completed) {
                const QString why = r.cancelled ? tr("Cancelled; the previous catalogue is kept.")
                                                : tr("Failed: %1\nThe previous catalogue is kept.")
                                                      .arg(QString::fromStdString(r.error));
                post([this, why] { Finish(false, why); });
                return;
            }
            // Read the new files here, so that the window only swaps lists.
            minor::DatabaseLoad load = minor::LoadOrbitDatabase(minor::OrbitDirectory());
            const QString summary = tr("Installed %1 asteroids in %2 files; %3 lines skipped.")
                                        .arg(r.installed)
                                        .arg(r.files)
                                        .arg(r.skipped);
            // The loaded database travels in a shared_ptr, so the queued lambda carries a pointer
            // rather than a copy of the whole database; the dialog's thread then moves it into
            // place.
            auto database = std::make_shared<minor::OrbitDatabase>(std::move(load.database));
            const bool loaded = load.error.empty();
            const QString error = QString::fromStdString(load.error);
            post([this, database, loaded, summary, error] {
                // The global orbit database is replaced only when the new files loaded without
                // error; otherwise Finish reports the load error instead of the install summary.
                if (loaded) minor::ReplaceOrbitDatabase(std::move(*database));
                Finish(loaded, loaded ? summary : error);
            });
            return;
        }
        minor::CometImport r =
            minor::FetchCometElements(source_, shell::ProgramDirectory(), report, stop, 600);
        // The records are handed over the same way; comets_ receives them even when the import
        // failed, with ok false.
        auto comets = std::make_shared<std::vector<minor::OrbitDataDisk>>(std::move(r.records));
        const bool ok = r.Ok();
        const QString summary =
            ok ? tr("Imported %1 comets; %2 lines skipped.").arg(comets->size()).arg(r.skipped)
               : tr("Failed: %1").arg(QString::fromStdString(r.error));
        post([this, comets, ok, summary] {
            comets_ = std::move(*comets);
            Finish(ok, summary);
        });
    });
}

// After the job has ended, Cancel only closes the dialog with reject. Before that, it asks the
// worker to stop and leaves the dialog open until the worker posts Finish.
void MinorInstallDialog::Cancel() {
    if (finished_) {
        reject();
        return;
    }
    worker_.request_stop();
    cancel_->setEnabled(false);
    phase_->setText(tr("Cancelling…"));
}

QString MinorInstallDialog::Summary() const {
    return summary_;
}

// Ignored once finished, so the final text and bar stay on screen.
void MinorInstallDialog::ShowProgress(const minor::InstallProgress& p) {
    if (finished_) return;
    phase_->setText(p.phase == minor::InstallPhase::Download ? tr("Downloading")
                                                             : tr("Converting"));
    detail_->setText(QString::fromStdString(shell::FormatTransferProgress(p.transfer)));
    if (p.transfer.total > 0) {
        // An earlier report with no known total may have left the bar in busy mode (range 0–0);
        // this restores the thousandths range.
        if (bar_->maximum() == 0) bar_->setRange(0, 1000);
        // Bytes are clamped to the total, so the value never passes 1000. For example, 25 MB of
        // 100 MB gives 250.
        const int value =
            static_cast<int>(1000.0 * double(std::min(p.transfer.bytes, p.transfer.total)) /
                             double(p.transfer.total));
        bar_->setValue(value);
        progressShown_ = std::max(progressShown_, value);
    } else {
        bar_->setRange(0, 0);  // busy: the size is not known
    }
}

// Each job path posts Finish as its last act and then returns, so the join here waits only for the
// worker's thread to end. The bar is set full only on success; after a failure it stays where it
// was.
void MinorInstallDialog::Finish(bool ok, const QString& summary) {
    if (worker_.joinable()) worker_.join();
    finished_ = true;
    succeeded_ = ok;
    summary_ = summary;
    phase_->setText(ok ? tr("Done") : tr("Not done"));
    detail_->setText(summary);
    if (ok) {
        bar_->setRange(0, 1000);
        bar_->setValue(1000);
    }
    cancel_->setEnabled(false);
    close_->setEnabled(true);
    emit Completed(ok);
}

void StartAsteroidInstallation(QWidget* parent, std::function<void()> databaseChanged) {
    QMessageBox ask(QMessageBox::Question, QObject::tr("Install asteroid catalogue"),
                    QObject::tr("Download the asteroid catalogue (about 100 MB) from\n%1\n"
                                "or install it from a file you have?")
                        .arg(QString::fromStdString(minor::gDownloads.asteroidCatalogueUrl)),
                    QMessageBox::Cancel, parent);
    QPushButton* download = ask.addButton(QObject::tr("Download"), QMessageBox::AcceptRole);
    QPushButton* file = ask.addButton(QObject::tr("From file…"), QMessageBox::ActionRole);
    // Runs the question modally; the source is chosen from the button that closed it.
    ask.exec();
    minor::CatalogueSource source;
    if (ask.clickedButton() == download) {
        source.url = minor::gDownloads.asteroidCatalogueUrl;
    } else if (ask.clickedButton() == file) {
        const QString path = QFileDialog::getOpenFileName(
            parent, QObject::tr("Asteroid catalogue"), QString(),
            QObject::tr(
                "Asteroid orbit files (astorb.dat astorb.dat.gz *.gz *.dat);;All files (*)"));
        // An empty path means the file dialog was cancelled.
        if (path.isEmpty()) return;
        source.file = path.toStdString();
    } else {
        return;
    }
    auto* dialog =
        new MinorInstallDialog(MinorInstallDialog::Job::InstallAsteroids, source, parent);
    // The dialog deletes itself when closed; its destructor then stops and joins a worker that is
    // still running.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The callback runs only on success, and only when one was given; the connection uses the
    // dialog as its context, so it ends with the dialog.
    QObject::connect(dialog, &MinorInstallDialog::Completed, dialog, [databaseChanged](bool ok) {
        if (ok && databaseChanged) databaseChanged();
    });
    dialog->show();
    dialog->Start();
}

}  // namespace vantor::gui
