// The replays page of the title's panel: every bout left shows there, newest
// first, with its date, mode, weapons and winner; the one selected can be
// watched or deleted (削除 asks first), and a file that does not read says so.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "app/MainForm.h"
#include "app/ReplayRow.h"
#include "screens/Battle.h"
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
  // The newest first: 30 ticks, then 90 (1.5 s), by the unnamed player 1.
  EXPECT_NE(rows[1].find(" 練習 1P 0:00 中断"), std::string::npos) << rows[1];
  EXPECT_NE(rows[2].find(" 練習 1P 0:01 中断"), std::string::npos) << rows[2];
  EXPECT_EQ(Panel().ReplayList->ItemIndex(), 0);

  // The file that does not read cannot be watched; the title stays.
  form->WatchButtonClick();
  EXPECT_EQ(form->ScreenMode, smTitle);
  EXPECT_EQ(Panel().ReplayStatus->Caption, "このリプレイは見られません");

  // 削除 first names the row and asks; another row chosen asks anew; the
  // second press on the same row deletes it.
  form->DeleteButtonClick();
  EXPECT_TRUE(fs::exists(Folder() / "29991231-235959_sword0_sword0.vrp"));
  EXPECT_EQ(Panel().ReplayStatus->Caption, "削除: 読めないファイル 29991231-235959_sword0_sword0.vrp");
  EXPECT_EQ(Panel().DeleteButton->Caption, "本当に削除");
  Panel().ReplayList->SetItemIndex(1);
  EXPECT_EQ(Panel().DeleteButton->Caption, "削除");
  EXPECT_EQ(Panel().ReplayStatus->Caption, "");
  form->DeleteButtonClick();
  EXPECT_EQ(Panel().ReplayStatus->Caption, "削除: " + rows[1]);
  Panel().ReplayList->SetItemIndex(0);
  form->DeleteButtonClick();
  ASSERT_EQ(Panel().ReplayList->Items().size(), 3u);
  // Deleting it leaves the two bouts; watching the newest plays its 30 ticks.
  form->DeleteButtonClick();
  EXPECT_EQ(Panel().DeleteButton->Caption, "削除");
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

// 保護 marks the selected replay kept (a star on its row, its file renamed
// so the prune leaves it) and stays on it; pressed again it lets it go.
TEST_F(ReplaysPageTest, TheKeepButtonMarksTheSelectedReplayAndLetsItGoAgain) {
  PlayTraining(30);
  PlayTraining(90);
  OpenPage();
  ASSERT_EQ(Panel().ReplayList->Items().size(), 2u);
  EXPECT_EQ(Panel().KeepButton->Caption, "保護");
  Panel().ReplayList->SetItemIndex(1);
  const fs::path file = replay::ReplayStore(Folder()).Files()[1];
  form->KeepButtonClick();
  const std::vector<std::string>& rows = Panel().ReplayList->Items();
  ASSERT_EQ(rows.size(), 2u);
  // (Both bouts are of the same second: the kept name may sort first.)
  const int at = Panel().ReplayList->ItemIndex();
  ASSERT_TRUE(at == 0 || at == 1);
  EXPECT_EQ(rows[at].rfind("★", 0), 0u) << rows[at];
  EXPECT_NE(rows[1 - at].rfind("★", 0), 0u) << rows[1 - at];
  EXPECT_EQ(Panel().KeepButton->Caption, "保護解除");
  EXPECT_FALSE(fs::exists(file));
  EXPECT_TRUE(fs::exists(Folder() / (file.stem().string() + "_kept.vrp")));
  // The other row's caption is its own; back on the kept one, it is undone.
  Panel().ReplayList->SetItemIndex(1 - at);
  EXPECT_EQ(Panel().KeepButton->Caption, "保護");
  Panel().ReplayList->SetItemIndex(at);
  form->KeepButtonClick();
  EXPECT_TRUE(fs::exists(file));
  for (const std::string& row : Panel().ReplayList->Items()) EXPECT_NE(row.rfind("★", 0), 0u) << row;
  EXPECT_EQ(Panel().KeepButton->Caption, "保護");
}

