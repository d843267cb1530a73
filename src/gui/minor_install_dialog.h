// The window of a long minor-body job: installing the asteroid catalogue or
// importing the comet elements. The job runs on a worker thread; the window
// shows what it is doing (bytes, rate, time left) and a Cancel button, and
// stays responsive. An installation replaces the orbit database in memory
// only when the new files are complete and read back.
#pragma once

#include <QDialog>
#include <functional>
#include <stop_token>
#include <thread>
#include <vector>

#include "minor/install.h"
#include "minor/orbit_record.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace vantor::gui {

class MinorInstallDialog final : public QDialog {
    Q_OBJECT
  public:
    enum class Job { InstallAsteroids, ImportComets };

    MinorInstallDialog(Job job, minor::CatalogueSource source, QWidget* parent = nullptr);
    // Stops the job and waits for the worker.
    ~MinorInstallDialog() override;

    void Start();
    void Cancel();
    bool Finished() const { return finished_; }
    bool Succeeded() const { return succeeded_; }
    QString Summary() const;
    // The highest progress shown so far, in thousandths.
    int ProgressShown() const { return progressShown_; }
    // The comets an import brought (empty otherwise).
    const std::vector<minor::OrbitDataDisk>& Comets() const { return comets_; }

  signals:
    // The job ended; for an installation the orbit database has been
    // replaced when `ok`.
    void Completed(bool ok);

  private:
    void ShowProgress(const minor::InstallProgress& p);
    void Finish(bool ok, const QString& summary);

    Job job_;
    minor::CatalogueSource source_;
    QLabel* phase_;
    QLabel* detail_;
    QProgressBar* bar_;
    QPushButton* cancel_;
    QPushButton* close_;
    std::vector<minor::OrbitDataDisk> comets_;
    bool finished_ = false;
    bool succeeded_ = false;
    int progressShown_ = 0;
    QString summary_;
    std::jthread worker_;
};

// Asks where from (the download address of the settings or a file) and
// opens the installation window; `databaseChanged` runs when the new
// catalogue is in place.
void StartAsteroidInstallation(QWidget* parent, std::function<void()> databaseChanged);

}  // namespace vantor::gui
