// The places window: the user's observing places under their countries,
// each country with its flag; adding, editing, deleting and moving places; a
// search over the user's places and the gazetteer with completion as the
// user types; "Use", which makes a place the observer's site and zone; and
// each country's fact page. Every change is saved at once; a place is
// deleted only after the user confirms it.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QWidget>
#include <functional>
#include <optional>

#include "catalog/place_search.h"

namespace vantor::gui {

class CountryPage;
class PlaceCompleter;

class PlacesWindow final : public QWidget {
    Q_OBJECT
  public:
    explicit PlacesWindow(QWidget* parent = nullptr);

    // Rebuilds the tree from the user's lists.
    void Rebuild();
    QTreeWidget* Tree() const { return tree_; }
    QLineEdit* SearchField() const { return search_; }
    PlaceCompleter* Completer() const { return completer_; }
    // Shows a place of the search: the user's in the tree, a gazetteer town
    // in the editor, ready to use or to add.
    void ShowMatch(const catalog::PlaceMatch& match);
    // Selects a user's place in the tree.
    void SelectPlace(int country, int index);
    // The place the editor shows, as it would be stored.
    catalog::Place EditedPlace() const;
    int EditedCountry() const;
    // The fact page of the country in the editor, and the tabs that hold it
    // beside the editor.
    CountryPage* Page() const { return page_; }
    QTabWidget* Tabs() const { return tabs_; }

    // Asks the user before a place is deleted (a question, true to go on);
    // a dialog unless replaced (tests).
    using Confirmation = std::function<bool(QWidget* parent, const QString& question)>;
    void SetConfirmation(Confirmation confirm) { confirm_ = std::move(confirm); }

  public slots:
    void AddPlace();
    void ApplyEdit();
    void DeletePlace();
    void MoveUp();
    void MoveDown();
    void UseShownPlace();

  signals:
    // The observer's place changed: redraw.
    void PlaceUsed();

  private:
    void SelectionChanged();
    void ShowInEditor(const catalog::Place& place, int country, const std::string& timeZone);
    void Move(int direction);
    void UpdateButtons();
    bool Save();
    // The selected user's place: country and index; none for a country row.
    std::optional<std::pair<int, int>> SelectedPlace() const;

    QLineEdit* search_;
    PlaceCompleter* completer_;
    QCheckBox* onlyUsed_;
    QTreeWidget* tree_;
    QLineEdit* name_;
    QComboBox* country_;
    QDoubleSpinBox* latitude_;
    QDoubleSpinBox* longitude_;
    QSpinBox* height_;
    QDoubleSpinBox* zone_;
    QLabel* timeZone_;
    QLabel* origin_;
    QPushButton* use_;
    QPushButton* add_;
    QPushButton* apply_;
    QPushButton* delete_;
    QPushButton* up_;
    QPushButton* down_;
    QTabWidget* tabs_;
    CountryPage* page_;
    Confirmation confirm_;
    std::string shownTimeZone_;  // the named zone of the place in the editor
};

}  // namespace vantor::gui
