/*
 * Names objects, builds their information text, and provides the widgets that show it. ObjectName
 * and ObjectInfoText read the main instant and observer at each call. DescriptionSource wraps them
 * into a function that turns an object into HTML. InfoView turns a left double-click and Esc into
 * signals. InfoPanel and InfoWindow each hold one object and a source, and run the source again on
 * every Refresh, keeping the scroll position.
 */
#include "gui/info_window.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "catalog/deep_sky.h"
#include "gui/desktop_state.h"
#include "gui/info_rich_text.h"
#include "tables/info_text.h"
#include "tables/objects.h"

namespace vantor::gui {

std::string ObjectName(const solar::ObjectRef& object) {
    // A prepared object's own name comes first. The switch only supplies fallbacks for objects
    // that cannot be prepared, numbered from 1 (index + 1).
    if (const auto prepared = tables::PrepareObject(object)) return prepared->Name();
    switch (object.kind) {
        case solar::ObjectKind::DeepSky:
            // The catalogue's display name is used only when a record exists at that index;
            // otherwise a generic numbered name is returned.
            if (catalog::DeepSkyRecordAt(object.index))
                return catalog::DeepSkyDisplayName(catalog::DeepSky(),
                                                   static_cast<uint32_t>(object.index));
            return "Deep-sky object " + std::to_string(object.index + 1);
        case solar::ObjectKind::MinorBody:
            return "Minor body " + std::to_string(object.index + 1);
        default:
            break;
    }
    // The last resort shows the kind's numeric value and the raw index, without the +1 used above.
    return "Object " + std::to_string(static_cast<int>(object.kind)) + "/" +
           std::to_string(object.index);
}

std::string ObjectInfoText(const solar::ObjectRef& object) {
    const auto info =
        tables::DescribeObject(object, gMainTime, gMainObserver, tables::CurrentInfoSettings());
    if (info) return info->text;
    // A kind without a text, or an object that cannot be placed: its name.
    return std::string(tables::kCentreCode) + std::string(tables::kBoldCode) + ObjectName(object) +
           std::string(tables::kNormalCode) + "\n";
}

InfoTextSource DescriptionSource() {
    // The lambda captures nothing, so every call computes the text for whatever instant and place
    // are current at that moment.
    return [](const solar::ObjectRef& object) { return InfoTextToHtml(ObjectInfoText(object)); };
}

InfoView::InfoView(QWidget* parent) : QTextBrowser(parent) {
    setOpenExternalLinks(true);
}

void InfoView::mouseDoubleClickEvent(QMouseEvent* event) {
    // Only the left button is turned into a signal; other double-clicks keep QTextBrowser's own
    // handling.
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
        // Before any object has been shown, a double-click asks for nothing.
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
    // An empty source brings back the default, so the panel's source is never empty. The new text
    // is shown at once.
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
    view_->setObjectName(QStringLiteral("infoText"));
    auto* copy = new QPushButton(tr("&Copy text"), this);
    copy->setObjectName(QStringLiteral("copyInfoText"));
    connect(copy, &QPushButton::clicked, this, &InfoWindow::CopyText);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(copy);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(view_);
    layout->addLayout(buttons);
    connect(view_, &InfoView::EscapePressed, this, &QWidget::close);
    // Room for the rise-and-set block without scrolling.
    resize(440, 680);
    Refresh();
}

void InfoWindow::Refresh() {
    const int scrolled = view_->verticalScrollBar()->value();
    // Unlike the panel, the window keeps an empty source as given and falls back to the
    // description on each refresh. The main window opens its windows this way.
    view_->setHtml(source_ ? source_(object_) : DescriptionSource()(object_));
    view_->verticalScrollBar()->setValue(scrolled);
}

QString InfoWindow::Text() const {
    return view_->toPlainText();
}

void InfoWindow::CopyText() const {
    QApplication::clipboard()->setText(view_->toPlainText());
}

}  // namespace vantor::gui
