#include "settings/SettingValue.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace gw::settings {

namespace {

bool isDigit(const QString& text, qsizetype i) {
  return i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9');
}

qsizetype skipDigits(const QString& text, qsizetype i) {
  while (isDigit(text, i)) ++i;
  return i;
}

}  // namespace

double leadingNumber(const QString& text) {
  qsizetype start = 0;
  while (start < text.size() && text.at(start).isSpace()) ++start;
  qsizetype i = start;
  if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) ++i;
  const qsizetype integerStart = i;
  i = skipDigits(text, i);
  bool digits = i > integerStart;
  if (i < text.size() && text.at(i) == QLatin1Char('.')) {
    const qsizetype fractionStart = i + 1;
    const qsizetype fractionEnd = skipDigits(text, fractionStart);
    if (digits || fractionEnd > fractionStart) {
      digits = true;
      i = fractionEnd;
    }
  }
  if (!digits) return 0.0;
  // An exponent counts only when digits follow it ("2e" is 2, "2e3" is 2000).
  if (i < text.size() && (text.at(i) == QLatin1Char('e') || text.at(i) == QLatin1Char('E'))) {
    qsizetype e = i + 1;
    if (e < text.size() && (text.at(e) == QLatin1Char('-') || text.at(e) == QLatin1Char('+'))) ++e;
    if (isDigit(text, e)) i = skipDigits(text, e);
  }
  // Out-of-range numbers come back as an infinity (or 0 when too small).
  return QLocale::c().toDouble(QStringView(text).mid(start, i - start));
}

qint64 leadingInteger(const QString& text) {
  const double number = leadingNumber(text);
  if (std::isnan(number)) return 0;
  // 2^63 is exactly representable; anything at or beyond it is clamped.
  constexpr double limit = 9223372036854775808.0;
  if (number >= limit) return std::numeric_limits<qint64>::max();
  if (number <= -limit) return std::numeric_limits<qint64>::min();
  // The default rounding mode sends halves to the even neighbour.
  return static_cast<qint64>(std::nearbyint(number));
}

quint32 asColor(const QString& text) {
  // The colour is the 32-bit integer's bit pattern ("-1" is 0xFFFFFFFF).
  return static_cast<quint32>(static_cast<quint64>(leadingInteger(text)) & 0xffffffffu);
}

}  // namespace gw::settings
