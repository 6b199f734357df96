// Where the tune and save.dat are found: the order of the folders, the
// install's folder beside its executable wherever it lies, $XDG_DATA_DIRS
// as it may be set, and the folders named when a file is nowhere.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/DataFolders.h"
#include "support/RunGame.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;
using platform::DataFolders;
using platform::Located;
using Folders = std::vector<std::string>;

// A scratch tree with a start folder, an install (bin/ and share/varnel/),
// a config folder and two shared data folders, empty until a case fills them.
struct Tree {
  std::string root;
  std::string start, bin, install, config, shared1, shared2;
  explicit Tree(const std::string& name) : root(testing::TempDir(name).string() + "/") {
    start = root + "start/";
    bin = root + "prefix/bin/";
    install = root + "prefix/share/varnel/";
    config = root + "config/";
    shared1 = root + "xdg1/varnel/";
    shared2 = root + "xdg2/varnel/";
    for (const std::string& f : {start, bin, install, config, shared1, shared2}) fs::create_directories(f);
  }
  std::string XdgDirs() const { return root + "xdg1:" + root + "xdg2/"; }
  DataFolders Folders(bool withConfig = true) const {
    return DataFolders(start, bin, withConfig ? config : "", XdgDirs());
  }
};

void Put(const std::string& path) {
  std::ofstream(path) << "x";
}

TEST(DataFoldersTest, TheTuneIsTakenFromTheFirstFolderThatHasIt) {
  struct Case {
    const char* name;
    std::vector<std::string Tree::*> holding;
    std::string Tree::*expected;  // null: nowhere
  } cases[] = {
      {"start only", {&Tree::start}, &Tree::start},
      {"start before the install", {&Tree::start, &Tree::install, &Tree::shared1}, &Tree::start},
      {"the install", {&Tree::install, &Tree::shared1}, &Tree::install},
      {"the second shared folder", {&Tree::shared2}, &Tree::shared2},
      {"beside the executable does not count", {&Tree::bin, &Tree::config}, nullptr},
      {"nowhere", {}, nullptr},
  };
  for (const Case& c : cases) {
    Tree t("data-folders-tune");
    for (auto folder : c.holding) Put(t.*folder + "2.ptcop");
    const Located l = t.Folders().Tune("2.ptcop");
    const Folders all = {t.start, t.install, t.shared1, t.shared2};
    if (!c.expected) {
      EXPECT_FALSE(l.found) << c.name;
      // Read where it always was, so the loader names it.
      EXPECT_EQ(l.path, "2.ptcop") << c.name;
      EXPECT_EQ(l.tried, all) << c.name;
      EXPECT_EQ(l.NoneOf(),
                "; it is in none of " + t.start + ", " + t.install + ", " + t.shared1 + ", " + t.shared2)
          << c.name;
      continue;
    }
    EXPECT_TRUE(l.found) << c.name;
    EXPECT_EQ(l.NoneOf(), "") << c.name;
    // Found where the game starts, it is read by its bare name, as always.
    EXPECT_EQ(l.path, c.expected == &Tree::start ? "2.ptcop" : t.*c.expected + "2.ptcop") << c.name;
    const auto last = std::find(all.begin(), all.end(), t.*c.expected);
    EXPECT_EQ(l.tried, Folders(all.begin(), last + 1)) << c.name;
  }
}

TEST(DataFoldersTest, SaveDatIsTheUsersOwnFirstThenBesideTheExecutableThenTheInstall) {
  struct Case {
    const char* name;
    std::vector<std::string Tree::*> holding;
    std::string Tree::*expected;
  } cases[] = {
      {"the user's copy wins", {&Tree::config, &Tree::bin, &Tree::install}, &Tree::config},
      {"beside the executable", {&Tree::bin, &Tree::install, &Tree::shared1}, &Tree::bin},
      {"the install", {&Tree::install, &Tree::shared1}, &Tree::install},
      {"a shared folder", {&Tree::shared2}, &Tree::shared2},
      {"the start folder does not count", {&Tree::start}, nullptr},
  };
  for (const Case& c : cases) {
    Tree t("data-folders-save");
    for (auto folder : c.holding) Put(t.*folder + "save.dat");
    const Located l = t.Folders().Save("save.dat");
    const Folders all = {t.config, t.bin, t.install, t.shared1, t.shared2};
    if (!c.expected) {
      EXPECT_FALSE(l.found) << c.name;
      EXPECT_EQ(l.path, t.bin + "save.dat") << c.name;
      EXPECT_EQ(l.tried, all) << c.name;
      continue;
    }
    EXPECT_TRUE(l.found) << c.name;
    EXPECT_EQ(l.path, t.*c.expected + "save.dat") << c.name;
    const auto last = std::find(all.begin(), all.end(), t.*c.expected);
    EXPECT_EQ(l.tried, Folders(all.begin(), last + 1)) << c.name;
  }
  // Without a config folder (settings kept at their defaults) it is not tried.
  Tree t("data-folders-save-noconfig");
  EXPECT_EQ(t.Folders(false).Save("save.dat").tried, (Folders{t.bin, t.install, t.shared1, t.shared2}));
}

TEST(DataFoldersTest, AnythingOfTheNameCountsSoABrokenTuneIsReportedNotPassedOver) {
  Tree t("data-folders-broken");
  fs::create_directory(t.start + "2.ptcop");
  Put(t.install + "2.ptcop");
  const Located l = t.Folders().Tune("2.ptcop");
  EXPECT_TRUE(l.found);
  EXPECT_EQ(l.path, "2.ptcop");
}

TEST(DataFoldersTest, TheInstallFolderFollowsTheExecutableWhereverItWasMoved) {
  Tree t("data-folders-moved");
  Put(t.install + "2.ptcop");
  fs::rename(t.root + "prefix", t.root + "moved");
  const DataFolders moved(t.start, t.root + "moved/bin", "", t.XdgDirs());
  EXPECT_EQ(moved.InstallFolder(), t.root + "moved/share/varnel/");
  EXPECT_EQ(moved.Tune("2.ptcop").path, t.root + "moved/share/varnel/2.ptcop");
  EXPECT_EQ(DataFolders("/s/", "/opt/varnel/bin/", "", "").InstallFolder(), "/opt/varnel/share/varnel/");
  // An executable folder that is not known gives no install folder.
  EXPECT_EQ(DataFolders("/s/", "", "", "").InstallFolder(), "");
}

TEST(DataFoldersTest, SharedFoldersAreReadAsTheEnvironmentMaySetThem) {
  struct Case {
    const char* dirs;
    Folders expected;  // after the start and the install folders
  } cases[] = {
      // Unset or empty: the default.
      {"", {"/usr/local/share/varnel/", "/usr/share/varnel/"}},
      {"/a:/b/", {"/a/varnel/", "/b/varnel/"}},
      // Empty and relative entries are not folders to look in; a repeat is tried once.
      {"::relative:/a::/a/:./x:/b", {"/a/varnel/", "/b/varnel/"}},
      // The install's own folder, when shared too, is tried once, in its place.
      {"/usr/share:/opt/share", {"/opt/share/varnel/"}},
  };
  for (const Case& c : cases) {
    const Located l = DataFolders("/nonexistent-start/", "/usr/bin/", "", c.dirs).Tune("no-such-file");
    Folders expected = {"/nonexistent-start/", "/usr/share/varnel/"};
    for (const std::string& f : c.expected)
      if (f != "/usr/share/varnel/") expected.push_back(f);
    EXPECT_EQ(l.tried, expected) << c.dirs;
  }
}

}  // namespace
}  // namespace varnel