// The watcher's seek bar: a click on it shows the bout from that tick on,
// a click beside it does nothing; the bar shows the part played and a notch
// at each of the replay's hash marks.
TEST_F(ReplaysPageTest, TheSeekBarGoesWhereItIsClickedAndShowsTheHashMarks) {
  PlayTraining(300);
  OpenPage();
  form->WatchButtonClick();
  ASSERT_TRUE(form->Watch);
  const uint32_t end = form->Watch->Timeline().End();
  ASSERT_EQ(end, 300u);
  for (int i = 0; i < 10; ++i) form->DXTimerTimer(0);
  ASSERT_EQ(form->Watch->Timeline().Tick(), 10u);
  form->DXDrawMouseDown(platform::PlatformEvent::mbLeft, SeekBarX(200, end), 300);  // above the bar
  form->DXTimerTimer(0);
  EXPECT_EQ(form->Watch->Timeline().Tick(), 11u);
  form->DXDrawMouseDown(platform::PlatformEvent::mbLeft, SeekBarX(200, end), kSeekBar.top + 3);
  form->DXTimerTimer(0);
  // The tick clicked, then the frame's own step.
  EXPECT_EQ(form->Watch->Timeline().Tick(), 201u);
  EXPECT_EQ(BoutOver, false);
  // Back before where it was, too.
  form->DXDrawMouseDown(platform::PlatformEvent::mbLeft, SeekBarX(60, end), kSeekBar.bottom);
  form->DXTimerTimer(0);
  EXPECT_EQ(form->Watch->Timeline().Tick(), 61u);
  const Surface& back = form->DXDraw->BackSurface();
  // Marks after ticks 0, 60, ... 300: a notch on the bar's top edge at each.
  for (uint32_t tick : {120u, 180u, 240u}) {
    EXPECT_EQ(back.Pixel(SeekBarX(tick, end), kSeekBar.top) & 0xFFFFFF, 0xFFD040u) << tick;
    EXPECT_EQ(back.Pixel(SeekBarX(tick, end) + 3, kSeekBar.top) & 0xFFFFFF, 0x303030u) << tick;
  }
  // Lit up to the tick shown, dark after it.
  EXPECT_EQ(back.Pixel(SeekBarX(30, end), kSeekBar.top + 3) & 0xFFFFFF, 0xC0C0C0u);
  EXPECT_EQ(back.Pixel(SeekBarX(200, end), kSeekBar.top + 3) & 0xFFFFFF, 0x303030u);
}

TEST(SeekBarTest, APointOfTheBarStandsForATickAndBack) {
  struct Case {
    uint32_t end;
  } cases[] = {{1}, {59}, {300}, {624}, {648000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.end);
    EXPECT_EQ(SeekBarTick(kSeekBar.left, c.end), 0u);
    EXPECT_EQ(SeekBarTick(kSeekBar.right, c.end), c.end);
    EXPECT_EQ(SeekBarTick(kSeekBar.left - 50, c.end), 0u);
    EXPECT_EQ(SeekBarTick(kSeekBar.right + 50, c.end), c.end);
    for (int x = kSeekBar.left; x <= kSeekBar.right; x += 13) {
      const uint32_t tick = SeekBarTick(x, c.end);
      EXPECT_LE(SeekBarX(tick, c.end), x);
      EXPECT_GE(SeekBarX(tick + 1, c.end), x) << x;
    }
    // A tick's own point is that tick, where a pixel is a tick or more.
    if (c.end <= static_cast<uint32_t>(kSeekBar.Width())) {
      for (uint32_t t = 0; t <= c.end; ++t) EXPECT_EQ(SeekBarTick(SeekBarX(t, c.end), c.end), t);
    }
  }
}

// A row names who played (the CPU by its level, a long name cut with an
// ellipsis, an unnamed player by number), how long and who won, by name.
TEST(ReplayRowTest, NamesThePlayersTheLengthAndTheWinner) {
  using replay::PlayerKind;
  using replay::ReplayMode;
  using replay::ReplayOutcome;
  struct Case {
    ReplayMode mode;
    ReplayOutcome outcome;
    const char *name1, *name2;
    PlayerKind kind2;
    uint32_t ticks;
    const char *japanese, *english;
  } cases[] = {
      {ReplayMode::kCpu, ReplayOutcome::kPlayer1, "アリス", "", PlayerKind::kCpu, 3900,
       " CPU アリス対CPU Lv3 1:05 アリスの勝ち", " CPU アリス v CPU Lv3 1:05 アリス won"},
      {ReplayMode::kVersus, ReplayOutcome::kPlayer2, "", "", PlayerKind::kLocal, 59,
       " 対戦 1P対2P 0:00 2Pの勝ち", " Versus P1 v P2 0:00 P2 won"},
      {ReplayMode::kOnline, ReplayOutcome::kPlayer2, "Bob", "ABCDEFGHIJK", PlayerKind::kRemote, 36000,
       " 通信 Bob対ABCDEFGHI… 10:00 ABCDEFGHI…の勝ち", " Online Bob v ABCDEFGHI… 10:00 ABCDEFGHI… won"},
      {ReplayMode::kVersus, ReplayOutcome::kBothFell, "ABCDEFGHIJ", "B", PlayerKind::kLocal, 600,
       " 対戦 ABCDEFGHIJ対B 0:10 相打ち", " Versus ABCDEFGHIJ v B 0:10 draw"},
      {ReplayMode::kTraining, ReplayOutcome::kUndecided, "アリス", "アリス", PlayerKind::kLocal, 120,
       " 練習 アリス 0:02 中断", " Training アリス 0:02 left"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.english);
    replay::ReplayEntry entry;
    entry.header.emplace();
    entry.header->mode = c.mode;
    entry.header->outcome = c.outcome;
    entry.header->side[0].name = c.name1;
    entry.header->side[1].name = c.name2;
    entry.header->side[1].kind = c.kind2;
    entry.header->side[1].cpuLevel = c.kind2 == PlayerKind::kCpu ? 3 : 0;
    entry.ticks = c.ticks;
    const std::string japanese = ReplayRowText(entry);
    EXPECT_EQ(japanese.substr(japanese.find(' ', 6)), c.japanese);
    SetLanguage(Language::English);
    const std::string english = ReplayRowText(entry);
    SetLanguage(Language::Japanese);
    EXPECT_EQ(english.substr(english.find(' ', 6)), c.english);
  }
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
  EXPECT_NE(rows[0].find(" 練習 1P 0:01 中断"), std::string::npos) << rows[0];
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
