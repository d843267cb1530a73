// The information texts as the windows show them: the formatting codes of
// the texts (ESC c centres a line, ESC b starts bold, ESC n ends it) turned
// into Qt rich text, with every other character shown as it is.
#pragma once

#include <QString>
#include <string_view>

namespace vantor::gui {

// HTML for a QTextBrowser or QLabel: one block per line, centred lines
// centred, bold runs bold, runs of blanks kept.
QString InfoTextToHtml(std::string_view text);

}  // namespace vantor::gui
