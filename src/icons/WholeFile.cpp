#include "icons/WholeFile.h"

#include <QFile>

#include "imaging/MemoryBudget.h"

namespace gw {

Outcome<FileBytes> readWholeFile(const QString& path) {
  FileBytes file = FileBytes::read(QFile::encodeName(path).constData(), kMemoryBudgetBytes);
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

}  // namespace gw
