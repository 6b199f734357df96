#pragma once

#include "text/GameText.h"

namespace varnel {

// How the game shows itself: the language of its texts and whether player 2's
// fighter has colours of its own. The defaults are the game as it has always
// been. The settings (page and file) set it before the main form is made; the
// form reads it at start-up, and TForm1::ApplyAppearance changes it later.
struct Appearance {
  Language language = Language::Japanese;
  bool player2Colours = false;  // else player 2 looks like player 1, mirrored
  friend bool operator==(const Appearance&, const Appearance&) = default;
};

class Settings;

// The appearance settings.ini and the settings page choose.
Appearance AppearanceFromSettings(const Settings& settings);

void SetAppearance(const Appearance& appearance);
const Appearance& CurrentAppearance();

}  // namespace varnel
