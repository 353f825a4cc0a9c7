#pragma once
// The names "Extract All Icons" writes: the chosen path cut before its
// first '.', then the icon's index and ".ico".

#include <QString>

namespace gw {

inline QString iconNamePrefix(const QString& chosenPath) {
  const qsizetype dot = chosenPath.indexOf(QLatin1Char('.'));
  return dot < 0 ? chosenPath : chosenPath.left(dot);
}

inline QString extractedIconName(const QString& prefix, int index) {
  return prefix + QString::number(index) + QStringLiteral(".ico");
}

}  // namespace gw
