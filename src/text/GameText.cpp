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
    {TextKey::MenuOnline, "オンライン対戦"},
    {TextKey::OnlineAddress, "相手のアドレス"},
    {TextKey::OnlinePort, "ポート"},
    {TextKey::OnlineDelay, "入力遅延"},
    {TextKey::OnlineHost, "ホスト"},
    {TextKey::OnlineJoin, "参加"},
    {TextKey::OnlineCancel, "キャンセル"},
    {TextKey::OnlineIdle, "ホストして待つか、相手のアドレスを入れて参加します"},
    {TextKey::OnlineBadPort, "ポートは1から65535までの数で入れてください"},
    {TextKey::OnlineNoAddress, "参加するには相手のアドレスを入れてください"},
    {TextKey::OnlineWaiting, "ポート%dで相手を待っています…"},
    {TextKey::OnlineConnecting, "%sに接続しています…"},
    {TextKey::OnlineConnected, "%sと接続しました (ping %d ms)"},
    {TextKey::OnlineOtherSide, "相手"},
    {TextKey::OnlinePortInUse, "ポート%dを開けません。ほかで使われているかもしれません"},
    {TextKey::OnlineNoSuchHost, "%sが見つかりません"},
    {TextKey::OnlineNetworkFailed, "ネットワークを使えません"},
    {TextKey::OnlineNoAnswer, "ホストに接続できませんでした"},
    {TextKey::OnlineVersionMismatch, "相手の通信プロトコルの版 (%d) がこのゲーム (%d) と違います"},
    {TextKey::OnlineRulesMismatch, "相手のゲームのルールがこのゲームと違います (別のビルド)"},
    {TextKey::OnlineBusy, "ホストはほかの相手と対戦中です"},
    {TextKey::OnlineVanished, "相手との接続が切れました"},
    {TextKey::OnlineOtherEnded, "相手が対戦をやめました"},
    {TextKey::OnlineOtherBackToPage, "相手はオンライン対戦の画面に戻りました"},
    {TextKey::OnlineOtherFoundDesync, "相手側でゲームの食い違いが見つかり、対戦を止めました"},
    {TextKey::OnlineDesync, "%dティック目で二つのゲームが食い違ったため、対戦を止めました"},
    {TextKey::OnlineEndedHere, "対戦をやめました"},
    {TextKey::OnlineBoutOver, "勝負がつき、対戦を終えました"},
    {TextKey::OnlineMatchOver, "対戦が終わりました"},
    {TextKey::OnlineChoosing, "選択中"},
    {TextKey::OnlineReady, "準備完了"},
    {TextKey::OnlineWaitingForOther, "相手の準備を待っています"},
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
    {TextKey::MenuOnline, "Online match"},
    {TextKey::OnlineAddress, "Host's address"},
    {TextKey::OnlinePort, "Port"},
    {TextKey::OnlineDelay, "Input delay"},
    {TextKey::OnlineHost, "Host"},
    {TextKey::OnlineJoin, "Join"},
    {TextKey::OnlineCancel, "Cancel"},
    {TextKey::OnlineIdle, "Host and wait, or type the host's address and join"},
    {TextKey::OnlineBadPort, "The port must be a number from 1 to 65535"},
    {TextKey::OnlineNoAddress, "Type the host's address to join"},
    {TextKey::OnlineWaiting, "Waiting for a guest on port %d…"},
    {TextKey::OnlineConnecting, "Connecting to %s…"},
    {TextKey::OnlineConnected, "Connected to %s (ping %d ms)"},
    {TextKey::OnlineOtherSide, "the other side"},
    {TextKey::OnlinePortInUse, "Port %d cannot be opened; it may be in use"},
    {TextKey::OnlineNoSuchHost, "No such host: %s"},
    {TextKey::OnlineNetworkFailed, "The network could not be started"},
    {TextKey::OnlineNoAnswer, "Could not connect to the host"},
    {TextKey::OnlineVersionMismatch, "The other side speaks protocol %d, this game %d"},
    {TextKey::OnlineRulesMismatch, "The other side's game rules differ from this game's (another build)"},
    {TextKey::OnlineBusy, "The host is already in a match"},
    {TextKey::OnlineVanished, "The link to the other side was lost"},
    {TextKey::OnlineOtherEnded, "The other side ended the match"},
    {TextKey::OnlineOtherBackToPage, "The other side went back to the online page"},
    {TextKey::OnlineOtherFoundDesync, "The other side found the games differ; the match is stopped"},
    {TextKey::OnlineDesync, "The two games differ at bout tick %d; the match is stopped"},
    {TextKey::OnlineEndedHere, "The match was ended here"},
    {TextKey::OnlineBoutOver, "The bout is over; the match has ended"},
    {TextKey::OnlineMatchOver, "The match is over"},
    {TextKey::OnlineChoosing, "Choosing"},
    {TextKey::OnlineReady, "Ready"},
    {TextKey::OnlineWaitingForOther, "Waiting for the other side"},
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
