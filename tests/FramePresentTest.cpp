// A frame repaints and presents only what changed since the last one. Over a
// real session (title with its panel opened and closed, a busy bout) every
// presented frame must equal a full redraw, and a window that is sent only
// the changed parts must show exactly the presented frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "select/WeaponCatalogue.h"
#include "support/BattleFixture.h"

namespace varnel {
namespace {

uint64_t Hash(const Surface& s) {
  uint64_t h = 1469598103934665603ull;
  for (uint32_t p : s.Pixels()) h = (h ^ p) * 1099511628211ull;
  return h;
}

// Runs the session; with fullRedraw the back surface forgets what it knows
// before every tick, so each frame is drawn whole. Returns each frame's hash.
std::vector<uint64_t> Session(bool fullRedraw) {
  testing::NullPlatform np;
  np.video.keepWindow = true;
  dinput::Guid pad = np.pad.AddPad("Pad");
  auto form = np.Start();
  std::vector<uint64_t> frames;
  auto tick = [&] {
    if (fullRedraw) form->DXDraw->BackSurface().WritableRow(0);
    form->DXTimerTimer(0);
    const Surface& shown = form->DXDraw->Presented();
    EXPECT_EQ(np.video.window.Pixels(), shown.Pixels()) << "frame " << frames.size();
    frames.push_back(Hash(shown));
  };
  for (int t = 0; t < 5; ++t) tick();
  form->ShowMenuPanel(true);
  for (int t = 0; t < 5; ++t) tick();
  form->ShowMenuPanel(false);
  for (int t = 0; t < 5; ++t) tick();
  form->ChengeWindowMode(smTitle, smLoadout);
  for (int t = 0; t < 3; ++t) tick();
  testing::EnterVersusMagicAgainstSword(*form, 1, 2);
  for (int t = 1; t <= 700; ++t) {
    const int phase = t % 100;
    np.p.keyboard.Set(0xCD, testing::kVkRight, phase < 25);
    np.p.keyboard.Set(0xD0, testing::kVkDown, phase >= 30 && phase < 70);
    np.p.keyboard.Set(0x2C, testing::kVkZ, phase >= 35 && phase < 40);
    np.p.keyboard.Set(0xC8, testing::kVkUp, phase >= 80 && phase < 85);
    np.pad.PadState(pad).axes[0] = phase < 50 ? -32768 : 0;
    np.pad.PadState(pad).buttons[0] = (t % 29) < 4 ? dinput::kButtonDown : 0;
    tick();
  }
  form->FormClose();
  return frames;
}

TEST(FramePresent, EveryFrameEqualsAFullRedrawAndTheWindowShowsIt) {
  std::vector<uint64_t> partial = Session(false);
  std::vector<uint64_t> whole = Session(true);
  ASSERT_EQ(partial.size(), whole.size());
  for (size_t i = 0; i < partial.size(); ++i) ASSERT_EQ(partial[i], whole[i]) << "frame " << i;
  // The session did move: not every frame of the bout is the same.
  EXPECT_NE(partial[30], partial[300]);
}

}  // namespace
}  // namespace varnel
