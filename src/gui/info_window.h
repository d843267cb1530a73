// The information about an object of the chart: a panel docked beside the
// chart that shows the object picked last and follows the instant and the
// place as they change, and windows opened from it (double-click on its
// text) that do the same for one object each. Esc closes the panel. The
// text comes from a source that can be switched; the default is the
// object's information text (tables/info_text.h) shown as rich text, the
// same text vantor-cli info prints. The windows copy their text as plain
// text.
#pragma once

#include <QTextBrowser>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>

#include "solar/body_state.h"

namespace vantor::gui {

// Objects are named as everywhere in the program: a star by its StarNumber
// (not the position-cache index that hit-testing gives).

// The object's name: a planet's, a named star's, or its kind and number.
std::string ObjectName(const solar::ObjectRef& object);

// The object's information text for the main instant and place, with its
// formatting codes.
std::string ObjectInfoText(const solar::ObjectRef& object);

// Where the panel's text comes from: the object's text as Qt rich text,
// for the main instant and place.
using InfoTextSource = std::function<QString(const solar::ObjectRef&)>;
// The information text as rich text.
InfoTextSource DescriptionSource();

// The text view of the panel and the windows: a double-click asks for a
// window of its own, Esc for closing.
class InfoView final : public QTextBrowser {
    Q_OBJECT
  public:
    explicit InfoView(QWidget* parent = nullptr);

  signals:
    void DoubleClicked();
    void EscapePressed();

  protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

class InfoPanel final : public QWidget {
    Q_OBJECT
  public:
    explicit InfoPanel(QWidget* parent = nullptr);

    // Shows an object (and computes its text now).
    void ShowObject(const solar::ObjectRef& object);
    std::optional<solar::ObjectRef> Object() const { return object_; }
    // Computes the text again, for a new instant or place.
    void Refresh();
    void SetTextSource(InfoTextSource source);
    QString Text() const;

  signals:
    // A double-click on the text: the object in a window of its own.
    void WindowRequested(solar::ObjectRef object);
    // Esc in the panel.
    void CloseRequested();

  private:
    std::optional<solar::ObjectRef> object_;
    InfoTextSource source_;
    InfoView* view_;
};

// A window of its own for one object; it closes itself and is disposed of
// by the event loop.
class InfoWindow final : public QWidget {
    Q_OBJECT
  public:
    InfoWindow(const solar::ObjectRef& object, InfoTextSource source, QWidget* parent = nullptr);
    const solar::ObjectRef& Object() const { return object_; }
    // Computes the text again (after a change of the instant or place).
    void Refresh();
    // The text as shown, without formatting.
    QString Text() const;
    // Puts the text on the clipboard as plain text.
    void CopyText() const;

  private:
    solar::ObjectRef object_;
    InfoTextSource source_;
    InfoView* view_;
};

}  // namespace vantor::gui
