/*
 * Builds a country's fact page as one HTML string and hands it to the text browser, with the flag
 * registered as an image resource under a "flag:" URL. ShowCountry maps the given number through
 * catalog::ListOfCountry and looks up that country's facts and places. It remembers the capital
 * for its link, then appends the header table, the label/value rows, the time-zone table and any
 * closing note. Link clicks do not navigate: LinkFollowed reads the "country:" and "capital:"
 * schemes, redraws the page for a neighbour and raises the matching signal.
 */
#include "gui/country_page.h"

#include <QDateTime>
#include <QIcon>
#include <QLocale>
#include <QPixmap>
#include <QTimeZone>
#include <cmath>

#include "catalog/countries.h"
#include "catalog/country_facts.h"
#include "gui/flags.h"
#include "gui/places_state.h"
#include "shell/progdir.h"

namespace vantor::gui {
namespace {

// Escapes catalogue text before it goes into the HTML, so characters such as < or & in a name show
// as text rather than as markup.
QString Html(const std::string& text) {
    return QString::fromStdString(text).toHtmlEscaped();
}

// Escapes each item and joins them with commas. An empty vector gives an empty string, which the
// row lambda in ShowCountry then drops.
QString Joined(const std::vector<std::string>& items) {
    QStringList list;
    for (const auto& i : items) list << Html(i);
    return list.join(QStringLiteral(", "));
}

// Works on the magnitude and prints the sign separately. For example −12600 seconds gives 210
// minutes and "UTC−03:30". Seconds short of a whole minute are lost in the integer division.
QString Offset(int seconds) {
    const int minutes = std::abs(seconds) / 60;
    return QStringLiteral("UTC%1%2:%3")
        .arg(seconds < 0 ? QStringLiteral("−") : QStringLiteral("+"))
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// Prints the absolute value to two decimals and picks the hemisphere letter by sign, so
// Angle(-33.87, 'N', 'S') gives "33.87° S". Zero counts as positive.
QString Angle(double degrees, char positive, char negative) {
    return QStringLiteral("%1° %2")
        .arg(std::fabs(degrees), 0, 'f', 2)
        .arg(QLatin1Char(degrees < 0 ? negative : positive));
}

// The flag at the page's size: the large rendering, else the list's icon.
QImage LargeFlag(int country) {
    // The file name is the country's list number padded to three digits, so list number 7 reads
    // ".../Large/007.png".
    char name[48];
    std::snprintf(name, sizeof name, "PROGDIR:Data/Flags/Large/%03d.png",
                  catalog::ListOfCountry(country));
    // A missing or unreadable file yields a null image, which sends the code to the icon fallback.
    QImage large(QString::fromStdString(shell::ProgPath(name).string()));
    if (!large.isNull()) return large;
    // Fallback is the list's icon rendered at 96×72, matching the 72-pixel height the page's img
    // tag uses.
    return FlagIcon(country).pixmap(QSize(96, 72)).toImage();
}

// A zone's row: its standard and daylight offsets this year and the next
// change of its clocks.
QString ZoneRow(const std::string& name, const QDateTime& now, const QLocale& locale) {
    // An unknown zone identifier gives an invalid zone and a row with a dash across the three
    // value columns.
    const QTimeZone zone(QByteArray::fromStdString(name));
    if (!zone.isValid())
        return QStringLiteral("<tr><td>%1</td><td colspan=3>—</td></tr>").arg(Html(name));
    const int year = now.date().year();
    // Samples the offset at noon UTC in mid-January and mid-July of the current year. The smaller
    // offset is shown as standard time and, when the two differ, the larger as daylight saving,
    // which works in either hemisphere. For example, +3600 in January and +7200 in July give
    // "UTC+01:00, daylight saving UTC+02:00".
    const int january = zone.offsetFromUtc(QDateTime(QDate(year, 1, 15), QTime(12, 0), Qt::UTC));
    const int july = zone.offsetFromUtc(QDateTime(QDate(year, 7, 15), QTime(12, 0), Qt::UTC));
    QString seasons = Offset(std::min(january, july));
    if (january != july) {
        seasons += QObject::tr(", daylight saving %1").arg(Offset(std::max(january, july)));
    }
    QString change = QObject::tr("none");
    // An invalid atUtc means the zone reports no later transition, and the cell keeps "none".
    const QTimeZone::OffsetData next = zone.nextTransition(now);
    if (next.atUtc.isValid()) {
        change = QObject::tr("%1 to %2")
                     .arg(locale.toString(next.atUtc.toTimeZone(zone),
                                          QStringLiteral("d MMM yyyy HH:mm")),
                          Offset(next.offsetFromUtc));
    }
    // The four cells are the name, the standard (and daylight) offsets, the offset at this moment
    // and the next change.
    return QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td></tr>")
        .arg(Html(name), seasons, Offset(zone.offsetFromUtc(now)), change);
}

}  // namespace

// With openLinks off, a click only raises anchorClicked, which reaches LinkFollowed, and the page
// is not replaced by the link's target.
CountryPage::CountryPage(QWidget* parent) : QTextBrowser(parent) {
    setObjectName(QStringLiteral("countryPage"));
    setOpenLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &CountryPage::LinkFollowed);
}

void CountryPage::LinkFollowed(const QUrl& link) {
    // A neighbour link carries its country number as the URL path, so "country:42" gives 42. A
    // non-numeric path gives 0 from toInt.
    if (link.scheme() == QLatin1String("country")) {
        const int country = link.path().toInt();
        ShowCountry(country);
        emit CountryChosen(country);
    } else if (link.scheme() == QLatin1String("capital") && capital_) {
        emit CapitalChosen(*capital_);
    }
}

void CountryPage::ShowCountry(int country) {
    // Only the mapped list number is used from here on, for the facts, places, flag and name.
    country_ = catalog::ListOfCountry(country);
    const catalog::CountryFactsTable* table = catalog::ProgramCountryFacts();
    // Facts are absent when no table is loaded or the table has no entry, and every later use
    // checks facts for null.
    const catalog::CountryFacts* facts = table ? table->Of(country_) : nullptr;
    const catalog::CountryPlaces places =
        catalog::PlacesOfCountry(country_, facts, &UserPlaces(), catalog::ProgramGazetteer());
    // Kept for LinkFollowed and replaced on every call.
    capital_ = places.capital;
    const QLocale locale;

    const QUrl flag(QStringLiteral("flag:%1").arg(country_));
    // Registered before setHtml so that the img tag below resolves to this image.
    document()->addResource(QTextDocument::ImageResource, flag, LargeFlag(country_));
    QString html = QStringLiteral(
                       "<table><tr><td><img src=\"%1\" height=72></td>"
                       "<td style=\"padding-left:12px\"><h2>%2</h2>")
                       .arg(flag.toString(), Html(catalog::CountryName(country_)));
    // The official name is shown only when it is present and differs from the list name.
    if (facts && !facts->officialName.empty() &&
        facts->officialName != catalog::CountryName(country_))
        html += QStringLiteral("<i>%1</i><br>").arg(Html(facts->officialName));
    if (facts && !facts->nativeNames.empty()) html += Joined(facts->nativeNames);
    html += QStringLiteral("</td></tr></table>");

    QString rows;
    // Appends a label/value row and skips empty values, so absent facts produce no line. Both
    // arguments are inserted as HTML, so values must already be escaped.
    const auto row = [&rows](const QString& label, const QString& value) {
        if (!value.isEmpty())
            rows += QStringLiteral("<tr><td valign=top><b>%1</b></td><td>%2</td></tr>")
                        .arg(label, value);
    };
    if (facts) {
        QString capital = Joined(facts->capitals);
        // With a gazetteer capital, the joined capital names become one link followed by the
        // town's coordinates.
        if (places.capital) {
            capital = QStringLiteral("<a href=\"capital:\">%1</a> (%2, %3)")
                          .arg(capital, Angle(places.capital->latitudeDeg, 'N', 'S'),
                               Angle(places.capital->longitudeDeg, 'E', 'W'));
        }
        row(tr("Capital"), capital);
        row(tr("Region"),
            Html(facts->region + (facts->subregion.empty() ? "" : ", " + facts->subregion)));
        // areaKm2 and population are optional, and a missing value leaves out its row.
        if (facts->areaKm2) {
            row(tr("Area"), tr("%1 km²%2")
                                .arg(locale.toString(*facts->areaKm2, 'f', 0),
                                     facts->landlocked ? tr(", landlocked") : QString()));
        }
        if (facts->population) {
            QString people = tr("%1 (%2)")
                                 .arg(locale.toString(*facts->population))
                                 .arg(catalog::kPopulationYear);
            if (facts->areaKm2) {
                // Density comes from the same facts. For example, 1,000,000 people on 2,500 km²
                // gives 400.0 per km², formatted by the locale.
                people +=
                    tr(", %1 per km²")
                        .arg(locale.toString(double(*facts->population) / *facts->areaKm2, 'f', 1));
            }
            row(tr("Population"), people);
        }
        row(tr("Languages"), Joined(facts->languages));
        row(tr("Currencies"), Joined(facts->currencies));
        row(tr("Calling codes"), Joined(facts->callingCodes));
        row(tr("Internet domains"), Joined(facts->domains));
        QStringList neighbours;
        // Each neighbour becomes a "country:" link that LinkFollowed opens.
        for (int n : facts->neighbours) {
            neighbours << QStringLiteral("<a href=\"country:%1\">%2</a>")
                              .arg(n)
                              .arg(Html(catalog::CountryName(n)));
        }
        row(tr("Neighbours"), neighbours.join(QStringLiteral(", ")));
    }
    // This row is always present, even without facts, because the number is never empty.
    row(tr("Your places"), QString::number(places.userPlaces));
    // The latitude bounds are used only when the gazetteer has at least one town in the country.
    if (places.towns > 0) {
        // The declinations that rise somewhere in the country: down to
        // (southernmost latitude − 90°) and up to (northernmost + 90°).
        const double lowest = std::max(-90.0, places.southDeg - 90.0);
        // For towns from 35° N to 60° N this gives −55° and 90°, the upper bound clipped from
        // 150°.
        const double highest = std::min(90.0, places.northDeg + 90.0);
        const QString south = Angle(places.southDeg, 'N', 'S');
        // With a single town, only its latitude (the southern bound) is shown.
        row(tr("Gazetteer"), places.towns == 1 ? tr("1 town, at latitude %1").arg(south)
                                               : tr("%1 towns from latitude %2 to %3")
                                                     .arg(locale.toString(qulonglong(places.towns)),
                                                          south, Angle(places.northDeg, 'N', 'S')));
        row(tr("The sky"), tr("stars from declination %1° to %2° rise somewhere in the country")
                               .arg(lowest, 0, 'f', 1)
                               .arg(highest, 0, 'f', 1));
    }
    html += QStringLiteral("<table cellspacing=4>%1</table>").arg(rows);

    if (facts && !facts->timeZones.empty()) {
        // One UTC instant is shared by every zone row, so all rows describe the same moment.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        html +=
            QStringLiteral(
                "<h3>%1</h3><table cellspacing=4><tr><th align=left>%2</th>"
                "<th align=left>%3</th><th align=left>%4</th><th align=left>%5</th></tr>")
                .arg(tr("Time zones"), tr("Zone"), tr("Standard"), tr("Now"), tr("Next change"));
        for (const auto& z : facts->timeZones) html += ZoneRow(z, now, locale);
        html += QStringLiteral("</table>");
    }
    // The other-places entry never gets the missing-facts note, because it gets its own line
    // below.
    if (!facts && country_ != catalog::kOtherPlacesCountry) {
        html += QStringLiteral("<p>%1</p>")
                    .arg(tr("No facts about this country: the data tree has none (run "
                            "vantor-datagen --only countries)."));
    }
    if (country_ == catalog::kOtherPlacesCountry) {
        html += QStringLiteral("<p>%1</p>")
                    .arg(tr("Places of every country and territory without a list of its own."));
    }
    setHtml(html);
}

}  // namespace vantor::gui
