#pragma once

#include <cstdint>
#include <string>

namespace varnel {

// The languages the game can show itself in; Japanese is the game's own.
enum class Language : uint8_t { Japanese, English };

// Every text the game shows, by what it is.
enum class TextKey : uint8_t {
  // The title's menu panel.
  MenuHeading,
  MenuVersus,
  MenuTraining,
  MenuCpu,
  MenuReplays,
  SettingsHeading,
  SettingsName,
  SettingsFullScreen,
  SettingsSave,
  SettingsMusicVolume,
  SettingsCueVolume,
  SettingsControls,
  SettingsLanguage,
  SettingsPlayer2Colours,
  Player2ColoursSame,
  Player2ColoursOwn,
  SettingsScale,
  ScaleAuto,
  ScaleFromNextStart,
  // The online page: its button on the game menu (also the page's heading),
  // the boxes and buttons, the status line (%s, %d: what each names), and
  // the other side's record on the loadout.
  MenuOnline,
  OnlineAddress,
  OnlinePort,
  OnlineDelay,
  OnlineHost,
  OnlineJoin,
  OnlineCancel,
  OnlineIdle,
  OnlineBadPort,
  OnlineNoAddress,
  OnlineWaiting,
  OnlineConnecting,
  OnlineConnected,
  OnlineOtherSide,
  OnlinePortInUse,
  OnlineNoSuchHost,
  OnlineNetworkFailed,
  OnlineNoAnswer,
  OnlineVersionMismatch,
  OnlineRulesMismatch,
  OnlineBusy,
  OnlineVanished,
  OnlineOtherEnded,
  OnlineOtherBackToPage,
  OnlineOtherFoundDesync,
  OnlineDesync,
  OnlineEndedHere,
  OnlineBoutOver,
  OnlineMatchOver,
  OnlineChoosing,
  OnlineReady,
  OnlineWaitingForOther,
  // The controls page: the device row, the actions (left, right, up, down,
  // jump, attack in that order), its buttons.
  ControlsDevice,
  ActionLeft,
  ActionRight,
  ActionUp,
  ActionDown,
  ActionJump,
  ActionAttack,
  ControlsSecondKeyboard,
  ControlsApply,
  ControlsBack,
  // The pause over a bout (%d: the player whose pad went).
  Pause,
  PausePadPulled,
  PauseHint,
  NamelessSwordsman,  // the player name an empty box gives
  // The loadout screen.
  LoadoutSize,
  LoadoutPower,
  LoadoutPlayer1,
  LoadoutPlayer2,
  // The catalogue's weapons.
  WeaponDurandal,
  WeaponZweihander,
  WeaponAmenoMurakumo,
  WeaponFlugel,
  WeaponExcalibur,
  WeaponGarm,
  WeaponLaevateinn,
  WeaponAssassinDagger,
  // The battle's status line, after the weapon's name.
  StatusPower,
  StatusSize,
  // Messages: the pad component's failures and a missing picture (%s: its name).
  InputCreateFailed,
  InputKeyboardFailed,
  InputKeyboardFormatFailed,
  InputMouseFailed,
  InputMouseFormatFailed,
  InputJoystickFormatFailed,
  InputCooperativeLevelFailed,
  PictureNotFound,
};
inline constexpr int kTextKeyCount = static_cast<int>(TextKey::PictureNotFound) + 1;

// The text of `key` in the language the game shows now.
const std::string& Text(TextKey key);
// The text of `key` in a given language.
const std::string& Text(TextKey key, Language language);

// The language the game shows; Japanese until it is set.
void SetLanguage(Language language);
Language CurrentLanguage();

}  // namespace varnel
