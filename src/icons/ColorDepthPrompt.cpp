#include "icons/ColorDepthPrompt.h"

#include <cmath>
#include <limits>

namespace gw {

namespace {

const QString kTitle = QStringLiteral("COLOR DEPTH");

// One depth a line, then a blank line and the note. The lines are joined by
// '\n', as every other multi-line text of the program: Qt's dialogs show a
// lone carriage return as a blank, which would run the list into one line.
QString depthPrompt() {
  const QChar lineEnd(u'\n');
  return QStringLiteral("4 bits per pixel (16 colors)") + lineEnd + QStringLiteral("8 bits per pixel (256 colors)") +
         lineEnd + QStringLiteral("16 bits per pixel (65,536 colors)") + lineEnd +
         QStringLiteral("24 bits per pixel (16,777,216 colors)") + lineEnd + lineEnd +
         QStringLiteral("NOTE:  Transparency is only effective at 4 bits per pixel.");
}

// The number the text begins with: leading blanks skipped, an optional
// sign, digits, a fraction and an exponent, stopping at the first character
// that cannot continue it; 0 when there is none.
double leadingNumber(const QString& text) {
  qsizetype i = 0;
  const qsizetype n = text.size();
  auto digit = [&](qsizetype at) { return at < n && text[at] >= u'0' && text[at] <= u'9'; };
  while (i < n && (text[i] == u' ' || text[i] == u'\t')) ++i;
  const qsizetype start = i;
  if (i < n && (text[i] == u'+' || text[i] == u'-')) ++i;
  bool any = false;
  while (digit(i)) ++i, any = true;
  if (i < n && text[i] == u'.') {
    ++i;
    while (digit(i)) ++i, any = true;
  }
  if (!any) return 0;
  qsizetype end = i;
  if (i < n && (text[i] == u'e' || text[i] == u'E')) {
    qsizetype j = i + 1;
    if (j < n && (text[j] == u'+' || text[j] == u'-')) ++j;
    if (digit(j)) {
      while (digit(j)) ++j;
      end = j;
    }
  }
  bool ok = false;
  const double value = text.mid(start, end - start).toDouble(&ok);
  if (!ok) {
    // toDouble refuses values beyond the double range: they are certainly
    // outside every accepted depth.
    return std::numeric_limits<double>::infinity();
  }
  return value;
}

}  // namespace

std::optional<int> readDepthAnswer(const QString& answer) {
  const double value = leadingNumber(answer);
  if (!std::isfinite(value)) return std::nullopt;
  const double whole = std::nearbyint(value);  // halves to the even neighbour
  if (whole < std::numeric_limits<qint16>::min() || whole > std::numeric_limits<qint16>::max()) return std::nullopt;
  return static_cast<int>(whole);
}

int GetColorDepth(AppContext& context, int defaultDepth) {
  for (;;) {
    const std::optional<QString> answer = context.prompter.input(kTitle, depthPrompt(), QString::number(defaultDepth));
    if (!answer || answer->isEmpty()) return 0;
    const std::optional<int> depth = readDepthAnswer(*answer);
    if (depth && (*depth == 4 || *depth == 8 || *depth == 16 || *depth == 24)) return *depth;
    context.desktop.beep();
    if (context.prompter.message(QStringLiteral("ERROR"), QStringLiteral("Invalid entry."), MessageIcon::Warning,
                                 Buttons::RetryCancel) != Answer::Retry)
      return 8;
  }
}

}  // namespace gw
