// Completion of place names as the user types, over the user's places and
// the gazetteer ("Tromsø", "tromso" and "Sao Paulo" all find their towns).
// Attached to a line edit; says which place the user picked.
#pragma once

#include <QCompleter>
#include <QLineEdit>
#include <QStandardItemModel>
#include <vector>

#include "catalog/place_search.h"

namespace vantor::gui {

class PlaceCompleter final : public QObject {
    Q_OBJECT
  public:
    explicit PlaceCompleter(QLineEdit* edit);

    // The matches for the text as it stands (the completion list's rows).
    const std::vector<catalog::PlaceMatch>& Matches() const { return matches_; }
    // Fills the list for a text and shows it; for typing and for tests.
    void Complete(const QString& text);
    // Picks the best match of the text, as Return in the field does.
    bool ChooseBest();

  signals:
    void Chosen(const catalog::PlaceMatch& place);

  private:
    void Activated(const QModelIndex& index);

    QLineEdit* edit_;
    QCompleter* completer_;
    QStandardItemModel* model_;
    std::vector<catalog::PlaceMatch> matches_;
    QString completed_;  // the text the matches are for
};

}  // namespace vantor::gui
