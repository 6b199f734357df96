/*
 * Reads two display settings into an Appearance and keeps one shared copy, replaced whole by
 * SetAppearance and handed out by reference.
 */
#include "app/Appearance.h"

#include "app/Settings.h"

namespace varnel {
namespace {

Appearance gAppearance;

}  // namespace

Appearance AppearanceFromSettings(const Settings& settings) {
  Appearance a;
  // Any text but "en" gives Japanese.
  a.language = settings.Text("display.language") == "en" ? Language::English : Language::Japanese;
  a.player2Colours = settings.Text("display.player2_colours") == "own";
  return a;
}

void SetAppearance(const Appearance& appearance) {
  gAppearance = appearance;
}

const Appearance& CurrentAppearance() {
  return gAppearance;
}

}  // namespace varnel
