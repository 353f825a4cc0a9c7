/*
 * Checks how file names are filtered and sorted, and how a program list is built from names. The
 * listing test uses a real temporary folder and calls reread after each change of folder or
 * pattern; the program list gets its names directly.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "TestEnvironment.h"
#include "album/FolderListing.h"
#include "album/ProgramList.h"

namespace gw {
namespace {

TEST(FolderListing, PatternsMatchWithoutRegardToCase) {
  struct Case {
    const char* name;
    const char* pattern;
    bool matches;
  } cases[] = {
      {"a.ico", "*.ico", true},         {"A.ICO", "*.ico", true},       {"a.icon", "*.ico", false},
      {"lib.DLL", "*.exe;*.dll", true}, {"x.exe", "*.exe;*.dll", true}, {"x.txt", "*.exe;*.dll", false},
      {"README", "*.*", true},          {"any.thing", "*", true},       {"pic1.bmp", "pic?.bmp", true},
      {"pic12.bmp", "pic?.bmp", false}, {"x.gif", "", false},           {"b.gif", " *.gif ; *.png", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FolderListing::matches(c.name, c.pattern), c.matches) << c.name << " / " << c.pattern;
}

TEST(FolderListing, ListsPlainVisibleFilesInAStableNameOrder) {
  QTemporaryDir dir;
  // A.ico and a.ico must be two files, so this needs a case-sensitive file system.
  for (const char* name : {"b.ico", "A.ico", "C.ico", "a.ico", "10.ico", "9.ico", ".hidden.ico", "note.txt"})
    test::writeFile(dir.filePath(name), "x");
  QDir(dir.path()).mkdir("folder.ico");
  FolderListing listing;
  listing.setFolder(dir.path());
  listing.setPattern("*.ico");
  listing.reread();
  // Names compare character by character, so 10 precedes 9; case only breaks ties, as with A.ico
  // and a.ico.
  EXPECT_EQ(listing.names(), (QStringList{"10.ico", "9.ico", "A.ico", "a.ico", "b.ico", "C.ico"}));
  listing.setPattern("*.*");
  listing.reread();
  // Eight files were written; the hidden one and the folder don't count.
  EXPECT_EQ(listing.count(), 7);
  listing.setFolder(dir.filePath("missing"));
  listing.reread();
  EXPECT_EQ(listing.count(), 0);
}

TEST(ProgramList, CalcDirKeepsProgramsAndLibraries) {
  ProgramList programs;
  programs.CalcDir("/f/", {"a.dll", "b.EXE", "c.ico", "d.exe.txt", "dll"});
  EXPECT_EQ(programs.entries(), (QStringList{"/f/a.dll", "/f/b.EXE", "/f/dll"}));
  EXPECT_EQ(programs.selected(), "/f/a.dll");
  // The longest entries, such as "/f/a.dll", have 8 characters, at 12 twips each.
  EXPECT_EQ(programs.widthTwips(), 12 * 8);
  programs.removeSelected();
  EXPECT_EQ(programs.selected(), "/f/b.EXE");
  // A new call replaces the old entries and selection.
  programs.CalcDir("/f/", {"x.ico"});
  EXPECT_TRUE(programs.isEmpty());
  EXPECT_EQ(programs.selected(), QString());
}

}  // namespace
}  // namespace gw
