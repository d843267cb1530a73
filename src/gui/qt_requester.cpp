/*
 * Shows the reporter's warning as a modal Qt message box when a person can answer, and otherwise
 * passes the same title, button and message to the console requester. PersonCanAnswer chooses
 * between the two paths on every call, and ReferenceWindow chooses the parent at the moment the
 * box opens.
 */
#include "gui/qt_requester.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace vantor::gui {

bool PersonCanAnswer() {
    // Without a QApplication, such as a core or GUI-only application or none at all, no widget can
    // be shown, so the answer is false before the platform is looked at.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return false;
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

QWidget* QtRequester::ReferenceWindow() const {
    QWidget* window = mainWindow_.data();
    // A hidden or minimised main window gives no parent, so the box is not tied to a window the
    // user cannot see.
    if (window == nullptr || !window->isVisible() || window->isMinimized()) return nullptr;
    return window;
}

void QtRequester::Show(std::string_view title, std::string_view button, std::string_view message) {
    if (!PersonCanAnswer()) {
        console_.Show(title, button, message);
        return;
    }
    const auto text = [](std::string_view s) {
        return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
    };
    QMessageBox box(QMessageBox::Warning, text(title), text(message), QMessageBox::NoButton,
                    ReferenceWindow());
    box.setWindowModality(Qt::ApplicationModal);
    // The one button is both the default and the escape button, so Enter, Esc and the button
    // itself all close the box the same way.
    QPushButton* ok = box.addButton(text(button), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
}

}  // namespace vantor::gui
