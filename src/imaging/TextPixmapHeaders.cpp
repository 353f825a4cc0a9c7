/*
 * Reads the size and depth of a picture from its C source text by pattern, without parsing the
 * rest. Both readers take the start of the device through head(), which moves the device's
 * position, and give nothing when a needed number is not found there.
 */
#include "imaging/TextPixmapHeaders.h"

#include <QRegularExpression>

namespace gw::imaging {

namespace {

// Enough for the comments and declarations before the values.
constexpr qint64 kHeadBytes = 64 * 1024;

QByteArray head(QIODevice& device) {
  if (!device.seek(0)) return {};
  return device.read(kHeadBytes);
}

}  // namespace

std::optional<HeaderFacts> xpmHeader(QIODevice& device) {
  const QByteArray text = head(device);
  const qsizetype brace = text.indexOf('{');
  if (brace < 0) return std::nullopt;
  static const QRegularExpression values(QStringLiteral("\"\\s*(\\d+)\\s+(\\d+)\\s+(\\d+)\\s+(\\d+)"));
  // The search starts at the brace so that quoted text in front of it cannot match.
  const QRegularExpressionMatch match = values.match(QString::fromLatin1(text.mid(brace)));
  if (!match.hasMatch()) return std::nullopt;
  const qint64 colours = match.captured(3).toLongLong();
  // Also catches a count too long for 64 bits, which toLongLong turns into 0.
  if (colours <= 0) return std::nullopt;
  return HeaderFacts{match.captured(1).toLongLong(), match.captured(2).toLongLong(),
                     colours <= 256 ? bitsForColourCount(colours) : 24};
}

std::optional<HeaderFacts> xbmHeader(QIODevice& device) {
  const QString text = QString::fromLatin1(head(device));
  static const QRegularExpression width(QStringLiteral("#define\\s+\\S*_width\\s+(\\d+)"));
  static const QRegularExpression height(QStringLiteral("#define\\s+\\S*_height\\s+(\\d+)"));
  const QRegularExpressionMatch w = width.match(text);
  const QRegularExpressionMatch h = height.match(text);
  if (!w.hasMatch() || !h.hasMatch()) return std::nullopt;
  return HeaderFacts{w.captured(1).toLongLong(), h.captured(1).toLongLong(), 1};
}

}  // namespace gw::imaging
