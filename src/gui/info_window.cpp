#include "gui/info_window.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include "catalog/catalogue.h"
#include "chart/solar_system.h"
#include "gui/desktop_state.h"
#include "gui/object_info.h"
#include "minor/state.h"

namespace vantor::gui {

std::string ObjectName(const solar::ObjectRef& object) {
    switch (object.kind) {
        case solar::ObjectKind::Sun:
        case solar::ObjectKind::Moon:
        case solar::ObjectKind::Planet:
            if (const std::string_view name = chart::BodyName(object); !name.empty())
                return std::string(name);
            break;
        case solar::ObjectKind::Star: {
            const auto number = static_cast<catalog::StarNumber>(object.index);
            if (const auto named = catalog::FindNamedStar(number)) {
                return catalog::CatalogueTextToUtf8(
                    catalog::Catalogue().named.namedStars[*named].displayName);
            }
            return "Star " + std::to_string(object.index);
        }
        case solar::ObjectKind::DeepSky:
            if (catalog::DeepSkyRecordAt(object.index))
                return catalog::DeepSkyDisplayName(catalog::DeepSky(),
                                                   static_cast<uint32_t>(object.index));
            return "Deep-sky object " + std::to_string(object.index + 1);
        case solar::ObjectKind::MinorBody: {
            const auto& records = minor::gOrbitDatabase.records;
            if (object.index >= 0 && static_cast<std::size_t>(object.index) < records.size()) {
                const std::string_view name =
                    records[static_cast<std::size_t>(object.index)].Name();
                if (!name.empty()) return std::string(name);
            }
            return "Minor body " + std::to_string(object.index + 1);
        }
        default:
            break;
    }
    return "Object " + std::to_string(static_cast<int>(object.kind)) + "/" +
           std::to_string(object.index);
}

std::string ObjectInfoText(const solar::ObjectRef& object) {
    return DescriptionText(DescribeObject(object, gMainTime, gMainObserver));
}

InfoTextSource DescriptionSource() {
    return [](const solar::ObjectRef& object) {
        return DescriptionHtml(DescribeObject(object, gMainTime, gMainObserver));
    };
}

InfoView::InfoView(QWidget* parent) : QTextBrowser(parent) {
    setOpenExternalLinks(true);
}

void InfoView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        emit DoubleClicked();
        event->accept();
        return;
    }
    QTextBrowser::mouseDoubleClickEvent(event);
}

void InfoView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        emit EscapePressed();
        event->accept();
        return;
    }
    QTextBrowser::keyPressEvent(event);
}

InfoPanel::InfoPanel(QWidget* parent) : QWidget(parent), source_(DescriptionSource()) {
    setObjectName(QStringLiteral("infoPanel"));
    view_ = new InfoView(this);
    view_->setPlaceholderText(tr("Click an object on the chart to see what is known about it."));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    connect(view_, &InfoView::DoubleClicked, this, [this] {
        if (object_) emit WindowRequested(*object_);
    });
    connect(view_, &InfoView::EscapePressed, this, &InfoPanel::CloseRequested);
}

void InfoPanel::ShowObject(const solar::ObjectRef& object) {
    object_ = object;
    Refresh();
}

void InfoPanel::Refresh() {
    if (!object_) return;
    // The reader's place in a long text stays where it was.
    const int scrolled = view_->verticalScrollBar()->value();
    view_->setHtml(source_(*object_));
    view_->verticalScrollBar()->setValue(scrolled);
}

void InfoPanel::SetTextSource(InfoTextSource source) {
    source_ = source ? std::move(source) : DescriptionSource();
    Refresh();
}

QString InfoPanel::Text() const {
    return view_->toPlainText();
}

InfoWindow::InfoWindow(const solar::ObjectRef& object, InfoTextSource source, QWidget* parent)
    : QWidget(parent, Qt::Window), object_(object), source_(std::move(source)) {
    setAttribute(Qt::WA_DeleteOnClose);  // disposed of by the event loop once closed
    setObjectName(QStringLiteral("infoWindow"));
    setWindowTitle(QString::fromStdString(ObjectName(object)));
    view_ = new InfoView(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(view_);
    connect(view_, &InfoView::EscapePressed, this, &QWidget::close);
    resize(380, 480);
    Refresh();
}

void InfoWindow::Refresh() {
    const int scrolled = view_->verticalScrollBar()->value();
    view_->setHtml(source_ ? source_(object_) : DescriptionSource()(object_));
    view_->verticalScrollBar()->setValue(scrolled);
}

QString InfoWindow::Text() const {
    return view_->toPlainText();
}

}  // namespace vantor::gui
