/*
 * Edits the user's place lists in a window: a tree of countries and their places on the left, and
 * on the right one tab with an editor for a place and another with a country's page. Each tree row
 * carries its country and its index in that country's list. SelectionChanged loads a place into
 * the editor, while adding, saving changes, deleting and moving each change UserPlaces(), save at
 * once, rebuild the tree and select the place again by country and index. Gazetteer towns from the
 * search or a capital only fill the editor, keeping their named zone in shownTimeZone_, until they
 * are added or used.
 */
#include "gui/places_window.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QVBoxLayout>
#include <cmath>

#include "astro/angles.h"
#include "catalog/countries.h"
#include "catalog/text_fold.h"
#include "gui/country_page.h"
#include "gui/flags.h"
#include "gui/place_completer.h"
#include "gui/places_state.h"

namespace vantor::gui {
namespace {

// The tree stores the country number and the list index on column 0 of every row under these
// roles.
constexpr int kCountryRole = Qt::UserRole + 1;
constexpr int kIndexRole = Qt::UserRole + 2;  // -1 on a country's row

QDoubleSpinBox* MakeSpin(double low, double high, int decimals, double step, const QString& suffix,
                         QWidget* parent) {
    auto* spin = new QDoubleSpinBox(parent);
    spin->setRange(low, high);
    spin->setDecimals(decimals);
    spin->setSingleStep(step);
    spin->setSuffix(suffix);
    return spin;
}

// Rounds to whole minutes before splitting, so 5.75 gives UTC+05:45 and -3.5 gives UTC−03:30, and
// 0.9999 h shows as 01:00, not 00:60.
QString ZoneText(double hours) {
    const int minutes = static_cast<int>(std::lround(std::fabs(hours) * 60.0));
    return QStringLiteral("UTC%1%2:%3")
        .arg(hours < 0 ? QStringLiteral("−") : QStringLiteral("+"))
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QString Position(const catalog::Place& p) {
    const double lat = p.latitude * astro::kRadiansToDegrees;
    // Longitude is brought into −180..180: e.g. 350° shows as 10.00° W.
    const double lon = std::remainder(p.longitude * astro::kRadiansToDegrees, 360.0);
    return QStringLiteral("%1° %2  %3° %4  %5 m  %6")
        .arg(std::fabs(lat), 0, 'f', 2)
        .arg(lat < 0 ? QLatin1Char('S') : QLatin1Char('N'))
        .arg(std::fabs(lon), 0, 'f', 2)
        .arg(lon < 0 ? QLatin1Char('W') : QLatin1Char('E'))
        .arg(p.height)
        .arg(ZoneText(p.zone));
}

// Cancel is the default button and closing the box counts as cancel: only a click on Delete
// returns true.
bool AskInADialog(QWidget* parent, const QString& question) {
    QMessageBox ask(QMessageBox::Question, QObject::tr("Delete place"), question,
                    QMessageBox::Cancel, parent);
    QPushButton* remove = ask.addButton(QObject::tr("&Delete"), QMessageBox::DestructiveRole);
    ask.setDefaultButton(QMessageBox::Cancel);
    ask.exec();
    return ask.clickedButton() == remove;
}

}  // namespace

PlacesWindow::PlacesWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("placesWindow"));
    setWindowTitle(tr("Places"));
    resize(900, 600);

    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("placeSearch"));
    search_->setPlaceholderText(
        tr("Find a place: your places and %1 towns of the world")
            .arg(catalog::ProgramGazetteer()
                     ? static_cast<qlonglong>(catalog::ProgramGazetteer()->Size())
                     : 0));
    search_->setClearButtonEnabled(true);
    completer_ = new PlaceCompleter(search_);
    onlyUsed_ = new QCheckBox(tr("Only countries with places"), this);
    onlyUsed_->setChecked(true);

    tree_ = new QTreeWidget(this);
    tree_->setObjectName(QStringLiteral("placesTree"));
    tree_->setColumnCount(2);
    tree_->setHeaderLabels({tr("Country and place"), tr("Position")});
    tree_->setIconSize(QSize(24, 18));
    tree_->setUniformRowHeights(true);
    tree_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    tree_->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);

    name_ = new QLineEdit(this);
    name_->setMaxLength(static_cast<int>(catalog::kMaxPlaceNameBytes));
    country_ = new QComboBox(this);
    country_->setIconSize(QSize(24, 18));
    // Only countries that have a list are offered, each with its number as item data, which
    // EditedCountry reads back.
    for (int c = 1; c <= catalog::kCountryCount; ++c) {
        if (!catalog::CountryHasList(c)) continue;
        country_->addItem(FlagIcon(c), QString::fromStdString(catalog::CountryName(c)), c);
    }
    latitude_ = MakeSpin(-90.0, 90.0, 6, 0.1, QStringLiteral("°"), this);
    latitude_->setToolTip(tr("Geodetic latitude, north positive"));
    longitude_ = MakeSpin(-180.0, 180.0, 6, 0.1, QStringLiteral("°"), this);
    longitude_->setToolTip(tr("Longitude, east positive"));
    height_ = new QSpinBox(this);
    height_->setRange(-1000, 100000);
    height_->setSuffix(tr(" m"));
    // Quarter hours: Nepal keeps +5:45, the Chatham Islands +12:45.
    zone_ = MakeSpin(-14.0, 14.0, 2, 0.25, tr(" h"), this);
    zone_->setToolTip(tr("Time zone in hours east of Greenwich, in quarter hours"));
    timeZone_ = new QLabel(this);
    timeZone_->setWordWrap(true);
    origin_ = new QLabel(this);
    origin_->setWordWrap(true);

    use_ = new QPushButton(tr("&Use this place"), this);
    use_->setObjectName(QStringLiteral("usePlace"));
    use_->setDefault(true);
    add_ = new QPushButton(tr("&Add to my places"), this);
    add_->setObjectName(QStringLiteral("addPlace"));
    apply_ = new QPushButton(tr("&Save changes"), this);
    apply_->setObjectName(QStringLiteral("applyPlace"));
    delete_ = new QPushButton(tr("&Delete"), this);
    delete_->setObjectName(QStringLiteral("deletePlace"));
    up_ = new QPushButton(tr("Move u&p"), this);
    down_ = new QPushButton(tr("Move do&wn"), this);

    // The tab says what the editor is.
    auto* editor = new QWidget(this);
    auto* form = new QFormLayout(editor);
    form->addRow(origin_);
    form->addRow(tr("Name"), name_);
    form->addRow(tr("Country"), country_);
    form->addRow(tr("Latitude"), latitude_);
    form->addRow(tr("Longitude"), longitude_);
    form->addRow(tr("Height"), height_);
    form->addRow(tr("Zone"), zone_);
    form->addRow(timeZone_);
    form->addRow(use_);
    auto* edits = new QHBoxLayout;
    edits->addWidget(add_);
    edits->addWidget(apply_);
    form->addRow(edits);
    auto* order = new QHBoxLayout;
    order->addWidget(up_);
    order->addWidget(down_);
    order->addWidget(delete_);
    form->addRow(order);

    page_ = new CountryPage(this);
    tabs_ = new QTabWidget(this);
    tabs_->addTab(editor, tr("Place"));
    tabs_->addTab(page_, tr("Country"));
    // confirm_ is a member so that the question can be answered without a dialog; DeletePlace
    // skips asking when it is null.
    confirm_ = AskInADialog;

    auto* left = new QVBoxLayout;
    left->addWidget(search_);
    left->addWidget(onlyUsed_);
    left->addWidget(tree_, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 3);
    layout->addWidget(tabs_, 2);

    // The page shows the country of the place in the editor.
    connect(country_, &QComboBox::currentIndexChanged, this, [this] {
        if (EditedCountry() != page_->Country()) page_->ShowCountry(EditedCountry());
    });
    connect(page_, &CountryPage::CountryChosen, this,
            [this](int country) { country_->setCurrentIndex(country_->findData(country)); });
    // A capital becomes a gazetteer match so that it goes through ShowMatch like a search result;
    // then the editor comes to the front.
    connect(page_, &CountryPage::CapitalChosen, this, [this](const catalog::GazetteerEntry& town) {
        catalog::PlaceMatch match;
        match.source = catalog::PlaceSource::kGazetteer;
        match.name = town.name;
        match.region = town.region;
        match.country = town.country;
        match.countryName = catalog::CountryName(town.country);
        match.latitudeDeg = town.latitudeDeg;
        match.longitudeDeg = town.longitudeDeg;
        match.height = town.height;
        match.timeZone = town.timeZone;
        ShowMatch(match);
        tabs_->setCurrentWidget(tabs_->widget(0));
    });

    connect(completer_, &PlaceCompleter::Chosen, this, &PlacesWindow::ShowMatch);
    connect(search_, &QLineEdit::returnPressed, completer_, &PlaceCompleter::ChooseBest);
    connect(onlyUsed_, &QCheckBox::toggled, this, &PlacesWindow::Rebuild);
    connect(tree_, &QTreeWidget::itemSelectionChanged, this, &PlacesWindow::SelectionChanged);
    // Country rows carry index -1 and are not used by a double click.
    connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (item->data(0, kIndexRole).toInt() >= 0) UseShownPlace();
    });
    connect(use_, &QPushButton::clicked, this, &PlacesWindow::UseShownPlace);
    connect(add_, &QPushButton::clicked, this, &PlacesWindow::AddPlace);
    connect(apply_, &QPushButton::clicked, this, &PlacesWindow::ApplyEdit);
    connect(delete_, &QPushButton::clicked, this, &PlacesWindow::DeletePlace);
    connect(up_, &QPushButton::clicked, this, &PlacesWindow::MoveUp);
    connect(down_, &QPushButton::clicked, this, &PlacesWindow::MoveDown);
    // Only a change made while the field has focus counts, so the setValue in ShowInEditor does
    // not drop the named zone it has just set.
    connect(zone_, &QDoubleSpinBox::valueChanged, this, [this] {
        // A zone set by hand is a fixed zone.
        if (!shownTimeZone_.empty() && zone_->hasFocus()) {
            shownTimeZone_.clear();
            timeZone_->setText(tr("Fixed zone"));
        }
    });
    Rebuild();
}

