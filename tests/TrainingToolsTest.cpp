// The training tools through the real program, driven by replays of their
// function keys: frame data against the attack tables and the run itself,
// the advantage on a hit, save and load state, frame advance, the recorded
// dummy, the dummy's other modes, and the shown tools changing nothing but
// the picture (hit boxes drawn where the state puts them).
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "battle/AttackTables.h"
#include "support/BattleFixture.h"
#include "support/RunGame.h"
#include "training/InputHistory.h"
#include "view/HitBoxView.h"

namespace varnel {
namespace {

using testing::Click;
using testing::JsonField;

std::string Down(int t, const std::string& key) {
  return std::to_string(t) + " key " + key + " down\n";
}
std::string Up(int t, const std::string& key) {
  return std::to_string(t) + " key " + key + " up\n";
}
std::string Press(int t, const std::string& key) {
  return Down(t, key) + Up(t + 1, key);
}

// Title, training, (loadout clicks at tick 6), Start: the bout's first step
// is tick 8's.
std::string ToTraining(const std::string& loadout = "") {
  return "0 pad attach\n" + testing::ClickToBout(testing::BoutMode::Training, 2, 4, {8}, loadout);
}
constexpr int kFirstStep = 8;

std::vector<std::string> Play(const std::string& replay, int frames, std::vector<std::string> extra = {}) {
  std::vector<std::string> args = {"--frames", std::to_string(frames), "--trace", "-"};
  args.insert(args.end(), extra.begin(), extra.end());
  testing::GameRun run = testing::RunGame(replay, args);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.lines.size(), static_cast<size_t>(frames));
  return run.lines;
}

const std::string& At(const std::vector<std::string>& lines, int tick) {
  return lines.at(static_cast<size_t>(tick - 1));
}
std::string Training(const std::string& line, const std::string& key) {
  return JsonField(JsonField(line, "training"), key);
}
std::string P1(const std::string& line, const std::string& key) {
  return JsonField(JsonField(line, "p1"), key);
}
int Int(const std::string& json) {
  return std::stoi(json);
}
std::string Attack(const std::string& line, const char* player, const std::string& key) {
  return JsonField(JsonField(JsonField(JsonField(line, "training"), "attacks"), player), key);
}

// The line without the training tools' own key.
std::string WithoutTraining(const std::string& line) {
  return line.substr(0, line.find(",\"training\":"));
}

TEST(TrainingTools, FrameDataIsTheAttackTablesAndWhatTheRunShows) {
  struct Case {
    const char* name;
    std::string loadout, keys;
    uint8_t kind;
    int create, kill, endBase, endPerSize;
    bool dive = false;
  } cases[] = {
      {"neutral", "", Press(20, "Z"), 1, kNeutralAttack.createFrame, kNeutralAttack.killFrame,
       kNeutralAttack.endBase, kNeutralAttack.endPerSize},
      {"up", "", Down(19, "Up") + Press(20, "Z") + Up(22, "Up"), 2, kUpAttack.createFrame,
       kUpAttack.killFrame, kUpAttack.endBase, kUpAttack.endPerSize},
      {"down", "", Down(19, "Down") + Press(20, "Z") + Up(22, "Down"), 3, kDownAttack.createFrame,
       kDownAttack.killFrame, kDownAttack.endBase, kDownAttack.endPerSize},
      {"knife", Click(6, 520, 40), Press(20, "Z"), 1, kKnifeAttack.createFrame, kKnifeAttack.killFrame,
       kKnifeAttack.endBase, kKnifeAttack.endPerSize},
      {"air", "", Press(20, "X") + Press(30, "Z"), 4, kAirAttack.createFrame, kAirAttack.killFrame,
       kAirAttack.endBase, kAirAttack.endPerSize, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto lines = Play(ToTraining(c.loadout) + Press(12, "F2") + c.keys, 160);
    const std::string& last = lines.back();
    const int size = Int(P1(last, "size"));
    EXPECT_EQ(Attack(last, "p1", "kind"), std::to_string(c.kind));
    const int startup = Int(Attack(last, "p1", "startup")), active = Int(Attack(last, "p1", "active")),
              recovery = Int(Attack(last, "p1", "recovery"));
    // The dive waits on its first live frame while it falls: those frames
    // are live too, and the count goes on one frame later on landing.
    int diveFrames = 0;
    for (const std::string& l : lines)
      diveFrames += c.dive && P1(l, "attackKind") == "4" && P1(l, "attackFrame") == std::to_string(c.create);
    if (c.dive) {
      EXPECT_GT(diveFrames, 0);
    }
    // The start-up is the first active frame, as players count it.
    EXPECT_EQ(startup, c.create);
    EXPECT_EQ(active, c.kill - c.create + (c.dive ? diveFrames : 1));
    EXPECT_EQ(recovery, c.endBase + c.endPerSize * size - c.kill);
    EXPECT_EQ(Attack(last, "p1", "hit"), "false");
    EXPECT_EQ(Attack(last, "p2", "kind"), "");  // player 2 did not attack: null
    EXPECT_EQ(Training(last, "frameData"), "true");

    // The run agrees: the attack lasts their sum, and its slash (two more
    // sprites) first stands in the frame after the start-up.
    int frames = 0, slashFrame = 0;
    for (const std::string& l : lines) {
      if (JsonField(l, "screen") != "3") continue;
      if (P1(l, "attackFrame") != "0") ++frames;
      if (!slashFrame && JsonField(l, "sprites") == "18") slashFrame = Int(P1(l, "attackFrame"));
    }
    // The last frame ends it (0 again); the first active one is counted in
    // the start-up and the active frames both.
    EXPECT_EQ(frames + 1, startup - 1 + active + recovery);
    EXPECT_EQ(slashFrame, startup);

    // The frame meter's cells of the attack, as the step that ended it
    // shows them, are those frames in order.
    std::string meter;
    bool attacking = false;
    for (const std::string& l : lines) {
      if (JsonField(l, "screen") != "3") continue;
      if (P1(l, "attackFrame") != "0") attacking = true;
      if (attacking && P1(l, "attackFrame") == "0" && meter.empty())
        meter = JsonField(JsonField(JsonField(l, "training"), "meter"), "p1");
    }
    const std::string cells = std::string(static_cast<size_t>(startup - 1), 's') +
                              std::string(static_cast<size_t>(active), 'a') +
                              std::string(static_cast<size_t>(recovery), 'r');
    EXPECT_NE(meter.find(cells), std::string::npos) << meter;
    EXPECT_EQ(std::count(meter.begin(), meter.end(), 'a'), active) << meter;
  }
}

// A magic weapon's shot from afar: its own timing (the cast frame, the
// frames it flew and how far), and no hit or advantage for the slash.
TEST(TrainingTools, AShotHasTimingOfItsOwn) {
  const auto lines = Play(
      ToTraining(Click(6, 320, 40)) + Press(10, "F10") + Down(20, "Down") + Press(21, "Z") + Up(23, "Down"),
      200);
  const std::string& last = lines.back();
  const std::string shot = JsonField(JsonField(JsonField(last, "training"), "shots"), "p1");
  ASSERT_NE(shot, "null");
  EXPECT_EQ(JsonField(shot, "cast"), std::to_string(kMagicShotFrame));
  EXPECT_EQ(JsonField(shot, "hit"), "true");
  EXPECT_EQ(JsonField(shot, "flying"), "false");
  const int flew = Int(JsonField(shot, "flew"));
  EXPECT_EQ(Int(JsonField(shot, "distance")), 5 * flew);
  // It flew every step from the one it was cast in to the one it hit in.
  int castTick = 0, hitTick = 0;
  for (int t = kFirstStep; t <= 200; ++t) {
    const std::string& l = At(lines, t);
    if (!castTick && JsonField(JsonField(JsonField(l, "training"), "shots"), "p1") != "null") castTick = t;
    if (!hitTick && JsonField(JsonField(l, "p2"), "hp") != "1000") hitTick = t;
  }
  ASSERT_GT(castTick, 0);
  ASSERT_GT(hitTick, castTick);
  EXPECT_EQ(flew, hitTick - castTick);
  EXPECT_EQ(Attack(last, "p1", "kind"), "3");
  EXPECT_EQ(Attack(last, "p1", "hit"), "false");
  EXPECT_EQ(Attack(last, "p1", "advantage"), "null");
}

TEST(TrainingTools, AHitShowsTheAdvantageCountedUntilBothCanAct) {
  // Player 1 walks up to the dummy and swings; the first active frame hits.
  const auto lines = Play(ToTraining() + Down(10, "Right") + Up(190, "Right") + Press(195, "Z"), 300);
  int hitTick = 0;
  for (int t = kFirstStep; t <= 300 && !hitTick; ++t)
    if (JsonField(JsonField(At(lines, t), "p2"), "hp") != "1000") hitTick = t;
  ASSERT_NE(hitTick, 0);
  const int frameAtHit = Int(P1(At(lines, hitTick), "attackFrame"));
  EXPECT_EQ(frameAtHit, kNeutralAttack.createFrame);
  EXPECT_EQ(Attack(At(lines, hitTick), "p1", "hit"), "true");
  EXPECT_EQ(Attack(At(lines, hitTick), "p1", "advantage"), "null");  // still counting
  // The dummy stands free at once; player 1 recovers until its last frame.
  const int end = kNeutralAttack.EndFrame(Int(P1(At(lines, hitTick), "size")));
  EXPECT_EQ(Attack(lines.back(), "p1", "advantage"), std::to_string(frameAtHit - end));
}

TEST(TrainingTools, LoadStateReturnsTheSavedHashAsOftenAsWantedAndRefillRestoresHitPoints) {
  // Pause, save; walk on and strike the dummy; pause, load; again and again.
  std::string keys = Down(10, "Right") + Press(100, "F4") + Press(102, "F6") + Press(104, "F4");
  keys += Up(190, "Right") + Press(195, "Z") + Press(260, "F4") + Press(262, "F7");
  keys += Press(264, "F4") + Down(298, "Right") + Press(300, "F7") + Press(320, "F8");
  const auto lines = Play(ToTraining() + keys, 340);
  const std::string saved = JsonField(At(lines, 102), "hash");
  EXPECT_EQ(JsonField(At(lines, 101), "hash"), saved);  // paused: no step
  EXPECT_EQ(Training(At(lines, 102), "saved"), "true");
  EXPECT_NE(JsonField(At(lines, 259), "hash"), saved);
  EXPECT_NE(JsonField(JsonField(At(lines, 259), "p2"), "hp"), "1000");
  EXPECT_EQ(JsonField(At(lines, 262), "hash"), saved);
  EXPECT_EQ(JsonField(JsonField(At(lines, 262), "p2"), "hp"), "1000");
  // Loaded while running: the step of that frame starts from the saved state,
  // with Right held again, as the first step after the save did.
  EXPECT_EQ(JsonField(At(lines, 300), "hash"), JsonField(At(lines, 104), "hash"));

  // The refill: the dummy hit again, then full.
  const auto hit =
      Play(ToTraining() + Down(10, "Right") + Up(190, "Right") + Press(195, "Z") + Press(240, "F8"), 242);
  EXPECT_NE(JsonField(JsonField(At(hit, 239), "p2"), "hp"), "1000");
  EXPECT_EQ(JsonField(JsonField(At(hit, 240), "p2"), "hp"), "1000");
  EXPECT_EQ(JsonField(JsonField(At(hit, 240), "p1"), "hp"), "1000");
  // The damage display: the hit's damage as last and total, the total gone with the refill.
  auto damage = [&](int tick, const char* key) {
    return Int(JsonField(JsonField(JsonField(JsonField(At(hit, tick), "training"), "damage"), "p2"), key));
  };
  const int lost = 1000 - Int(JsonField(JsonField(At(hit, 239), "p2"), "hp"));
  EXPECT_EQ(damage(239, "last"), lost);
  EXPECT_EQ(damage(239, "total"), lost);
  EXPECT_EQ(damage(240, "last"), lost);
  EXPECT_EQ(damage(240, "total"), 0);

  // Each key shows a short sign of what it did, and only for a while; F7
  // with nothing saved says so.
  const auto signs =
      Play(ToTraining() + Press(20, "F7") + Press(40, "F6") + Press(140, "F7") + Press(240, "F8"), 340);
  struct Sign {
    int tick;
    const char* sign;
  };
  for (const Sign c : {Sign{19, "none"}, Sign{20, "nothingSaved"}, Sign{40, "saved"}, Sign{129, "saved"},
                       Sign{130, "none"}, Sign{140, "loaded"}, Sign{240, "refilled"}, Sign{330, "none"}})
    EXPECT_EQ(Training(At(signs, c.tick), "sign"), std::string("\"") + c.sign + "\"") << c.tick;
}

TEST(TrainingTools, FrameAdvanceStepsExactlyOneTickWhilePaused) {
  const std::string walk = ToTraining() + Down(20, "Right");
  const auto running = Play(walk, 80);
  const auto paused = Play(walk + Press(30, "F4") + Press(40, "F5") + Press(45, "F5") + Press(50, "F5"), 80);
  for (int t = 30; t < 40; ++t) {
    EXPECT_EQ(JsonField(At(paused, t), "hash"), JsonField(At(running, 29), "hash")) << t;
    EXPECT_EQ(Training(At(paused, t), "paused"), "true");
    EXPECT_EQ(JsonField(At(paused, t), "paused"), "true");  // the harness's own key too
  }
  EXPECT_EQ(JsonField(At(paused, 40), "hash"), JsonField(At(running, 30), "hash"));
  EXPECT_EQ(JsonField(At(paused, 44), "hash"), JsonField(At(running, 30), "hash"));
  EXPECT_EQ(JsonField(At(paused, 45), "hash"), JsonField(At(running, 31), "hash"));
  EXPECT_EQ(JsonField(At(paused, 50), "hash"), JsonField(At(running, 32), "hash"));
  EXPECT_EQ(JsonField(At(paused, 79), "hash"), JsonField(At(running, 32), "hash"));
  // Not paused, the advance key does nothing.
  const auto ignored = Play(walk + Press(40, "F5"), 80);
  EXPECT_TRUE(ignored == running);
}

// Shift+F4's slow motion steps the bout in one frame of two, then of four,
// then of every one again; the frames between show the last step.
TEST(TrainingTools, SlowMotionStepsOneFrameInTwoOrFour) {
  auto shiftF4 = [](int t) {
    return std::to_string(t) + " key \"Left Shift\" down\n" + Press(t + 1, "F4") + std::to_string(t + 3) +
           " key \"Left Shift\" up\n";
  };
  const auto lines = Play(ToTraining() + Down(12, "Right") + shiftF4(20) + shiftF4(120) + shiftF4(220), 300);
  auto steps = [&](int from, int to) {
    int n = 0;
    for (int t = from; t < to; ++t) n += JsonField(At(lines, t), "paused") == "false";
    return n;
  };
  EXPECT_EQ(Training(At(lines, 50), "slow"), "2");
  EXPECT_EQ(steps(30, 110), 40);
  EXPECT_EQ(Training(At(lines, 150), "slow"), "4");
  EXPECT_EQ(steps(130, 210), 20);
  EXPECT_EQ(Training(At(lines, 250), "slow"), "1");
  EXPECT_EQ(steps(230, 290), 60);
  // A frame between steps moves nothing.
  for (int t = 130; t < 210; ++t) {
    if (JsonField(At(lines, t), "paused") == "true") {
      EXPECT_EQ(JsonField(At(lines, t), "hash"), JsonField(At(lines, t - 1), "hash"));
    }
  }
}

TEST(TrainingTools, TheInputDisplayKeepsTheLastSixteenChangesWithTheirFrames) {
  InputHistory h;
  Controls right, jump;
  right.Set(Controls::kRight, true);
  jump.Set(Controls::kJump, true);
  for (int i = 0; i < 3; ++i) h.Add(right);
  h.Add(jump);
  ASSERT_EQ(h.Count(), 2);
  EXPECT_EQ(h.At(0).controls, jump);
  EXPECT_EQ(h.At(0).frames, 1);
  EXPECT_EQ(h.At(1).controls, right);
  EXPECT_EQ(h.At(1).frames, 3);
  // Twenty changes: the oldest four are gone, the newest first.
  for (int i = 0; i < 20; ++i)
    for (int k = 0; k <= i % 3; ++k) h.Add(i % 2 ? right : jump);
  ASSERT_EQ(h.Count(), InputHistory::kSize);
  for (int i = 0; i < InputHistory::kSize; ++i) {
    const int change = 19 - i;
    EXPECT_EQ(h.At(i).controls, change % 2 ? right : jump) << i;
    EXPECT_EQ(h.At(i).frames, change % 3 + 1) << i;
  }
}

TEST(TrainingTools, TheRecordedDummyRepeatsItsControlsExactlyOnALoop) {
  // Recording from tick 20: player 1's keys move the dummy, player 1 stands.
  std::string keys = Press(20, "F9") + Down(22, "Left") + Press(30, "X") + Up(40, "Left") + Press(45, "Z") +
                     Down(50, "Down") + Up(58, "Down") + Press(70, "F9");
  const auto lines = Play(ToTraining() + keys, 300);
  std::vector<std::string> recorded;
  for (int t = 20; t < 70; ++t) {
    EXPECT_EQ(JsonField(Training(At(lines, t), "controls"), "p1"), "0") << t;
    recorded.push_back(JsonField(Training(At(lines, t), "controls"), "p2"));
  }
  EXPECT_EQ(JsonField(Training(At(lines, 69), "dummy"), "mode"), "\"record\"");
  EXPECT_EQ(JsonField(Training(At(lines, 70), "dummy"), "mode"), "\"playback\"");
  EXPECT_EQ(JsonField(Training(At(lines, 70), "dummy"), "recorded"), "50");
  EXPECT_NE(std::count(recorded.begin(), recorded.end(), "0"), 50);  // something was held
  for (int t = 70; t <= 300; ++t)
    EXPECT_EQ(JsonField(Training(At(lines, t), "controls"), "p2"), recorded[static_cast<size_t>(t - 70) % 50])
        << t;

  // Ten seconds at most (the steps of ticks 20 to 619), then it plays back
  // by itself.
  const auto full = Play(ToTraining() + Press(20, "F9") + Down(21, "Right"), 640);
  EXPECT_EQ(JsonField(Training(At(full, 618), "dummy"), "mode"), "\"record\"");
  EXPECT_EQ(JsonField(Training(At(full, 619), "dummy"), "mode"), "\"playback\"");
  EXPECT_EQ(JsonField(Training(At(full, 619), "dummy"), "recorded"), "600");
  EXPECT_EQ(JsonField(Training(At(full, 620), "controls"), "p2"),
            JsonField(Training(At(full, 20), "controls"), "p2"));
}

TEST(TrainingTools, TheDummyStandsOrPlaysTheCpuAtTheChosenLevel) {
  // The pad pushes player 2 forward; standing, it does not move.
  const std::string pad = "30 pad axis 0 -32768\n";
  const auto usual = Play(ToTraining() + pad, 60);
  const auto stand = Play(ToTraining() + Press(20, "F10") + pad, 60);
  EXPECT_NE(JsonField(JsonField(usual.back(), "p2"), "x"), "540");
  EXPECT_EQ(JsonField(JsonField(stand.back(), "p2"), "x"), "540");
  EXPECT_EQ(JsonField(Training(stand.back(), "dummy"), "mode"), "\"stand\"");
  // Then CPU levels 1, 2, 3, with the seed it was given.
  const std::string toCpu3 = Press(20, "F10") + Press(22, "F10") + Press(24, "F10") + Press(26, "F10");
  const auto cpu = Play(ToTraining() + toCpu3, 400, {"--cpu-seed", "11"});
  const auto again = Play(ToTraining() + toCpu3, 400, {"--cpu-seed", "11"});
  const std::string dummy = Training(cpu.back(), "dummy");
  EXPECT_EQ(JsonField(dummy, "mode"), "\"cpu\"");
  EXPECT_EQ(JsonField(dummy, "level"), "3");
  EXPECT_EQ(JsonField(dummy, "seed"), "11");
  EXPECT_NE(JsonField(JsonField(cpu.back(), "p2"), "x"), "540");
  EXPECT_TRUE(cpu == again);
}

// The shown tools and the help line change the picture only: the bout's
// lines are the same, and the hit boxes stand where the state says.
TEST(TrainingTools, ShownToolsChangeNothingButThePicture) {
  const std::string play = Down(20, "Right") + Up(100, "Right") + Press(110, "Z");
  const auto plain = Play(ToTraining() + play, 160);
  const auto shown = Play(ToTraining() + Press(10, "F1") + Press(12, "F2") + Press(14, "F3") +
                              Press(16, "F12") + Press(18, "F11") + play,
                          160);
  for (size_t i = 0; i < plain.size(); ++i)
    EXPECT_EQ(WithoutTraining(plain[i]), WithoutTraining(shown[i])) << i;
  EXPECT_EQ(Training(shown.back(), "hitBoxes"), "true");
  EXPECT_EQ(Training(shown.back(), "help"), "true");
  EXPECT_EQ(Training(shown.back(), "reach"), "true");
  EXPECT_EQ(Training(plain.back(), "hitBoxes"), "false");
  // Outside training there is no tools' object, and their keys do nothing.
  const std::string versus =
      "0 pad attach\n" + testing::ClickToBout(testing::BoutMode::Versus, 2, 4, {6, 8});
  const auto vs = Play(versus + play, 160);
  const auto vsKeys = Play(versus + play + Press(120, "F4") + Press(122, "F1") + Press(124, "F9"), 160);
  EXPECT_TRUE(vs == vsKeys);
  EXPECT_EQ(JsonField(vs.back(), "training"), "null");
  EXPECT_EQ(JsonField(plain[2], "training"), "null");  // the title
}

struct HitBoxPicture : testing::BattleFixture {};

uint32_t PixelOf(SDL_Surface* s, int x, int y) {
  const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
  uint32_t v;
  std::memcpy(&v, p, 4);
  uint8_t r, g, b;
  SDL_GetRGB(v, s->format, &r, &g, &b);
  return (uint32_t{r} << 16) | (uint32_t{g} << 8) | b;
}

// The program's screenshot with the boxes on, against the bout's state
// stepped here with the same controls (the same hash proves it the same).
// Cases: the sword's slash live, and a magic weapon's shot in flight.
TEST_F(HitBoxPicture, TheScreenshotOutlinesEveryBoxWhereTheStateHasIt) {
  struct KeyEvent {
    int tick;
    const char* name;
    int vk;
    bool down;
  };
  struct Case {
    const char* name;
    std::string loadout;
    uint8_t category;
    std::vector<KeyEvent> keys;
    int shotTick;
    int hitBoxes, shots;
  } cases[] = {
      {"slash",
       "",
       wcSword,
       {{20, "Right", testing::kVkRight, true},
        {100, "Right", testing::kVkRight, false},
        {110, "Z", testing::kVkZ, true},
        {111, "Z", testing::kVkZ, false}},
       135,
       1,
       0},
      {"shot",
       Click(6, 320, 40),
       wcMagic,
       {{20, "Down", testing::kVkDown, true},
        {21, "Z", testing::kVkZ, true},
        {22, "Z", testing::kVkZ, false},
        {23, "Down", testing::kVkDown, false}},
       80,
       0,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string replay = ToTraining(c.loadout) + Press(10, "F1");
    for (const KeyEvent& k : c.keys) replay += k.down ? Down(k.tick, k.name) : Up(k.tick, k.name);
    auto dir = testing::TempDir(std::string("hitboxes-") + c.name);
    const std::string png = (dir / "boxes.png").string();
    testing::GameRun run = testing::RunGame(replay, {"--frames", std::to_string(c.shotTick), "--trace", "-",
                                                     "--screenshot", std::to_string(c.shotTick) + ":" + png});
    ASSERT_EQ(run.status, 0) << run.errors;

    TWeapon weapon;
    MineWeapon.Category = c.category, MineWeapon.Index = 0;
    FillWeapon(true, weapon, nullptr);  // the record only: no picture
    StartBout(weapon, weapon, true, pmTraining);
    // The bout's first step is the run's tick kFirstStep.
    for (int t = kFirstStep; t <= c.shotTick; ++t) {
      for (const KeyEvent& k : c.keys)
        if (k.tick == t) Key(k.vk, k.down);
      Tick();
    }
    char hash[20];
    std::snprintf(hash, sizeof hash, "\"%016llx\"", static_cast<unsigned long long>(Hash(State())));
    ASSERT_EQ(JsonField(run.lines.back(), "hash"), hash);

    SDL_Surface* loaded = IMG_Load(png.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_XRGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(shot, nullptr);
    auto expectOutline = [&](const SpriteBox& b, Color color, const char* what) {
      const uint32_t want = color.ToXrgb() & 0xFFFFFF;
      // Corners and the middle of the left edge, where on screen.
      const int xs[] = {b.left, b.right - 1, b.left, b.right - 1, b.left},
                ys[] = {b.top, b.top, b.bottom - 1, b.bottom - 1, (b.top + b.bottom) / 2};
      int checked = 0;
      for (int i = 0; i < 5; ++i) {
        if (xs[i] < 0 || xs[i] >= 640 || ys[i] < 0 || ys[i] >= 480) continue;
        ++checked;
        EXPECT_EQ(PixelOf(shot, xs[i], ys[i]), want) << what << " at " << xs[i] << "," << ys[i];
      }
      EXPECT_GT(checked, 0) << what;
    };
    const BattleState& s = State();
    int hitBoxes = 0;
    for (int side = 0; side < 2; ++side) {
      const TPlayer& f = s.Fighters[side];
      for (PartIndex i : {kBodyPart, kHeadPart})
        expectOutline(PartBox(f, f.Parts[i]),
                      f.Parts[i].Collidable ? kHitBoxColors[side].hurt : kHitBoxColors[side].immune,
                      "hurt box");
      // Only shots find the legs: they are drawn apart.
      for (PartIndex i : {kLLeg, kRLeg})
        expectOutline(PartBox(f, f.Parts[i]), kHitBoxColors[side].legs, "legs");
      if (f.Effect.Life == kLive && f.Effect.BoxLife == kLive) {
        ++hitBoxes;
        expectOutline(HitBox(f), kHitBoxColors[side].hit, "hit box");
      }
    }
    for (int i = 0; i < s.ShotCount; ++i) expectOutline(ShotBox(s.Shots[i]), kHitBoxColors[0].hit, "shot");
    EXPECT_EQ(hitBoxes, c.hitBoxes);
    EXPECT_EQ(s.ShotCount, c.shots);
    SDL_FreeSurface(shot);
  }
}

}  // namespace
}  // namespace varnel
