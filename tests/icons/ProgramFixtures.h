#pragma once
// Programs and libraries with icon resources for the tests: PE32 and PE32+
// libraries built with Debian's mingw-w64 binutils (windres and ld), and a
// 16-bit NE file built byte by byte.

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QString>

namespace gw::test {

// An icon group of a resource script: its name ("ZAPP" or a number) and
// the icon file it is made of.
struct ResourceIcon {
  QString name;
  QByteArray iconFile;
};

enum class Machine { X86, X64 };

// Builds a library holding the groups in folder; returns its path, or an
// empty string (with the tool's output in why) when the tools fail.
QString buildLibrary(const QString& folder, const QList<ResourceIcon>& groups, Machine machine, QString* why = nullptr);

// A 32 x 32 picture of one colour whose top-left 8 x 8 square is clear.
QImage solidIcon(const QColor& colour, int side = 32);

// An NE file whose icon groups each hold the given images (icon DIBs or
// PNG streams), the images numbered from 1 in order.
QByteArray neFile(const QList<QList<QByteArray>>& groups);

// The file offset of the ".rsrc" section of a PE file, -1 when none.
qint64 resourceSectionOffset(const QByteArray& pe);

}  // namespace gw::test