void PlacesWindow::Rebuild() {
    // The selection is read before clear() and restored after it by country and index; signals are
    // blocked, so the editor keeps what it shows.
    const auto selected = SelectedPlace();
    const QSignalBlocker quiet(tree_);
    tree_->clear();
    const catalog::PlaceLists& lists = UserPlaces();
    for (int c = 1; c <= catalog::kCountryCount; ++c) {
        if (!catalog::CountryHasList(c)) continue;
        const auto& places = lists.Of(c);
        if (onlyUsed_->isChecked() && places.empty()) continue;
        auto* country = new QTreeWidgetItem(tree_);
        country->setIcon(0, FlagIcon(c));
        country->setText(0, QString::fromStdString(catalog::CountryName(c)));
        // %n with the count picks the plural form; a country without places shows nothing in this
        // column.
        country->setText(1, places.empty() ? QString() : tr("%n place(s)", "", int(places.size())));
        country->setData(0, kCountryRole, c);
        country->setData(0, kIndexRole, -1);
        for (std::size_t i = 0; i < places.size(); ++i) {
            auto* item = new QTreeWidgetItem(country);
            item->setText(0, QString::fromStdString(catalog::ToUtf8(places[i].name)));
            item->setText(1, Position(places[i]));
            item->setData(0, kCountryRole, c);
            item->setData(0, kIndexRole, static_cast<int>(i));
        }
    }
    if (selected) SelectPlace(selected->first, selected->second);
    // The page counts the user's places: keep it up to date.
    page_->ShowCountry(page_->Country() ? page_->Country() : EditedCountry());
    UpdateButtons();
}

