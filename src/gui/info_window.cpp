#include "gui/info_window.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/desktop_state.h"
#include "gui/info_rich_text.h"
#include "tables/info_text.h"
#include "tables/objects.h"

namespace vantor::gui {

std::string ObjectName(const solar::ObjectRef& object) {
    if (const auto prepared = tables::PrepareObject(object)) return prepared->Name();
    switch (object.kind) {
        case solar::ObjectKind::DeepSky:
            return "Deep-sky object " + std::to_string(object.index + 1);
        case solar::ObjectKind::MinorBody:
            return "Minor body " + std::to_string(object.index + 1);
        default:
            break;
    }
    return "Object " + std::to_string(static_cast<int>(object.kind)) + "/" +
           std::to_string(object.index);
}

std::string ObjectInfoText(const solar::ObjectRef& object) {
    const auto info =
        tables::DescribeObject(object, gMainTime, gMainObserver, tables::CurrentInfoSettings());
    if (info) return info->text;
    // A kind without a text yet, or an object that cannot be placed: its name.
    return std::string(tables::kCentreCode) + std::string(tables::kBoldCode) + ObjectName(object) +
           std::string(tables::kNormalCode) + "\n";
}

InfoWindow::InfoWindow(const solar::ObjectRef& object, QWidget* parent)
    : QWidget(parent, Qt::Window), object_(object) {
    setAttribute(Qt::WA_DeleteOnClose);  // disposed of by the event loop once closed
    setAttribute(Qt::WA_ShowWithoutActivating);
    setObjectName(QStringLiteral("infoWindow"));
    setWindowTitle(QString::fromStdString(ObjectName(object)));
    view_ = new QTextBrowser(this);
    view_->setObjectName(QStringLiteral("infoText"));
    view_->setOpenLinks(false);
    auto* copy = new QPushButton(tr("&Copy text"), this);
    copy->setObjectName(QStringLiteral("copyInfoText"));
    connect(copy, &QPushButton::clicked, this, &InfoWindow::CopyText);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(copy);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(view_);
    layout->addLayout(buttons);
    Refresh();
    resize(440, 680);
}

void InfoWindow::Refresh() {
    text_ = ObjectInfoText(object_);
    view_->setHtml(InfoTextToHtml(text_));
}

QString InfoWindow::Text() const {
    return view_->toPlainText();
}

void InfoWindow::CopyText() const {
    QApplication::clipboard()->setText(QString::fromStdString(tables::StripFormatting(text_)));
}

}  // namespace vantor::gui
