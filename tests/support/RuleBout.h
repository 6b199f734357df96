#pragma once

// A bout for the rule tests, made as the battle core makes one: NewBout from
// two weapon records and the catalogue's picture sizes (player 2's the
// mirrored ones), no form. Player 1 plays through the keyboard source the
// default settings give it (the game's key table), player 2 through the
// first pad (the pad component over the fake DirectInput), and each tick is
// the battle's Step with both sources read once, as the match reads them.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/ControlsSetup.h"
#include "app/Settings.h"
#include "assets/AssetLoader.h"
#include "assets/Catalogue.h"
#include "battle/Battle.h"
#include "battle/BattleRules.h"
#include "battle/SpriteBox.h"
#include "input/ControlSource.h"
#include "input/Ddidex.h"
#include "match/Cues.h"
#include "platform/TDXImageList.h"
#include "platform/null/NullPlatform.h"
#include "screens/ScreenContext.h"
#include "support/BattleFixture.h"
#include "view/BoutView.h"

namespace varnel::testing {

// The pictures whose sizes the bout takes, loaded once.
struct RulePictures {
  TDXImageList body, effect, mirror, mirrorEffect;
  RulePictures() {
    assets::LoadPictureList(body, "BodyList", assets::BodyPictures());
    assets::LoadPictureList(effect, "EffectList", assets::EffectPictures());
    for (int i = 0; i < body.Count(); ++i) MirrorCopy(mirror, *body.Items(i));
    for (int i = 0; i < effect.Count(); ++i) MirrorCopy(mirrorEffect, *effect.Items(i));
  }
  static const RulePictures& Get() {
    static const RulePictures pictures;
    return pictures;
  }
};

struct RuleBout : ::testing::Test {
  platform::NullPlatform np;
  std::optional<dinput::Guid> pad;
  std::unique_ptr<TDDIDEX> padInput;
  std::unique_ptr<ControlSource> sources[2];
  BattleState state;
  TickInput last;
  // The fighters of the bout, and whether it is decided.
  TPlayer* Mine = nullptr;
  TPlayer* Enemy = nullptr;
  bool BoutOver = false;
  const RulePictures& pictures = RulePictures::Get();

  // A bout of these records (training: player 2 carries player 1's), with a
  // pad attached for player 2 when asked.
  void StartBout(const TWeapon& mine, const TWeapon& enemy, bool withPad = false,
                 uint8_t playMode = pmVersus) {
    if (withPad && !pad) pad = np.pad.AddPad("Pad");
    padInput = std::make_unique<TDDIDEX>(*np.p.directInput);
    padInput->Loaded();
    const Settings defaults;
    for (int p = 0; p < 2; ++p) sources[p] = MakeControlSource(defaults, p, np.p, *padInput);
    const TWeapon& two = playMode == pmTraining ? mine : enemy;
    BattleDef def;
    def.fighters[0] = FighterDef{mine.Index, mine.Category, mine.Power, mine.Size, mine.Special};
    def.fighters[1] = FighterDef{two.Index, two.Category, two.Power, two.Size, two.Special};
    def.art[0] = ArtOf(pictures.body, pictures.effect);
    def.art[1] = ArtOf(pictures.mirror, pictures.mirrorEffect);
    state = NewBout(def);
    last = TickInput{};
    Mine = &state.Fighters[0];
    Enemy = &state.Fighters[1];
    BoutOver = false;
    cues_.clear();
  }
  void StartBout(uint8_t mineSize = 3, uint8_t enemySize = 3, bool withPad = false) {
    StartBout(MakeWeapon("デュランダル", wcSword, 3, mineSize),
              MakeWeapon("デュランダル", wcSword, 3, enemySize), withPad);
  }
  // Nothing to close: the bout is a value.
  void CloseForm() {}

  void Key(int vk, bool down) { np.p.keyboard.Set(0, vk, down); }
  void PadAxis(int axis, int32_t raw) { np.pad.PadState(*pad).axes[axis] = raw; }
  void PadButton(int button, bool down) { np.pad.PadState(*pad).buttons[button] = down ? 0x80 : 0; }
  BattleState& State() { return state; }
  static Rect BoxOf(const TPlayer& f, const PartState& part) {
    const SpriteBox b = PartBox(f, part);
    return Rect{b.left, b.top, b.right, b.bottom};
  }
  // Steps: the devices read, both sources once, the step, its cues.
  void Tick(int n = 1) {
    for (int i = 0; i < n; ++i) {
      padInput->PollDevice(2);
      TickInput in;
      for (int p = 0; p < 2; ++p) in.player[p] = sources[p]->Read();
      const StepEvents events = Step(state, in);
      last = in;
      for (int c = 0; c < events.cueCount; ++c)
        cues_.push_back(CueOf(events.cues[c]) == Cue::MagicHit ? "MagicHit" : "Hit");
      if (events.boutOver) BoutOver = true;
    }
  }
  // Cue names started since the last call.
  std::vector<std::string> Cues() { return std::exchange(cues_, {}); }

 private:
  std::vector<std::string> cues_;
};

}  // namespace varnel::testing