// Only the first selected row counts; a country row gives none.
std::optional<std::pair<int, int>> PlacesWindow::SelectedPlace() const {
    const auto items = tree_->selectedItems();
    if (items.isEmpty()) return std::nullopt;
    const int index = items.front()->data(0, kIndexRole).toInt();
    if (index < 0) return std::nullopt;
    return std::pair{items.front()->data(0, kCountryRole).toInt(), index};
}

void PlacesWindow::SelectPlace(int country, int index) {
    for (int i = 0; i < tree_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* c = tree_->topLevelItem(i);
        if (c->data(0, kCountryRole).toInt() != country) continue;
        // An index past the country's children, or a country with no row, selects nothing.
        if (index < 0 || index >= c->childCount()) return;
        c->setExpanded(true);
        tree_->setCurrentItem(c->child(index));
        tree_->scrollToItem(c->child(index));
        return;
    }
}

void PlacesWindow::SelectionChanged() {
    const auto items = tree_->selectedItems();
    if (items.isEmpty()) return UpdateButtons();
    const int country = items.front()->data(0, kCountryRole).toInt();
    const int index = items.front()->data(0, kIndexRole).toInt();
    if (index < 0) {
        // A country: the editor keeps its place and takes the country, ready
        // to add; its fact page comes to the front.
        country_->setCurrentIndex(country_->findData(country));
        if (page_->Country() != country) page_->ShowCountry(country);
        tabs_->setCurrentWidget(page_);
        return UpdateButtons();
    }
    // The row's index is valid only for the lists as they were at the last Rebuild, which is why
    // every change rebuilds.
    const catalog::Place& place = UserPlaces().Of(country)[static_cast<std::size_t>(index)];
    origin_->setText(tr("One of your places"));
    tabs_->setCurrentIndex(0);
    ShowInEditor(place, country, NamedZoneOfUserPlace(place));
}

