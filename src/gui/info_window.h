// The information window of an object picked on the chart: for now its
// name and its coordinate block (apparent right ascension and declination,
// azimuth and altitude for the main instant and place). The window closes
// itself and is disposed of by the event loop.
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

// The window's text: the name, then the coordinate block.
std::string ObjectInfoText(const solar::ObjectRef& object);

class InfoWindow final : public QWidget {
    Q_OBJECT
  public:
    explicit InfoWindow(const solar::ObjectRef& object, QWidget* parent = nullptr);
    const solar::ObjectRef& Object() const { return object_; }
    QString Text() const;

  private:
    solar::ObjectRef object_;
    QTextBrowser* text_;
};

}  // namespace vantor::gui
