/*
 * Converts the information texts into one HTML block of paragraphs, one paragraph per input line.
 * Inside each line the ESC codes are replaced by markup, and the text between codes is
 * HTML-escaped. The bold state is carried from line to line, so a bold run may span lines.
 */
#include "gui/info_rich_text.h"

#include <QStringList>

namespace vantor::gui {
namespace {

constexpr char kEscape = '\x1b';

QString Escaped(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toHtmlEscaped();
}

}  // namespace

QString InfoTextToHtml(std::string_view text) {
    QString html = QStringLiteral("<div style=\"white-space: pre-wrap\">");
    bool bold = false;
    size_t start = 0;
    // The loop stops on an empty last piece, so a trailing newline adds no empty paragraph and
    // empty text gives none. For example, "a\n" yields one paragraph and "a\n\nb" yields three.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        const bool last = end == text.size();
        if (last && line.empty()) break;

        bool centred = false;
        QString body;
        // A bold run that went on over the line end goes on in this line.
        if (bold) body += QStringLiteral("<b>");
        size_t runStart = 0;
        for (size_t k = 0; k < line.size(); ++k) {
            // An ESC that ends the line, or one followed by any character other than b, n or c, is
            // not a code. It stays in the run and is escaped as text.
            if (line[k] != kEscape || k + 1 >= line.size()) continue;
            const char code = line[k + 1];
            if (code != 'b' && code != 'n' && code != 'c') continue;
            body += Escaped(line.substr(runStart, k - runStart));
            if (code == 'c') {
                centred = true;
            } else if (code == 'b' && !bold) {
                body += QStringLiteral("<b>");
                bold = true;
            } else if (code == 'n' && bold) {
                body += QStringLiteral("</b>");
                bold = false;
            }
            // Skips both characters of the code: the next run starts after it, and the loop's own
            // ++k passes the code letter.
            runStart = k + 2;
            ++k;
        }
        body += Escaped(line.substr(runStart));
        if (bold) body += QStringLiteral("</b>");
        // A line with no visible content, including one that is only an open bold run, becomes a
        // non-breaking space so the empty paragraph keeps its height.
        if (body.isEmpty() || body == QStringLiteral("<b></b>")) body = QStringLiteral("&nbsp;");
        html += centred ? QStringLiteral("<p align=\"center\" style=\"margin:0\">")
                        : QStringLiteral("<p style=\"margin:0\">");
        html += body + QStringLiteral("</p>");
        if (last) break;
        start = end + 1;
    }
    return html + QStringLiteral("</div>");
}

}  // namespace vantor::gui
