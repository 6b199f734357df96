#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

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
  // The replays page: its buttons and status line, and a row of its list.
  ReplaysWatch,
  ReplaysDelete,
  ReplaysBack,
  ReplaysNone,
  ReplaysCannotWatch,
  ReplaysCannotDelete,
  // 削除 pressed once: its caption then, and the status line naming the row
  // (%1) a second press deletes.
  ReplaysDeleteSure,
  ReplaysDeleteAsk,
  // Keeping a replay from the prune: the button (to keep, to let go), a row's
  // mark, and a rename that failed.
  ReplaysKeep,
  ReplaysUnkeep,
  ReplayKeptMark,
  ReplaysCannotKeep,
  // A row: %1 the date, %2 the mode, %3 and %4 who played, %5 the length, %6 who
  // won; training's row has one player: %3 the player, %4 the length, %5.
  ReplayRow,
  ReplayRowTraining,
  ReplayCpuPlayer,
  ReplayNumberedPlayer,
  ReplayWon,
  ReplayRowUnreadable,
  ReplayModeTraining,
  ReplayModeVersus,
  ReplayModeCpu,
  ReplayModeOnline,
  ReplayStopped,
  ReplayDraw,
  // A watched replay: the keys, the line under them (%1 and %2: seconds),
  // and where it no longer matches (%1: seconds, %2: why).
  WatchKeys,
  WatchTools,
  WatchTime,
  WatchPaused,
  WatchEnd,
  WatchDiffers,
  WatchOtherVersion,
  WatchSameRules,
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
  SettingsNotSaved,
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
  OnlineWaitingRefusedVersion,
  OnlineWaitingRefusedRules,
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
  OnlineBadChoice,
  OnlineChoiceRefused,
  OnlineVanished,
  OnlineOtherEnded,
  OnlineOtherBackToPage,
  OnlineOtherFoundDesync,
  OnlineDesync,
  OnlineDesyncFilesWritten,
  OnlineEndedHere,
  OnlineBoutOver,
  OnlineMatchOver,
  OnlineChoosing,
  OnlineReady,
  OnlineWaitingForOther,
  // The bout or loadout while the other side is not heard (%1 seconds left).
  OnlineInterrupted,
  // The loadout's delay line (%1 the delay played, %2 this side's, %3 the
  // other's) and keys, and the page's and loadout's advice (%1 ping, %2 delay).
  OnlineDelayLine,
  OnlineDelayRule,
  OnlineDelayKeys,
  OnlineDelaySuggested,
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
  // The controls page's player headings, devices, the first pad's fixed
  // controls (%1: the number) and messages (%1: a key as QuotedKey shows it).
  ControlsPlayer1,
  ControlsPlayer2,
  DeviceKeyboard,
  DeviceFirstPad,
  DeviceNone,
  PadAxis,
  PadButton,
  QuotedKey,
  KeyUsedByPlayer1,
  SecondKeyboardChosen,
  FirstPadFixed,
  ChooseDeviceFirst,
  PressKey,
  PressPadButton,
  KeyUnusable,
  KeyReserved,
  KeyTrainingTool,
  KeyTrainingAndOnline,
  KeyTakenByPlayer1,
  KeyTakenByPlayer2,
  KeyOnBothPlayers,
  ActionUnbound,
  ControlsUnchanged,
  ControlsApplied,
  ControlsAppliedNotSaved,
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
  // Against the CPU: its name, the level row, the button that picks its weapon.
  LoadoutCpu,
  LoadoutCpuLevel,
  LoadoutCpuRandom,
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
  // The training tools over the bout: the last attack's name, frames and
  // advantage (%1..%3: numbers), no input, the dummy and the pause, the help.
  TrainingThrust,
  TrainingAttack,
  TrainingUpAttack,
  TrainingDownAttack,
  TrainingAirAttack,
  TrainingNoAttack,
  TrainingFrames,
  TrainingNoHit,
  TrainingOnHit,
  TrainingOnHitPending,
  TrainingNoInput,
  TrainingDummyStand,
  TrainingDummyCpu,
  TrainingDummyRecording,
  TrainingDummyPlayback,
  TrainingPaused,
  TrainingHelp,
  // Until F12 is first pressed: which key shows the tools' keys.
  TrainingToolsHint,
  // The short signs of F6, F7 (with or without a saved state) and F8.
  TrainingSavedSign,
  TrainingLoadedSign,
  TrainingNothingSavedSign,
  TrainingRefilledSign,
  TrainingAutoRefillOnSign,
  TrainingAutoRefillOffSign,
  TrainingFullSpeedSign,
  TrainingHalfSpeedSign,
  TrainingQuarterSpeedSign,
  // F2's line for a magic shot: %1 the frame it was cast in, %2 the frames it flew, %3 how far.
  TrainingShot,
  // The same while the shot flies, and once it has flown off (%1 the cast frame).
  TrainingShotFlying,
  TrainingShotMissed,
  // F2's damage line: %1 hit points left, %2 the last hit's damage, %3 the total since the refill.
  TrainingDamage,
  // F11's distance between the anchors, %1 in pixels.
  TrainingDistance,
  // The online bout's indicator (%1 ping, %2 delay, %3 this side's frame
  // advantage, %4 this frame's rollback, %5 the worst of the last second,
  // %6 loss in per cent).
  OnlineIndicator,
  // Online, while another window has the focus: the match goes on, this
  // side's keys read as released.
  WindowNotActive,
  // Online, after a first Escape mid-bout.
  OnlineEscapeAgain,
  // Round rules: the call at a round's start (%1 its number), the word of its
  // end, a drawn round; on the loadout the rules' row and its choices (%1
  // rounds, %2 seconds).
  RoundCall,
  RoundFight,
  RoundKo,
  RoundTimeOver,
  RoundDraw,
  LoadoutRules,
  RulesSingle,
  RulesRounds,
  // The result's keys, offline and online alike; online also who waits for
  // whom (%1: the other player's name).
  ResultKeys,
  OnlineWaitingForAnswer,
  OnlineOtherWantsRematch,
  // Rooms by code through a lobby (%1: the code).
  OnlineRoomAsking,
  OnlineRoomWaiting,
  OnlineRoomJoining,
  OnlineRoomUnknown,
  OnlineRoomRefused,
  OnlineLobbySilent,
  OnlineNoPath,
  OnlineNoLobby,
  // The online page's rooms: its buttons, its boxes' labels, and what it
  // says of a code or a lobby it cannot use.
  OnlineCreateRoom,
  OnlineJoinRoom,
  OnlineLobby,
  OnlineRoomCode,
  OnlineBadRoomCode,
  OnlineNeedLobby,
  // The loadout's foot for a match through a room: the way it found, the ping.
  OnlinePathDirect,
  OnlinePathMapped,
  OnlinePathPunched,
  OnlinePathRelayed,
  OnlinePathAndPing,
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
// The text of `key` with %1, %2, ... filled in from `values`, in the
// language the game shows now.
std::string TextWith(TextKey key, std::initializer_list<std::string_view> values);
std::string TextWith(TextKey key, const std::vector<std::string>& values);

// The language the game shows; Japanese until it is set.
void SetLanguage(Language language);
Language CurrentLanguage();

}  // namespace varnel
