#pragma once
// A scalable picture rewritten so that rendering it reads nothing outside
// the document. Qt SVG would load the file an <image> names (relative to
// the working folder or absolute) and the style sheet of an
// "xml-stylesheet" instruction; here the document is parsed and written
// again, keeping elements, attributes and text, and dropping:
// - every element with a reference ("href" in any namespace) that is
//   neither a fragment of the document ("#id") nor an embedded picture of
//   pixels (a base64 "data:" PNG, JPEG, GIF, BMP or WebP: embedded SVG
//   could name files in turn);
// - processing instructions, the document type (its entities are already
//   replaced by the parser) and entity references left unresolved.
// Text is kept: rendering it takes a QGuiApplication, which every process
// that renders a picture from outside has (platform/WindowlessApplication.h).

#include <QByteArray>

#include "platform/Failure.h"

namespace gw::imaging {

// The document of an SVG or SVGZ file (inflated), self-contained; 20009
// when it is no well-formed XML with an <svg> root.
Outcome<QByteArray> selfContainedSvg(const QByteArray& file);

}  // namespace gw::imaging
