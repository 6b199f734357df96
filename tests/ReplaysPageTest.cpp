// The replays page of the title's panel: every bout left shows there, newest
// first, with its date, mode, weapons and winner; the one selected can be
// watched or deleted, and a file that does not read says so.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "app/MainForm.h"
#include "app/TMenuPanel.h"
#include "match/BoutWatch.h"
#include "replay/ReplayWriter.h"
#include "support/NullPlatform.h"
#include "support/RunGame.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;

struct ReplaysPageTest : ::testing::Test {
  fs::path home = testing::TempDir("replays-page");
  std::string savedHome = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
  testing::NullPlatform np;
  std::unique_ptr<TForm1> form;

  ReplaysPageTest() {
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    form = np.Start();
  }
  ~ReplaysPageTest() override { setenv("XDG_DATA_HOME", savedHome.c_str(), 1); }

  TMenuPanel& Panel() { return *form->MenuMode; }
  // A training bout of `ticks` steps with the first sword, left for the title.
  void PlayTraining(int ticks) {
    form->TreButtonClick();
    form->DXDrawMouseDown(platform::PlatformEvent::mbLeft, 319, 455);  // Start
    ASSERT_EQ(form->ScreenMode, smBattle);
    for (int i = 0; i < ticks; ++i) form->DXTimerTimer(0);
    form->ChengeWindowMode(smBattle, smTitle);
  }
  void OpenPage() {
    form->ReplaysButtonClick();
    ASSERT_EQ(Panel().Pages(Panel().ActivePageIndex()), Panel().Replays);
  }
  fs::path Folder() { return home / "varnel" / "replays"; }
};

TEST_F(ReplaysPageTest, BoutsShowNewestFirstAndCanBeWatchedOrDeleted) {
  OpenPage();
  EXPECT_TRUE(Panel().ReplayList->Items().empty());
  EXPECT_EQ(Panel().ReplayStatus->Caption, "保存されたリプレイはありません");
  form->SingleButtonClick();

  PlayTraining(90);
  PlayTraining(30);
  std::ofstream(Folder() / "29991231-235959_sword0_sword0.vrp") << "not a replay";
  OpenPage();
  const std::vector<std::string>& rows = Panel().ReplayList->Items();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], "読めないファイル 29991231-235959_sword0_sword0.vrp");
  for (int i : {1, 2}) {
    EXPECT_NE(rows[i].find(" 練習 剣1対剣1 中断"), std::string::npos) << rows[i];
  }
  EXPECT_EQ(Panel().ReplayList->ItemIndex(), 0);

  // The file that does not read cannot be watched; the title stays.
  form->WatchButtonClick();
  EXPECT_EQ(form->ScreenMode, smTitle);
  EXPECT_EQ(Panel().ReplayStatus->Caption, "このリプレイは見られません");

  // 削除 asks first; chosen elsewhere in between, it asks again; a second
  // press deletes it, leaving the two bouts.
  form->DeleteButtonClick();
  EXPECT_TRUE(fs::exists(Folder() / "29991231-235959_sword0_sword0.vrp"));
  EXPECT_EQ(Panel().ReplayStatus->Caption, "もう一度「削除」で消します");
  Panel().ReplayList->SetItemIndex(1);
  form->DeleteButtonClick();
  Panel().ReplayList->SetItemIndex(0);
  form->DeleteButtonClick();
  ASSERT_EQ(Panel().ReplayList->Items().size(), 3u);
  form->DeleteButtonClick();
  ASSERT_EQ(Panel().ReplayList->Items().size(), 2u);
  EXPECT_FALSE(fs::exists(Folder() / "29991231-235959_sword0_sword0.vrp"));
  Panel().ReplayList->SetItemIndex(0);
  form->WatchButtonClick();
  ASSERT_EQ(form->ScreenMode, smBattle);
  ASSERT_TRUE(form->Watch);
  EXPECT_EQ(form->Watch->Timeline().End(), 30u);
  for (int i = 0; i < 30; ++i) form->DXTimerTimer(0);
  EXPECT_TRUE(form->Watch->Finished());
  EXPECT_FALSE(form->Watch->Timeline().Difference());
  // Leaving the watched bout saves nothing, and the page shows again.
  form->ChengeWindowMode(smBattle, smTitle);
  EXPECT_FALSE(form->Watch);
  EXPECT_EQ(Panel().Pages(Panel().ActivePageIndex()), Panel().Replays);
  EXPECT_EQ(Panel().ReplayList->Items().size(), 2u);
  form->SingleButtonClick();
  EXPECT_EQ(Panel().ActivePageIndex(), 0);
}

// The list reads each file's header only: a replay whose body is damaged
// still lists by its date and weapons, and says it cannot be watched when
// chosen.
TEST_F(ReplaysPageTest, TheListShowsEachFileByItsHeaderAlone) {
  PlayTraining(90);
  std::vector<fs::path> files = replay::ReplayStore(Folder()).Files();
  ASSERT_EQ(files.size(), 1u);
  const auto size = fs::file_size(files[0]);
  fs::resize_file(files[0], size - 20);
  OpenPage();
  const std::vector<std::string>& rows = Panel().ReplayList->Items();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_NE(rows[0].find(" 練習 剣1対剣1 中断"), std::string::npos) << rows[0];
  form->WatchButtonClick();
  EXPECT_EQ(form->ScreenMode, smTitle);
  EXPECT_EQ(Panel().ReplayStatus->Caption, "このリプレイは見られません");
}

TEST_F(ReplaysPageTest, TheWatcherSaysOnScreenWhereAReplayStopsMatching) {
  PlayTraining(150);
  std::vector<fs::path> files = replay::ReplayStore(Folder()).Files();
  ASSERT_EQ(files.size(), 1u);
  std::string error;
  std::optional<replay::BoutReplay> recorded = replay::LoadReplayFile(files[0], &error);
  ASSERT_TRUE(recorded) << error;
  // Player 1 walks for one tick more than it did, as an edited file would.
  replay::BoutReplay edited = *recorded;
  std::vector<TickInput> inputs = edited.Inputs();
  inputs[10].player[0].bits ^= Controls::kRight;
  edited.runs[0].clear();
  for (const TickInput& input : inputs) replay::AppendControls(edited.runs[0], input.player[0]);
  std::ofstream(home / "edited.vrp", std::ios::binary) << replay::EncodeReplay(edited);

  ASSERT_TRUE(form->StartWatching((home / "edited.vrp").string(), &error)) << error;
  for (int i = 0; i < 59; ++i) form->DXTimerTimer(0);
  EXPECT_FALSE(form->Watch->Finished());
  EXPECT_EQ(form->Watch->StatusLine(), "リプレイ 0.9 / 2.5 秒 ×1");
  form->DXTimerTimer(0);
  EXPECT_TRUE(form->Watch->Finished());
  EXPECT_EQ(form->Watch->StatusLine(),
            "リプレイ 1.0 / 2.5 秒 ×1 1.0 秒で記録と食い違いました（同じルール: ファイルの破損か不具合）");
  // It goes no further.
  for (int i = 0; i < 10; ++i) form->DXTimerTimer(0);
  EXPECT_EQ(form->Watch->Timeline().Tick(), 60u);
}

}  // namespace
}  // namespace varnel
