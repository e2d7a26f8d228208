#include "desktop/module_paths.h"

#include <gtest/gtest.h>

#include "platform/core/module_path.h"

TEST(ModulePaths, SplitsTheExecutablesPathOnceAndKeepsIt) {
  struct Case {
    std::u16string path;
    std::u16string folder;
    std::u16string base;
  } cases[] = {
      {u"/opt/kavro/bin/kavro", u"/opt/kavro/bin/", u"kavro"},
      {u"/opt/kavro/bin/kavro.bin", u"/opt/kavro/bin/", u"kavro"},
      {u"/opt/k.v/kavro", u"/opt/k.v/", u"kavro"},         // a dot in a folder is no extension
      {u"/home/u/快玩.tar.gz", u"/home/u/", u"快玩.tar"},  // only the last extension goes
      {u"/home/u/my games/kavro", u"/home/u/my games/", u"kavro"},
  };
  for (const auto& c : cases) {
    kavro::platform::SetModulePathOverride(c.path);
    ModulePaths::Reset();
    EXPECT_EQ(ModulePaths::BaseName().str(), c.base);  // any accessor fills the record
    EXPECT_EQ(ModulePaths::FullPath().str(), c.path);
    EXPECT_EQ(ModulePaths::Folder().str(), c.folder);
  }
  // Filled once: moving the executable afterwards changes nothing.
  kavro::platform::SetModulePathOverride(u"/elsewhere/other");
  EXPECT_EQ(ModulePaths::FullPath().str(), cases[std::size(cases) - 1].path);
  kavro::platform::SetModulePathOverride({});
  ModulePaths::Reset();
}

TEST(ModulePaths, APathThatDoesNotFitTheBufferLeavesEveryPieceEmpty) {
  const std::u16string fits = u"/opt/" + std::u16string(254, u'k');  // 259 units and the terminator
  const std::u16string too_long = fits + u"k";
  kavro::platform::SetModulePathOverride(fits);
  ModulePaths::Reset();
  EXPECT_EQ(ModulePaths::FullPath().str(), fits);
  kavro::platform::SetModulePathOverride(too_long);
  ModulePaths::Reset();
  // Cut to fit, it would name another file.
  EXPECT_TRUE(ModulePaths::FullPath().IsEmpty());
  EXPECT_TRUE(ModulePaths::Folder().IsEmpty());
  EXPECT_TRUE(ModulePaths::BaseName().IsEmpty());
  kavro::platform::SetModulePathOverride({});
  ModulePaths::Reset();
}
