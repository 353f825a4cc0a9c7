#pragma once
// Reads a printed PDF back through poppler-utils: the page count
// (pdfinfo), the words of each page with their boxes in points
// (pdftotext -bbox) and a page as pixels (pdftoppm).

#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <vector>

namespace gw::test {

struct PdfWord {
  QString text;
  QRectF box;  // points from the page's top-left corner
};

struct PdfPage {
  std::vector<PdfWord> words;
  // The words in reading order, joined by single spaces.
  QString text() const;
  // The first word that is exactly text; null box when missing.
  const PdfWord* find(const QString& text) const;
};

int pdfPageCount(const QString& path);
std::vector<PdfPage> pdfWords(const QString& path);
// Page (from 1) rendered at dotsPerInch.
QImage pdfPageImage(const QString& path, int page, int dotsPerInch);

}  // namespace gw::test