void PlacesWindow::ShowInEditor(const catalog::Place& place, int country,
                                const std::string& timeZone) {
    name_->setText(QString::fromStdString(catalog::ToUtf8(place.name)));
    // The box's item data are country numbers, so the country goes through ListOfCountry first;
    // with no matching item the box is left without a current one.
    country_->setCurrentIndex(country_->findData(catalog::ListOfCountry(country)));
    latitude_->setValue(place.latitude * astro::kRadiansToDegrees);
    longitude_->setValue(std::remainder(place.longitude * astro::kRadiansToDegrees, 360.0));
    height_->setValue(place.height);
    zone_->setValue(place.zone);
    shownTimeZone_ = timeZone;
    timeZone_->setText(
        timeZone.empty()
            ? tr("Fixed zone")
            : tr("Follows %1 (daylight saving included)").arg(QString::fromStdString(timeZone)));
    UpdateButtons();
}

void PlacesWindow::ShowMatch(const catalog::PlaceMatch& match) {
    if (match.source == catalog::PlaceSource::kUser) {
        // An empty tree with the box checked is rebuilt before the place's row is looked for.
        if (onlyUsed_->isChecked() && tree_->topLevelItemCount() == 0) Rebuild();
        SelectPlace(match.country, static_cast<int>(match.index));
        return;
    }
    // The selection is cleared silently so the town is not tied to the place selected before: with
    // nothing selected, Save changes and Delete are disabled, and the town can only be added or
    // used.
    const QSignalBlocker quiet(tree_);
    tree_->clearSelection();
    // The fixed zone shown is the town's standard offset for this year, or the match's own zone
    // when the name is unknown.
    const double zone = StandardZoneHours(match.timeZone).value_or(match.zone);
    origin_->setText(tr("From the gazetteer: %1").arg(QString::fromStdString(match.Description())));
    ShowInEditor(match.AsPlace(zone), match.country, match.timeZone);
}

catalog::Place PlacesWindow::EditedPlace() const {
    catalog::Place p;
    p.name = name_->text().trimmed().toStdString();
    p.latitude = latitude_->value() * astro::kDegreesToRadians;
    p.longitude = longitude_->value() * astro::kDegreesToRadians;
    p.height = height_->value();
    p.zone = zone_->value();
    return p;
}

int PlacesWindow::EditedCountry() const {
    return country_->currentData().toInt();
}

