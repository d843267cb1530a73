// A country's fact page in the places window: its flag, names, capital,
// region, area and population, languages, currencies, calling codes and
// domains, its neighbours (each a link to its own page), its named time
// zones with their standard and daylight-saving offsets and the next change
// of the clocks, how many of the user's places and of the gazetteer's towns
// lie in it, and which declinations rise somewhere in it.
#pragma once

#include <QTextBrowser>

#include "catalog/gazetteer.h"

namespace vantor::gui {

class CountryPage final : public QTextBrowser {
    Q_OBJECT
  public:
    explicit CountryPage(QWidget* parent = nullptr);

    void ShowCountry(int country);
    int Country() const { return country_; }

  signals:
    // A neighbour's link was followed.
    void CountryChosen(int country);
    // The capital's link was followed: the gazetteer's town.
    void CapitalChosen(const catalog::GazetteerEntry& town);

  private:
    void LinkFollowed(const QUrl& link);

    int country_ = 0;
    std::optional<catalog::GazetteerEntry> capital_;
};

}  // namespace vantor::gui
