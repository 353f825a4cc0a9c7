/*
 * Runs the poppler command line tools on a PDF and turns what they produce into values a test can
 * compare. Page count and words are parsed from a tool's standard output, while a page image goes
 * through a file in a temporary folder. Each call starts its own process and waits for it, and
 * nothing is kept between calls. A tool that does not run shows up as -1, an empty list or a null
 * image, not as an error.
 */
#include "PdfPages.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace gw::test {

namespace {

// A program that cannot start or needs more than 60 seconds gives a null string, which the
// callers' patterns simply do not match.
QString run(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(60000)) return {};
  return QString::fromUtf8(process.readAllStandardOutput());
}

QString unescape(QString text) {
  text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
  text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
  text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
  // The ampersand has to come last: "&amp;lt;" stands for the text "&lt;", and replacing "&amp;"
  // first would turn it into "<".
  text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
  return text;
}

}  // namespace

QString PdfPage::text() const {
  QStringList parts;
  for (const PdfWord& word : words) parts << word.text;
  return parts.join(QLatin1Char(' '));
}

// The pointer leads into this page's own list, so it is valid only while the page lives and its
// words stay unchanged.
const PdfWord* PdfPage::find(const QString& text) const {
  for (const PdfWord& word : words)
    if (word.text == text) return &word;
  return nullptr;
}

int pdfPageCount(const QString& path) {
  // MultilineOption lets ^ match at the start of each line, as the count is not on the first line
  // of the output.
  const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption);
  const auto match = pages.match(run(QStringLiteral("pdfinfo"), {path}));
  return match.hasMatch() ? match.captured(1).toInt() : -1;
}

std::vector<PdfPage> pdfWords(const QString& path) {
  const QString html = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
  std::vector<PdfPage> pages;
  // One pattern finds both page starts and words, so matches come in document order and each word
  // belongs to the page opened last.
  static const QRegularExpression token(QStringLiteral(
      "<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
  auto it = token.globalMatch(html);
  while (it.hasNext()) {
    const auto match = it.next();
    if (match.captured(0) == QLatin1String("<page ")) {
      pages.emplace_back();
      continue;
    }
    // Keeps back() valid should a word come before any page tag.
    if (pages.empty()) pages.emplace_back();
    const double x0 = match.captured(1).toDouble();
    const double y0 = match.captured(2).toDouble();
    pages.back().words.push_back(
        {unescape(match.captured(5)),
         QRectF(QPointF(x0, y0), QPointF(match.captured(3).toDouble(), match.captured(4).toDouble()))});
  }
  return pages;
}

QImage pdfPageImage(const QString& path, int page, int dotsPerInch) {
  QTemporaryDir folder;
  const QString stem = folder.filePath(QStringLiteral("page"));
  // With -singlefile the tool adds no page number to the name, so the result is exactly the stem
  // plus ".png". The image is loaded before the temporary folder is removed on return.
  run(QStringLiteral("pdftoppm"),
      {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dotsPerInch), QStringLiteral("-f"),
       QString::number(page), QStringLiteral("-l"), QString::number(page), QStringLiteral("-singlefile"), path, stem});
  return QImage(stem + QStringLiteral(".png"));
}

}  // namespace gw::test
