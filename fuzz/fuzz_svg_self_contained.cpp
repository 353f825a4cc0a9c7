// The rewriting of SVG documents on arbitrary bytes: whatever it gives
// back parses again, and holds no reference that leaves the document.

#include <QXmlStreamReader>

#include "FuzzSupport.h"
#include "imaging/SvgSelfContained.h"

// Rewrites the input with selfContainedSvg and walks the result token by token, trapping at the
// first broken property; a refused input ends the run without a finding.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const gw::Outcome<QByteArray> document = gw::imaging::selfContainedSvg(gw::fuzz::bytesOf(data, size));
  if (!document) return 0;
  QXmlStreamReader reader(*document);
  // With this off, a prefix that is used but never declared is no parse error.
  reader.setNamespaceProcessing(false);
  while (!reader.atEnd()) {
    const QXmlStreamReader::TokenType token = reader.readNext();
    gw::fuzz::require(token != QXmlStreamReader::ProcessingInstruction && token != QXmlStreamReader::DTD &&
                      token != QXmlStreamReader::EntityReference);
    if (token != QXmlStreamReader::StartElement) continue;
    for (const QXmlStreamAttribute& attribute : reader.attributes()) {
      const QStringView name = attribute.qualifiedName();
      // Matches the plain name and a prefixed one such as xlink:href.
      if (name == QLatin1String("href") || name.endsWith(QLatin1String(":href"))) {
        const QStringView value = attribute.value().trimmed();
        // An empty value traps too, since it has neither start.
        gw::fuzz::require(value.startsWith(QLatin1Char('#')) || value.startsWith(QLatin1String("data")));
      }
    }
  }
  // atEnd() is also true after a parse error, so only this check tells a malformed document from a
  // finished one.
  gw::fuzz::require(!reader.hasError());
  return 0;
}
