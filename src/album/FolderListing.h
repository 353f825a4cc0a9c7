#pragma once
// The album's folder listing: the names (without folder) of the plain files
// of one folder that match a pattern, in name order. Hidden (dot) files,
// folders and special files are not listed.
//
// Name order: names compare by their Unicode case folding first (so "b.ico"
// sits between "A.ico" and "C.ico"), and names that fold alike by their
// exact code points, which makes the order total and the same on every run,
// whatever the locale. Digits compare as characters ("10" before "9").

#include <QString>
#include <QStringList>

namespace gw {

class FolderListing {
 public:
  // "*.ico", "*.exe;*.dll", "*.*": patterns separated by ';', '*' and '?'
  // wildcards, letter case ignored. "*" and "*.*" match every name.
  void setPattern(const QString& pattern) { pattern_ = pattern; }
  const QString& pattern() const { return pattern_; }
  void setFolder(const QString& folder) { folder_ = folder; }
  const QString& folder() const { return folder_; }

  // Reads the folder again; an unreadable or missing folder lists nothing.
  void reread();

  const QStringList& names() const { return names_; }
  int count() const { return int(names_.size()); }
  QString name(int index) const { return index >= 0 && index < count() ? names_[index] : QString(); }

  // True when the name matches one of the patterns.
  static bool matches(const QString& name, const QString& pattern);
  // Sorts names into the listing's name order.
  static void sortNames(QStringList& names);

 private:
  QString folder_;
  QString pattern_ = QStringLiteral("*.*");
  QStringList names_;
};

}  // namespace gw
