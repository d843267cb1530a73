// The information window of an object picked on the chart: the object's
// information text (tables/info_text.h) for the main instant and place,
// shown as rich text, with a button that copies it as plain text. The
// window closes itself and is disposed of by the event loop.
#pragma once

#include <QTextBrowser>
#include <QWidget>
#include <string>

#include "solar/body_state.h"

namespace vantor::gui {

// Objects are named as everywhere in the program: a star by its StarNumber
// (not the position-cache index that hit-testing gives).

// The object's name: a planet's, a named star's, or its kind and number.
std::string ObjectName(const solar::ObjectRef& object);

// The window's text with its formatting codes, for the main instant and place.
std::string ObjectInfoText(const solar::ObjectRef& object);

class InfoWindow final : public QWidget {
    Q_OBJECT
  public:
    explicit InfoWindow(const solar::ObjectRef& object, QWidget* parent = nullptr);
    const solar::ObjectRef& Object() const { return object_; }
    // The text as shown, without formatting.
    QString Text() const;
    // Computes the text again (after a change of the instant or place).
    void Refresh();
    // Puts the text on the clipboard as plain text.
    void CopyText() const;

  private:
    solar::ObjectRef object_;
    std::string text_;  // with the formatting codes
    QTextBrowser* view_;
};

}  // namespace vantor::gui
