#include "icons/WholeFile.h"

#include <QFile>

#include "imaging/MemoryBudget.h"

namespace gw {

namespace {

Outcome<FileBytes> inProgramNumbers(FileBytes file) {
  const QString why = QString::fromUtf8(FileBytes::describe(file.error()));
  switch (file.error()) {
    case FileBytes::Error::None: return file;
    case FileBytes::Error::Missing: return Failure::of(err::FileNotFound);
    case FileBytes::Error::NotAFile:
    case FileBytes::Error::Unreadable: return Failure::of(err::PathFileAccess);
    case FileBytes::Error::TooLarge: return Failure::of(err::OutOfMemory, why);
    case FileBytes::Error::Changed: return Failure::of(err::PathFileAccess, why);
  }
  return Failure::of(err::PathFileAccess);
}

}  // namespace

Outcome<FileBytes> readWholeFile(const QString& path) {
  return inProgramNumbers(FileBytes::read(QFile::encodeName(path).constData(), kMemoryBudgetBytes));
}

Outcome<FileBytes> readProgramFile(const QString& path) {
  return inProgramNumbers(FileBytes::readProgram(QFile::encodeName(path).constData(), kMemoryBudgetBytes));
}

Outcome<FileBytes> readFileStart(const QString& path, qint64 length) {
  return inProgramNumbers(FileBytes::readStart(QFile::encodeName(path).constData(), length));
}

}  // namespace gw
