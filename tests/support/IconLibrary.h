#pragma once
// PE libraries holding icon groups, built for the tests with Debian's
// mingw-w64 binutils (windres and ld).

#include <QByteArray>
#include <QList>
#include <QString>
#include <ostream>

namespace gw::test {

// An icon group of a resource script: its name ("ZAPP" or a number) and
// the icon file it is made of.
struct ResourceIcon {
  QString name;
  QByteArray iconFile;
};

enum class Machine { X86, X64 };
inline void PrintTo(Machine machine, std::ostream* os) { *os << (machine == Machine::X64 ? "PE32+" : "PE32"); }

// Builds a library holding the groups in folder and returns its path; the
// resource script and the other intermediate files are removed again. Empty
// (with the tool's output in why) when the tools fail or are missing. The
// library is "icons64.dll" or "icons32.dll" unless a name is given. With
// paddingBytes, the library also holds a data resource of that many bytes
// (a large library whose icons are a small part of it).
QString buildLibrary(const QString& folder, const QList<ResourceIcon>& groups, Machine machine = Machine::X64,
                     QString* why = nullptr, const QString& libraryName = {}, qint64 paddingBytes = 0);

}  // namespace gw::test
