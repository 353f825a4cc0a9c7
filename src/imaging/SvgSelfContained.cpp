#include "imaging/SvgSelfContained.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include "imaging/GzipInflate.h"
#include "imaging/MemoryBudget.h"

namespace gw::imaging {

namespace {

// The largest document an SVGZ file may inflate to.
constexpr qint64 kMostDocumentBytes = kMemoryBudgetBytes / 16;

QStringView localName(QStringView qualified) {
  const qsizetype colon = qualified.lastIndexOf(QLatin1Char(':'));
  return colon < 0 ? qualified : qualified.mid(colon + 1);
}

bool isPixelPicture(const QByteArray& bytes) {
  return bytes.startsWith("\x89PNG\r\n\x1A\n") || bytes.startsWith("\xFF\xD8\xFF") || bytes.startsWith("GIF87a") ||
         bytes.startsWith("GIF89a") || bytes.startsWith("BM") ||
         (bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP");
}

// A reference Qt SVG may follow without leaving the document. Qt decodes a
// "data" reference from after its last "base64,", and takes any picture
// format from the bytes' contents: so are they checked here.
bool staysInside(QStringView reference) {
  const QStringView value = reference.trimmed();
  if (value.startsWith(QLatin1Char('#'))) return true;
  if (!value.startsWith(QLatin1String("data"))) return false;
  const qsizetype at = value.lastIndexOf(QLatin1String("base64,"));
  if (at < 0) return false;
  return isPixelPicture(QByteArray::fromBase64(value.mid(at + 7).toLatin1()));
}

// Whether an element refers outside the document: such an element is left
// out whole (an <image> without its picture draws nothing anyway).
bool refersOutside(const QXmlStreamAttributes& attributes) {
  for (const QXmlStreamAttribute& attribute : attributes)
    if (localName(attribute.qualifiedName()) == QLatin1String("href") && !staysInside(attribute.value())) return true;
  return false;
}

QXmlStreamAttributes copied(const QXmlStreamAttributes& attributes) {
  QXmlStreamAttributes kept;
  for (const QXmlStreamAttribute& attribute : attributes)
    kept.append(attribute.qualifiedName().toString(), attribute.value().toString());
  return kept;
}

}  // namespace

Outcome<QByteArray> selfContainedSvg(const QByteArray& file) {
  QByteArray document = file;
  if (isGzip(file)) {
    std::optional<QByteArray> inflated = inflateGzip(file, kMostDocumentBytes);
    if (!inflated) return Failure::of(err::NotAnImage);
    document = std::move(*inflated);
  }
  QXmlStreamReader reader(document);
  // As Qt SVG reads it: prefixes are part of the names.
  reader.setNamespaceProcessing(false);
  QByteArray out;
  QXmlStreamWriter writer(&out);
  bool sawRoot = false;
  while (!reader.atEnd()) {
    switch (reader.readNext()) {
      case QXmlStreamReader::StartElement:
        if (!sawRoot) {
          // The root is the picture: one that refers outside leaves nothing to draw.
          if (localName(reader.qualifiedName()) != QLatin1String("svg") || refersOutside(reader.attributes()))
            return Failure::of(err::NotAnImage);
          sawRoot = true;
        }
        if (refersOutside(reader.attributes())) {
          reader.skipCurrentElement();
          break;
        }
        writer.writeStartElement(reader.qualifiedName().toString());
        writer.writeAttributes(copied(reader.attributes()));
        break;
      case QXmlStreamReader::EndElement: writer.writeEndElement(); break;
      case QXmlStreamReader::Characters:
        if (reader.isCDATA())
          writer.writeCDATA(reader.text().toString());
        else
          writer.writeCharacters(reader.text().toString());
        break;
      default: break;  // document type, comments, processing instructions, entity references
    }
  }
  if (reader.hasError() || !sawRoot) return Failure::of(err::NotAnImage);
  return out;
}

}  // namespace gw::imaging
