/*
 * Reads a folder and keeps the names that fit a pattern, sorted. reread splits the pattern once,
 * tests each name against the result and sorts at the end, since a directory is read in no useful
 * order. A changed folder or pattern has no effect on the names until reread runs again.
 */
#include "album/FolderListing.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <algorithm>
#include <vector>

namespace gw {
namespace {

// A pattern split into its parts: plain "*.ext" parts are tested as
// extensions, anything else by a wildcard expression.
struct CompiledPattern {
  bool matchesAll = false;
  QStringList extensions;  // ".ext", case-folded
  std::vector<QRegularExpression> others;

  explicit CompiledPattern(const QString& pattern) {
    // Empty parts are dropped, so an empty pattern has no parts and matches nothing.
    const QStringList parts = pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString part : parts) {
      part = part.trimmed();
      if (part.isEmpty()) continue;
      if (part == QLatin1String("*") || part == QLatin1String("*.*")) {
        matchesAll = true;
        continue;
      }
      // For "*.ico" the tail is ".ico". "*.tar.gz" counts as an extension too, but "*.[ch]" has a
      // bracket and becomes an expression.
      const QString tail = part.mid(1);
      if (part.startsWith(QLatin1Char('*')) && tail.startsWith(QLatin1Char('.')) && !tail.contains(QLatin1Char('*')) &&
          !tail.contains(QLatin1Char('?')) && !tail.contains(QLatin1Char('['))) {
        extensions << tail.toCaseFolded();
        continue;
      }
      others.emplace_back(QRegularExpression::wildcardToRegularExpression(part),
                          QRegularExpression::CaseInsensitiveOption);
    }
  }

  bool matches(const QString& name) const {
    if (matchesAll) return true;
    if (!extensions.isEmpty()) {
      const QString folded = name.toCaseFolded();
      // The name must be longer than the extension: ".ico" alone does not match "*.ico".
      for (const QString& extension : extensions)
        if (folded.size() > extension.size() && folded.endsWith(extension)) return true;
    }
    for (const QRegularExpression& expression : others)
      if (expression.match(name).hasMatch()) return true;
    return false;
  }
};

}  // namespace

bool FolderListing::matches(const QString& name, const QString& pattern) {
  return CompiledPattern(pattern).matches(name);
}

void FolderListing::sortNames(QStringList& names) {
  std::vector<std::pair<QString, QString>> keyed;
  keyed.reserve(names.size());
  // The folded key is made once for each name, not at each comparison. std::move is only a cast
  // here; the name is emptied when the pair is built, after folding has read it.
  for (QString& name : names) keyed.emplace_back(name.toCaseFolded(), std::move(name));
  std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
    const int folded = a.first.compare(b.first);
    // "A.ico" and "a.ico" share a key, so the exact text decides and "A.ico" comes first.
    return folded != 0 ? folded < 0 : a.second < b.second;
  });
  names.clear();
  for (auto& entry : keyed) names << std::move(entry.second);
}

void FolderListing::reread() {
  names_.clear();
  if (folder_.isEmpty()) return;
  const CompiledPattern pattern(pattern_);
  QDirIterator it(folder_, QDir::Files | QDir::NoDotAndDotDot);
  while (it.hasNext()) {
    it.next();
    const QString name = it.fileName();
    if (name.startsWith(QLatin1Char('.'))) continue;
    if (pattern.matches(name)) names_ << name;
  }
  sortNames(names_);
}

}  // namespace gw
