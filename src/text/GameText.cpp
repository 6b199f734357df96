// The game's texts, one table per language, each indexed by TextKey.
#include "text/GameText.h"

#include <array>
#include <atomic>

namespace varnel {
namespace {

using TextTable = std::array<std::string, kTextKeyCount>;

struct Entry {
  TextKey key;
  const char* text;
};

template <size_t N>
TextTable MakeTable(const Entry (&entries)[N]) {
  static_assert(N == kTextKeyCount, "every key has a text in every language");
  TextTable table;
  for (const Entry& e : entries) table[static_cast<size_t>(e.key)] = e.text;
  return table;
}

// The game as it has always been.
constexpr Entry kJapanese[] = {
    {TextKey::MenuHeading, "ゲームメニュー"},
    {TextKey::MenuVersus, "マルチプレイ"},
    {TextKey::MenuTraining, "トレーニング"},
    {TextKey::MenuCpu, "CPU対戦"},
    {TextKey::MenuReplays, "リプレイ"},
    {TextKey::SettingsHeading, "設定"},
    {TextKey::SettingsName, "プレイヤー名"},
    {TextKey::SettingsFullScreen, "全画面表示"},
    {TextKey::SettingsSave, "設定を保存"},
    {TextKey::SettingsMusicVolume, "音楽の音量"},
    {TextKey::SettingsCueVolume, "効果音の音量"},
    {TextKey::SettingsControls, "操作の設定"},
    {TextKey::SettingsLanguage, "言語"},
    {TextKey::SettingsPlayer2Colours, "2Pの色"},
    {TextKey::Player2ColoursSame, "1Pと同じ"},
    {TextKey::Player2ColoursOwn, "別の色"},
    {TextKey::SettingsScale, "画面の倍率"},
    {TextKey::ScaleAuto, "自動"},
    {TextKey::ScaleFromNextStart, "倍率は次の起動から変わります"},
    {TextKey::ControlsDevice, "機器"},
    {TextKey::ActionLeft, "左"},
    {TextKey::ActionRight, "右"},
    {TextKey::ActionUp, "上"},
    {TextKey::ActionDown, "下"},
    {TextKey::ActionJump, "ジャンプ"},
    {TextKey::ActionAttack, "攻撃"},
    {TextKey::ControlsSecondKeyboard, "2Pもキーボードで (A/D/W/S, G, F)"},
    {TextKey::ControlsApply, "適用"},
    {TextKey::ControlsBack, "戻る"},
    {TextKey::Pause, "PAUSE"},
    {TextKey::PausePadPulled, "プレイヤー%dのパッドが抜けました"},
    {TextKey::PauseHint, "パッドを戻すか、キーを押すと続きます"},
    {TextKey::NamelessSwordsman, "無名の剣士"},
    {TextKey::LoadoutSize, "大きさ"},
    {TextKey::LoadoutPower, "威力"},
    {TextKey::LoadoutPlayer1, "PLAYER1"},
    {TextKey::LoadoutPlayer2, "PLAYER2"},
    {TextKey::WeaponDurandal, "デュランダル"},
    {TextKey::WeaponZweihander, "ツヴァイハンダー"},
    {TextKey::WeaponAmenoMurakumo, "天叢雲剣"},
    {TextKey::WeaponFlugel, "フリューゲル"},
    {TextKey::WeaponExcalibur, "エクスカリバー"},
    {TextKey::WeaponGarm, "ガルム"},
    {TextKey::WeaponLaevateinn, "レヴァンティン"},
    {TextKey::WeaponAssassinDagger, "アサシンダガー"},
    {TextKey::StatusPower, "P:"},
    {TextKey::StatusSize, "S:"},
    {TextKey::OnlineRematchKeys, "Space 再戦   Esc 戻る"},
    {TextKey::OnlineWaitingForOther, "%sの返事を待っています"},
    {TextKey::OnlineOtherWantsRematch, "%sが再戦を望んでいます"},
    {TextKey::InputCreateFailed, "DirectInputの作成に失敗しました"},
    {TextKey::InputKeyboardFailed, "DirectInputDevice(キーボード)の作成に失敗しました"},
    {TextKey::InputKeyboardFormatFailed,
     "DirectInputDeviceのデータフォーマット(キーボード)の指定に失敗しました"},
    {TextKey::InputMouseFailed, "DirectInputDevice(マウス)の作成に失敗しました"},
    {TextKey::InputMouseFormatFailed, "DirectInputDeviceのデータフォーマット(マウス)の指定に失敗しました"},
    {TextKey::InputJoystickFormatFailed,
     "DirectInputDeviceのデータフォーマット(ジョイスティック)の指定に失敗しました"},
    {TextKey::InputCooperativeLevelFailed, "DirectInputDeviceの協調レベルの設定に失敗しました"},
    {TextKey::PictureNotFound, "画像 '%s' が見つかりません"},
};

constexpr Entry kEnglish[] = {
    {TextKey::MenuHeading, "Game menu"},
    {TextKey::MenuVersus, "Two players"},
    {TextKey::MenuTraining, "Training"},
    {TextKey::MenuCpu, "vs CPU"},
    {TextKey::MenuReplays, "Replays"},
    {TextKey::SettingsHeading, "Settings"},
    {TextKey::SettingsName, "Player name"},
    {TextKey::SettingsFullScreen, "Full screen"},
    {TextKey::SettingsSave, "Apply"},
    {TextKey::SettingsMusicVolume, "Music"},
    {TextKey::SettingsCueVolume, "Sounds"},
    {TextKey::SettingsControls, "Controls"},
    {TextKey::SettingsLanguage, "Language"},
    {TextKey::SettingsPlayer2Colours, "P2 colours"},
    {TextKey::Player2ColoursSame, "Same as P1"},
    {TextKey::Player2ColoursOwn, "Own colours"},
    {TextKey::SettingsScale, "Scale"},
    {TextKey::ScaleAuto, "Auto"},
    {TextKey::ScaleFromNextStart, "The scale changes at the next start"},
    {TextKey::ControlsDevice, "Device"},
    {TextKey::ActionLeft, "Left"},
    {TextKey::ActionRight, "Right"},
    {TextKey::ActionUp, "Up"},
    {TextKey::ActionDown, "Down"},
    {TextKey::ActionJump, "Jump"},
    {TextKey::ActionAttack, "Attack"},
    {TextKey::ControlsSecondKeyboard, "P2 on the keyboard too (A/D/W/S, G, F)"},
    {TextKey::ControlsApply, "Apply"},
    {TextKey::ControlsBack, "Back"},
    {TextKey::Pause, "PAUSE"},
    {TextKey::PausePadPulled, "Player %d's pad was pulled out"},
    {TextKey::PauseHint, "Put the pad back or press a key to go on"},
    {TextKey::NamelessSwordsman, "Nameless swordsman"},
    {TextKey::LoadoutSize, "Size"},
    {TextKey::LoadoutPower, "Power"},
    {TextKey::LoadoutPlayer1, "PLAYER1"},
    {TextKey::LoadoutPlayer2, "PLAYER2"},
    {TextKey::WeaponDurandal, "Durandal"},
    {TextKey::WeaponZweihander, "Zweihänder"},
    {TextKey::WeaponAmenoMurakumo, "Ame-no-Murakumo"},
    {TextKey::WeaponFlugel, "Flügel"},
    {TextKey::WeaponExcalibur, "Excalibur"},
    {TextKey::WeaponGarm, "Garm"},
    {TextKey::WeaponLaevateinn, "Lævateinn"},
    {TextKey::WeaponAssassinDagger, "Assassin's Dagger"},
    {TextKey::StatusPower, " P:"},
    {TextKey::StatusSize, " S:"},
    {TextKey::OnlineRematchKeys, "Space rematch   Esc back"},
    {TextKey::OnlineWaitingForOther, "Waiting for %s to answer"},
    {TextKey::OnlineOtherWantsRematch, "%s wants a rematch"},
    {TextKey::InputCreateFailed, "DirectInput could not be created"},
    {TextKey::InputKeyboardFailed, "the DirectInputDevice (keyboard) could not be created"},
    {TextKey::InputKeyboardFormatFailed,
     "the data format of the DirectInputDevice (keyboard) could not be set"},
    {TextKey::InputMouseFailed, "the DirectInputDevice (mouse) could not be created"},
    {TextKey::InputMouseFormatFailed, "the data format of the DirectInputDevice (mouse) could not be set"},
    {TextKey::InputJoystickFormatFailed,
     "the data format of the DirectInputDevice (joystick) could not be set"},
    {TextKey::InputCooperativeLevelFailed, "the cooperative level of the DirectInputDevice could not be set"},
    {TextKey::PictureNotFound, "picture '%s' not found"},
};

const TextTable& Table(Language language) {
  static const TextTable japanese = MakeTable(kJapanese), english = MakeTable(kEnglish);
  return language == Language::English ? english : japanese;
}

std::atomic<Language> gLanguage{Language::Japanese};

}  // namespace

const std::string& Text(TextKey key, Language language) {
  return Table(language)[static_cast<size_t>(key)];
}

const std::string& Text(TextKey key) {
  return Text(key, gLanguage.load());
}

void SetLanguage(Language language) {
  gLanguage = language;
}

Language CurrentLanguage() {
  return gLanguage;
}

}  // namespace varnel
