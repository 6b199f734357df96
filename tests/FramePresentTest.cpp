// A frame repaints and presents only what changed since the last one. Over a
// real session (title with its panel opened and closed, a busy bout; the
// settings page used with real text, in a window and in full screen) every
// presented frame must equal a full redraw, and a window that is sent only
// the changed parts must show exactly the presented frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/TMenuPanel.h"
#include "platform/sdl/SdlFonts.h"
#include "screens/WeaponCatalogue.h"
#include "support/BattleFixture.h"

namespace varnel {
namespace {

uint64_t Hash(const Surface& s) {
  uint64_t h = 1469598103934665603ull;
  for (uint32_t p : s.Pixels()) h = (h ^ p) * 1099511628211ull;
  return h;
}

// One tick; with fullRedraw the back surface forgets what it knows first, so
// the frame is drawn whole. The window must show what was presented; the
// frame's hash is kept.
void TickAndCompare(TForm1& form, testing::NullPlatform& np, bool fullRedraw, std::vector<uint64_t>& frames) {
  if (fullRedraw) {
    form.DXDraw->BackSurface().WritableRow(0);
    form.DXDraw->ShowWholeNext();
  }
  form.DXTimerTimer(0);
  const Surface& shown = form.DXDraw->Presented();
  EXPECT_EQ(np.video.window.Pixels(), shown.Pixels()) << "frame " << frames.size();
  frames.push_back(Hash(shown));
}

// Runs the session; with fullRedraw the back surface forgets what it knows
// before every tick, so each frame is drawn whole. Returns each frame's hash.
std::vector<uint64_t> Session(bool fullRedraw) {
  testing::NullPlatform np;
  np.video.keepWindow = true;
  dinput::Guid pad = np.pad.AddPad("Pad");
  auto form = np.Start();
  std::vector<uint64_t> frames;
  auto tick = [&] { TickAndCompare(*form, np, fullRedraw, frames); };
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

// The title's panel with real text: hovering the image buttons, the settings
// page, typing and moving the caret, a button held and let go off it, the
// check box, then all of it in full screen (mapped to the palette) and the
// loadout there, and back to a window.
std::vector<uint64_t> PanelSession(bool fullRedraw) {
  using platform::PlatformEvent;
  testing::NullPlatform np;
  sdl::SdlFonts fonts;
  np.p.fonts = &fonts;
  np.video.keepWindow = true;
  auto form = np.Start();
  std::vector<uint64_t> frames;
  auto tick = [&] { TickAndCompare(*form, np, fullRedraw, frames); };
  auto mouse = [&](PlatformEvent::Type type, int x, int y) {
    PlatformEvent e;
    e.type = type, e.x = x, e.y = y;
    if (form->ControlsHandleEvent(e)) return;
    if (type == PlatformEvent::Type::MouseDown) form->DXDrawMouseDown(e.button, x, y);
    if (type == PlatformEvent::Type::MouseMove) form->DXDrawMouseMove(x, y);
  };
  auto click = [&](int x, int y) {
    mouse(PlatformEvent::Type::MouseDown, x, y);
    mouse(PlatformEvent::Type::MouseUp, x, y);
  };
  auto text = [&](PlatformEvent::Type type, const std::string& what) {
    PlatformEvent e;
    e.type = type;
    (type == PlatformEvent::Type::Text ? e.text : e.keyName) = what;
    form->ControlsHandleEvent(e);
  };
  TMenuPanel& panel = *form->MenuMode;
  auto centre = [](const widgets::TControl* c) {
    Rect r = c->ScreenRect();
    return std::pair{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  };
  for (int t = 0; t < 3; ++t) tick();
  // Hover the image buttons and the panel's own buttons.
  for (auto [x, y] : {std::pair{50, 150}, {400, 150}, {150, 360}, centre(panel.StoryButton), {10, 460}})
    mouse(PlatformEvent::Type::MouseMove, x, y), tick();
  click(150, 360);  // the settings page
  tick();
  auto [ex, ey] = centre(panel.NameEdit);
  click(ex, ey);
  tick();
  for (const char* typed : {"剣", "士", "Varnel"}) text(PlatformEvent::Type::Text, typed), tick();
  for (const char* key : {"Left", "Left", "Home", "Backspace", "End"})
    text(PlatformEvent::Type::KeyDown, key), tick();
  // Save held down, moved off, let go off it: no click.
  auto [sx, sy] = centre(panel.SaveButton);
  mouse(PlatformEvent::Type::MouseDown, sx, sy);
  tick();
  mouse(PlatformEvent::Type::MouseMove, sx + 200, sy);
  tick();
  mouse(PlatformEvent::Type::MouseUp, sx + 200, sy);
  tick();
  auto [cx, cy] = centre(panel.FullScreen);
  click(cx, cy);
  tick();
  click(cx, cy);
  tick();
  form->WindFull(true);
  for (int t = 0; t < 3; ++t) tick();
  click(cx, cy);
  tick();
  mouse(PlatformEvent::Type::MouseMove, 50, 150);
  tick();
  click(50, 150);  // the game menu's page
  tick();
  auto [tx, ty] = centre(panel.TreButton);
  click(tx, ty);  // training: the loadout, in full screen
  for (int t = 0; t < 3; ++t) tick();
  for (auto [x, y] : {std::pair{230, 170}, {430, 170}, {320, 40}, {600, 10}})
    mouse(PlatformEvent::Type::MouseMove, x, y), tick();
  form->WindFull(false);
  for (int t = 0; t < 3; ++t) tick();
  click(20, 460);  // back to the title
  for (int t = 0; t < 3; ++t) tick();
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

TEST(FramePresent, ThePanelAndFullScreenEqualAFullRedrawAndTheWindowShowsIt) {
  std::vector<uint64_t> partial = PanelSession(false);
  std::vector<uint64_t> whole = PanelSession(true);
  ASSERT_EQ(partial.size(), whole.size());
  for (size_t i = 0; i < partial.size(); ++i) ASSERT_EQ(partial[i], whole[i]) << "frame " << i;
  // The controls did change the frame, and so did full screen.
  EXPECT_NE(partial[3], partial[12]);
  EXPECT_NE(partial[2], partial[30]);
}

}  // namespace
}  // namespace varnel
