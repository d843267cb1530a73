#include "gui/place_completer.h"

#include <QAbstractItemView>
#include <QIcon>
#include <algorithm>

#include "gui/flags.h"
#include "gui/places_state.h"

namespace vantor::gui {
namespace {

constexpr std::size_t kShown = 12;
// The row's match, by index into Matches().
constexpr int kMatchRole = Qt::UserRole + 1;

}  // namespace

PlaceCompleter::PlaceCompleter(QLineEdit* edit) : QObject(edit), edit_(edit) {
    model_ = new QStandardItemModel(this);
    completer_ = new QCompleter(model_, this);
    // The search has already chosen the rows: show them all as they are.
    completer_->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    completer_->setCaseSensitivity(Qt::CaseInsensitive);
    completer_->setMaxVisibleItems(static_cast<int>(kShown));
    completer_->setWidget(edit_);
    connect(edit_, &QLineEdit::textEdited, this, &PlaceCompleter::Complete);
    connect(completer_, qOverload<const QModelIndex&>(&QCompleter::activated), this,
            &PlaceCompleter::Activated);
}

void PlaceCompleter::Complete(const QString& text) {
    // The field holds the text the list is for (as typing leaves it).
    if (edit_->text() != text) edit_->setText(text);
    completed_ = text;
    matches_ = FindPlaces(text.toStdString(), kShown);
    model_->clear();
    for (std::size_t i = 0; i < matches_.size(); ++i) {
        const auto& m = matches_[i];
        QString label = QString::fromStdString(m.Description());
        if (m.source == catalog::PlaceSource::kUser) label += tr("  — your place");
        auto* item = new QStandardItem(FlagIcon(m.country), label);
        item->setData(static_cast<int>(i), kMatchRole);
        item->setToolTip(QString::fromStdString(m.timeZone));
        model_->appendRow(item);
    }
    if (matches_.empty()) {
        completer_->popup()->hide();
    } else {
        // Wide enough for "town (region, country)" beside a narrow field,
        // and moved left where it would leave the screen.
        completer_->complete(QRect(0, 0, std::max(edit_->width(), 420), edit_->height()));
    }
}

bool PlaceCompleter::ChooseBest() {
    // The matches of the text as it stands, also when it was set without typing.
    if (matches_.empty() || completed_ != edit_->text()) Complete(edit_->text());
    if (matches_.empty()) return false;
    const catalog::PlaceMatch best = matches_.front();
    completer_->popup()->hide();
    emit Chosen(best);
    return true;
}

void PlaceCompleter::Activated(const QModelIndex& index) {
    const int row = index.data(kMatchRole).toInt();
    if (row < 0 || static_cast<std::size_t>(row) >= matches_.size()) return;
    const catalog::PlaceMatch chosen = matches_[static_cast<std::size_t>(row)];
    emit Chosen(chosen);
}

}  // namespace vantor::gui