void PlacesWindow::UpdateButtons() {
    const bool onPlace = SelectedPlace().has_value();
    const bool named = !name_->text().trimmed().isEmpty();
    apply_->setEnabled(onPlace && named);
    delete_->setEnabled(onPlace);
    // The && stops before SelectedPlace() is dereferenced when nothing is selected; Move down
    // needs a place after the selected one, so index 2 of 3 has none.
    up_->setEnabled(onPlace && SelectedPlace()->second > 0);
    down_->setEnabled(onPlace &&
                      SelectedPlace()->second + 1 <
                          static_cast<int>(UserPlaces().Of(SelectedPlace()->first).size()));
    add_->setEnabled(named);
    use_->setEnabled(named);
}

bool PlacesWindow::Save() {
    return SaveUserPlaces();
}

void PlacesWindow::AddPlace() {
    if (name_->text().trimmed().isEmpty()) return;
    const int country = EditedCountry();
    auto& list = UserPlaces().Of(country);
    // Appends to the end of the edited country's list, whatever is selected, and then selects the
    // new last row.
    list.push_back(EditedPlace());
    Save();
    Rebuild();
    SelectPlace(country, static_cast<int>(list.size()) - 1);
}

void PlacesWindow::ApplyEdit() {
    const auto selected = SelectedPlace();
    if (!selected || name_->text().trimmed().isEmpty()) return;
    auto [country, index] = *selected;
    const int target = EditedCountry();
    auto& list = UserPlaces().Of(country);
    // In the same country, the place is overwritten at its index and keeps its position.
    if (target == country) {
        list[static_cast<std::size_t>(index)] = EditedPlace();
    } else {
        // Another country: the place moves to the end of that country's list.
        list.erase(list.begin() + index);
        UserPlaces().Of(target).push_back(EditedPlace());
        country = target;
        index = static_cast<int>(UserPlaces().Of(target).size()) - 1;
    }
    Save();
    Rebuild();
    SelectPlace(country, index);
}

void PlacesWindow::DeletePlace() {
    const auto selected = SelectedPlace();
    if (!selected) return;
    auto& list = UserPlaces().Of(selected->first);
    const QString name = QString::fromStdString(
        catalog::ToUtf8(list[static_cast<std::size_t>(selected->second)].name));
    const QString question =
        tr("Delete “%1” from your places in %2?\nThe places file is saved at once.")
            .arg(name, QString::fromStdString(catalog::CountryName(selected->first)));
    if (confirm_ && !confirm_(this, question)) return;
    list.erase(list.begin() + selected->second);
    Save();
    // Clearing first keeps Rebuild from selecting the old index again; the neighbour is chosen
    // below: deleting index 2 of 3 selects the new last, index 1, and deleting index 0 selects the
    // new index 0.
    tree_->clearSelection();
    Rebuild();
    // An emptied country may have lost its row, so then nothing is selected.
    if (!list.empty()) {
        SelectPlace(selected->first, std::min(selected->second, static_cast<int>(list.size()) - 1));
    }
}

void PlacesWindow::MoveUp() {
    Move(-1);
}

void PlacesWindow::MoveDown() {
    Move(+1);
}

void PlacesWindow::Move(int direction) {
    const auto selected = SelectedPlace();
    if (!selected) return;
    auto& list = UserPlaces().Of(selected->first);
    const int to = selected->second + direction;
    // The ends stay put: moving index 0 up, or the last index down, does nothing.
    if (to < 0 || to >= static_cast<int>(list.size())) return;
    std::swap(list[static_cast<std::size_t>(selected->second)], list[static_cast<std::size_t>(to)]);
    Save();
    Rebuild();
    SelectPlace(selected->first, to);
}

void PlacesWindow::UseShownPlace() {
    if (name_->text().trimmed().isEmpty()) return;
    // Uses the editor's values rather than the stored place, so unsaved edits are used too;
    // PlaceUsed is emitted only when UsePlace accepts them.
    if (UsePlace(EditedPlace(), shownTimeZone_)) emit PlaceUsed();
}

}  // namespace vantor::gui
