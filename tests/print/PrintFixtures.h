#pragma once
// Small fixtures of the printing tests: PDF printers, image and icon files,
// a library with icons, and a sheet source over a plain list of names.

#include <QColor>
#include <QPrinter>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "print/SheetSource.h"

namespace gw::test {

// A printer writing a Letter-size PDF at dotsPerInch with no margins, so
// printer dots count from the paper's corner.
std::unique_ptr<QPrinter> pdfPrinter(const QString& path, int dotsPerInch = 600);

QString makeImage(const QString& path, const QColor& color, int width = 40, int height = 40);
QString makeIcon(const QString& path, const QColor& color);
// A PE32+ library holding count icons; empty when the tools are missing.
QString makeLibrary(const QString& folder, const QString& name, int count);

class ListSource : public SheetSource {
 public:
  SheetMode mode() const override { return mode_; }
  qint64 entriesShown() const override { return shown_; }
  QString folder() const override { return folder_; }
  QString entryName(qint64 entry) const override {
    return entry >= 0 && entry < names_.size() ? names_[entry] : QString();
  }
  QString program() const override { return program_; }
  void makeCurrent(qint64 entry) override { current_.push_back(entry); }

  SheetMode mode_ = SheetMode::Listing;
  qint64 shown_ = 0;
  QString folder_;
  QStringList names_;
  QString program_;
  std::vector<qint64> current_;
};

}  // namespace gw::test

#include <ostream>

// Readable QStrings in test failures.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
