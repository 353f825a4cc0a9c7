/*
 * Each registry operation is run through an agent that is first given a key, a sub key and a
 * value, and then reports its outcome through its status, error text and value. The effects are
 * checked independently with ReadSetting and WriteSetting or in the settings file itself, because
 * the agent keeps its keys in the same store as the settings.
 */
#include <gtest/gtest.h>

#include "TestEnvironment.h"
#include "settings/RegistryStatus.h"
#include "settings/Settings.h"
#include "settings/clsRegistryAgent.h"

namespace {

using gw::clsRegistryAgent;
namespace registry = gw::settings::registry;
namespace section = gw::settings::section;

clsRegistryAgent agentFor(const QString& key, const QString& sub, const QString& value = {}) {
  clsRegistryAgent agent;
  agent.setRegistryKey(key);
  agent.setSubKey(sub);
  agent.setKeyValue(value);
  return agent;
}

TEST(RegistryAgent, MissingArgumentsAreReportedByEveryOperation) {
  using Operation = void (clsRegistryAgent::*)();
  struct Case {
    const char* name;
    Operation operation;
    bool needsSubKey;
  };
  // CreateKey alone works without a sub key, since the registry key already names the section to
  // make.
  const Case cases[] = {{"CreateKey", &clsRegistryAgent::CreateKey, false},
                        {"DeleteKey", &clsRegistryAgent::DeleteKey, true},
                        {"DeleteValue", &clsRegistryAgent::DeleteValue, true},
                        {"GetValue", &clsRegistryAgent::GetValue, true},
                        {"SetValue", &clsRegistryAgent::SetValue, true}};
  for (const Case& c : cases) {
    // The sub key and the value are filled in so that only the key is missing. The value must come
    // back unchanged, which shows that even GetValue stops before it touches it.
    clsRegistryAgent noKey = agentFor({}, QStringLiteral("Left"), QStringLiteral("kept"));
    (noKey.*c.operation)();
    EXPECT_EQ(noKey.Status(), registry::NoRegistryKey) << c.name;
    EXPECT_EQ(noKey.GetErrorText(), QStringLiteral("You have not provided a registry key.")) << c.name;
    EXPECT_EQ(noKey.KeyValue(), QStringLiteral("kept")) << c.name;

    clsRegistryAgent noSub = agentFor(section::Album, {});
    (noSub.*c.operation)();
    EXPECT_EQ(noSub.Status(), c.needsSubKey ? registry::NoSubKey : registry::Success) << c.name;
    EXPECT_EQ(noSub.GetErrorText(), c.needsSubKey ? QStringLiteral("You have not provided a sub key.") : QString())
        << c.name;
  }
}

TEST(RegistryAgent, ErrorTexts) {
  EXPECT_EQ(clsRegistryAgent::errorText(1009), QStringLiteral("The configuration registry database is corrupt."));
  EXPECT_EQ(clsRegistryAgent::errorText(1013), QStringLiteral("The configuration registry key could not be written."));
  EXPECT_EQ(clsRegistryAgent::errorText(1014),
            QStringLiteral("One of the files in the Registry database had to be recovered by use of a log or "
                           "alternate copy. The recovery was successful."));
  EXPECT_EQ(clsRegistryAgent::errorText(1020),
            QStringLiteral("Cannot create a symbolic link in a Registry key that already has subkeys or values."));
  EXPECT_EQ(
      clsRegistryAgent::errorText(1369),
      QStringLiteral("The transaction state of a Registry subtree is incompatible with the requested operation."));
  // The codes 1009 to 1021 form an unbroken run, with 1369 and two negative ones apart from it.
  // The second loop tries the neighbours on both sides, such as 1008 and 1022, which have no text.
  for (const int code :
       {1009, 1010, 1011, 1012, 1013, 1014, 1015, 1016, 1017, 1018, 1019, 1020, 1021, 1369, -1002, -1003})
    EXPECT_FALSE(clsRegistryAgent::errorText(code).isEmpty()) << code;
  for (const int code : {0, 2, 5, 1008, 1022, -1001, -1004})
    EXPECT_TRUE(clsRegistryAgent::errorText(code).isEmpty()) << code;
}

TEST(RegistryAgent, SetGetAndDeleteValue) {
  clsRegistryAgent set = agentFor(section::Album, QStringLiteral("Left"), QStringLiteral("1200"));
  set.SetValue();
  EXPECT_EQ(set.Status(), registry::Success);

  // Stored as Left, read as LEFT and deleted as left: names are matched without regard to case.
  clsRegistryAgent get = agentFor(section::Album, QStringLiteral("LEFT"));
  get.GetValue();
  EXPECT_EQ(get.Status(), registry::Success);
  EXPECT_EQ(get.KeyValue(), QStringLiteral("1200"));

  // Starts with an old value to show that a failed read clears it, so a caller cannot take it for
  // the stored one.
  clsRegistryAgent missing = agentFor(section::Album, QStringLiteral("Top"), QStringLiteral("stale"));
  missing.GetValue();
  EXPECT_EQ(missing.Status(), registry::NotFound);
  EXPECT_EQ(missing.KeyValue(), QString());

  clsRegistryAgent remove = agentFor(section::Album, QStringLiteral("left"));
  remove.DeleteValue();
  EXPECT_EQ(remove.Status(), registry::Success);
  // The same agent is used again, so the status has to be set anew by each call and not stay at
  // Success.
  remove.DeleteValue();
  EXPECT_EQ(remove.Status(), registry::NotFound);
  EXPECT_EQ(gw::ReadSetting(section::Album, QStringLiteral("Left")), QString());
}

TEST(RegistryAgent, DeleteKeyRemovesTheSubKeyAndEverythingBelowIt) {
  const QString parent = section::Root;
  gw::WriteSetting(section::Album, QStringLiteral("Left"), QStringLiteral("1"));
  gw::WriteSetting(QString(section::Album) + QStringLiteral("\\Inner"), QStringLiteral("X"), QStringLiteral("2"));
  // A neighbouring section that has to survive the first deletion. It also shows later that
  // removing the root takes everything with it.
  gw::WriteSetting(section::Options, QStringLiteral("OpeningScreen"), QStringLiteral("-1"));

  // DeleteKey removes the section named by the key and the sub key together, here the album below
  // the root, along with its Inner section. The lower-case name has to match as well.
  clsRegistryAgent remove = agentFor(parent, QStringLiteral("album"));
  remove.DeleteKey();
  EXPECT_EQ(remove.Status(), registry::Success);
  EXPECT_EQ(gw::ReadSetting(section::Album, QStringLiteral("Left")), QString());
  EXPECT_EQ(gw::ReadSetting(QString(section::Album) + QStringLiteral("\\Inner"), QStringLiteral("X")), QString());
  EXPECT_EQ(gw::ReadSetting(section::Options, QStringLiteral("OpeningScreen")), QStringLiteral("-1"));

  clsRegistryAgent again = agentFor(parent, QStringLiteral("Nothing here"));
  again.DeleteKey();
  EXPECT_EQ(again.Status(), registry::NotFound);

  // Removing the settings root from its parent removes the whole tree.
  clsRegistryAgent everything = agentFor(QStringLiteral("\\Software"), QStringLiteral("Glyphwork 95"));
  everything.DeleteKey();
  EXPECT_EQ(everything.Status(), registry::Success);
  EXPECT_EQ(gw::ReadSetting(section::Options, QStringLiteral("OpeningScreen")), QString());
}

// A value and a section may share a name: Left is both a value of the album and a section below
// it. DeleteValue may remove only the first, whereas DeleteKey with the same arguments would aim
// at the second.
TEST(RegistryAgent, DeleteValueLeavesASubKeyOfTheSameName) {
  gw::WriteSetting(section::Album, QStringLiteral("Left"), QStringLiteral("1"));
  gw::WriteSetting(QString(section::Album) + QStringLiteral("\\Left"), QStringLiteral("Inner"), QStringLiteral("2"));
  clsRegistryAgent remove = agentFor(section::Album, QStringLiteral("Left"));
  remove.DeleteValue();
  EXPECT_EQ(remove.Status(), registry::Success);
  EXPECT_EQ(gw::ReadSetting(section::Album, QStringLiteral("Left")), QString());
  EXPECT_EQ(gw::ReadSetting(QString(section::Album) + QStringLiteral("\\Left"), QStringLiteral("Inner")),
            QStringLiteral("2"));
}

TEST(RegistryAgent, CreateKeyMakesAnEmptySectionOfTheClassesRoot) {
  clsRegistryAgent create = agentFor(QStringLiteral("\\.ico"), {});
  create.CreateKey();
  EXPECT_EQ(create.Status(), registry::Success);
  // An empty section has no value that could be read back, so its header is looked for in the file
  // itself.
  const QByteArray text = gw::test::readFile(gw::test::settingsFilePath());
  EXPECT_TRUE(text.contains("[%classes\\.ico]")) << text.constData();
  // Not the same section as the settings tree's own key of that name.
  EXPECT_EQ(gw::ReadSetting(QStringLiteral("\\.ico"), QStringLiteral("X")), QString());
}

}  // namespace
