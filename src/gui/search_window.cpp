/*
 * Runs the object search as the user types and acts on a chosen hit. Refresh asks the search
 * module for at most kShownResults hits, keeps them in hits_ and lists them in the same order, so
 * a list row indexes hits_ directly. Choose centres the chart through CentreChartOnObject, reports
 * the outcome in the status label, marks the object on the chart and opens its information. The
 * search providers are registered when the window is built, before any search can run.
 */
#include "gui/search_window.h"

#include <QKeyEvent>
#include <QVBoxLayout>
#include <cmath>

#include "astro/angles.h"
#include "astro/frames.h"
#include "chart/context.h"
#include "chart/navigation.h"
#include "chart/star_frame.h"
#include "gui/chart_widget.h"
#include "gui/desktop_state.h"
#include "gui/main_window.h"
#include "minor/minor_search.h"
#include "solar/instant_context.h"
#include "solar/state.h"

namespace vantor::gui {
namespace {

constexpr size_t kShownResults = 50;

QString ResultText(const search::SearchHit& hit) {
    QString text = QString::fromStdString(hit.name);
    QStringList more;
    // At most three designations are shown, in the hit's own order; a hit with five designations
    // shows only its first three.
    for (size_t k = 0; k < hit.designations.size() && k < 3; ++k)
        more << QString::fromStdString(hit.designations[k]);
    if (!more.isEmpty()) text += QStringLiteral("  (") + more.join(QStringLiteral(", ")) + ')';
    // The magnitude is written with one decimal place, and only when the hit has one.
    if (hit.magnitude) text += QStringLiteral("  %1 mag").arg(*hit.magnitude, 0, 'f', 1);
    return text;
}

}  // namespace

CentreResult CentreChartOnObject(const solar::ObjectRef& object) {
    CentreResult result;
    astro::InstantContext context;
    solar::BodyState sun;
    // The instant context and the body's place both come from the main time and observer; a
    // failure in either one returns with placed still false.
    if (!solar::BuildInstantContext(context, gMainTime, gMainObserver, &sun)) return result;
    solar::BodyState body;
    if (!search::LocateObject(object, context, body)) return result;
    // Catalogue objects seen from elsewhere than the Earth stand at their
    // J2000 places in the observer's J2000 ecliptic frame.
    if (body.geocentric.r == 0) {
        const astro::EclipticAngles e = astro::EquatorialToEcliptic(
            body.declination, body.rightAscension,
            solar::IsOnEarth(solar::gObserverBody) ? context.trueObliquity
                                                   : chart::J2000Obliquity());
        body.geocentric = {1e7, e.latitude, e.longitude};
        // The heliocentric place is copied from the geocentric one when it is also zero, so
        // neither place is left at the origin.
        if (body.heliocentric.r == 0) body.heliocentric = body.geocentric;
    }
    chart::CentreChartOn(body);
    result.placed = true;
    // Altitude is only filled in for an observer on the Earth; elsewhere belowHorizon stays false
    // and altitude stays 0.
    if (solar::IsOnEarth(solar::gObserverBody)) {
        result.altitude = body.altitude;
        result.belowHorizon = body.altitude < 0;
    }
    return result;
}

SearchWindow::SearchWindow(MainWindow* main) : QWidget(main, Qt::Window), main_(main) {
    setObjectName(QStringLiteral("searchWindow"));
    setWindowTitle(tr("Find object"));
    search::RegisterStandardProviders();
    minor::RegisterMinorBodySearch();
    box_ = new QLineEdit(this);
    box_->setObjectName(QStringLiteral("searchBox"));
    box_->setPlaceholderText(tr("Name, designation or number: Sirius, M 31, HD 48915, Mars"));
    box_->setClearButtonEnabled(true);
    results_ = new QListWidget(this);
    results_->setObjectName(QStringLiteral("searchResults"));
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("searchStatus"));
    status_->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box_);
    layout->addWidget(results_, 1);
    layout->addWidget(status_);
    resize(420, 360);

    connect(box_, &QLineEdit::textChanged, this, [this] { Refresh(); });
    // Enter chooses the highlighted row, or the first when none is current; with no hits, Choose
    // returns at once.
    connect(box_, &QLineEdit::returnPressed, this,
            [this] { Choose(results_->currentRow() >= 0 ? results_->currentRow() : 0); });
    connect(results_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { Choose(results_->row(item)); });
}

void SearchWindow::Refresh() {
    hits_ = search::SearchObjects(box_->text().toStdString(), kShownResults);
    results_->clear();
    for (const search::SearchHit& hit : hits_) results_->addItem(ResultText(hit));
    if (!hits_.empty()) results_->setCurrentRow(0);
    // The "nothing matches" text appears only for non-blank text with no hits; an empty or blank
    // box clears the status.
    status_->setText(box_->text().trimmed().isEmpty() || !hits_.empty()
                         ? QString()
                         : tr("Nothing matches \"%1\".").arg(box_->text()));
}

void SearchWindow::Choose(int row) {
    // The guard turns away -1, which row() gives for an item not in the list, and any row beyond
    // the current hits.
    if (row < 0 || static_cast<size_t>(row) >= hits_.size()) return;
    const search::SearchHit& hit = hits_[static_cast<size_t>(row)];
    const CentreResult centred = CentreChartOnObject(hit.object);
    const QString name = QString::fromStdString(hit.name);
    if (!centred.placed) {
        status_->setText(tr("%1 cannot be placed at this instant.").arg(name));
        return;
    }
    status_->setText(
        centred.belowHorizon
            ? tr("%1 is below the horizon (altitude %2).")
                  .arg(name, QString::fromStdString(astro::FormatDegrees(centred.altitude)))
            : tr("%1 is in the middle of the chart.").arg(name));
    // The chart marks stars by their place in its cache, StarNumber - 1.
    solar::ObjectRef mark = hit.object;
    // Only the mark is shifted; the information window below still gets the hit's own unshifted
    // reference.
    if (mark.kind == solar::ObjectKind::Star) --mark.index;
    main_->Chart()->MarkObject(mark);
    main_->StateChanged();
    main_->ShowObjectInformation(hit.object);
}

}  // namespace vantor::gui
