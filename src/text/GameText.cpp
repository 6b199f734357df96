// The game's texts, one table per language, each indexed by TextKey.
#include "text/GameText.h"

#include <array>
#include <atomic>

namespace varnel {
namespace {

using TextTable = std::array<std::string, kTextKeyCount>;

// One line of a language's table. It pairs the key with its text, so MakeTable can place the text
// by key and not by its position in the list.
struct Entry {
  // Becomes the array index in MakeTable, so the order of the entries in a list has no effect on
  // the result. The lists can be grouped or reordered freely.
  TextKey key;
  // A plain pointer to a string literal, which lets the lists below be constexpr. MakeTable builds
  // a std::string from it, so it must not be null. An empty text is written as "".
  const char* text;
};

// Turns a list of entries into an array that is looked up by key in one step. N is deduced from
// the list passed in, so a list that gains or loses a line needs no size changed by hand.
template <size_t N>
TextTable MakeTable(const Entry (&entries)[N]) {
  // Compares the number of entries with the number of keys at compile time, so a key added to
  // TextKey also needs a line in both lists. Only the count is compared. A key listed twice while
  // another is left out gives the same count, and the key left out would then keep the empty
  // string it started with.
  static_assert(N == kTextKeyCount, "every key has a text in every language");
  TextTable table;
  // Each text goes to the slot its key's value names. MenuHeading is the first enumerator, so its
  // text lands in slot 0, and MenuVersus goes to slot 1. If a key comes twice, the later entry
  // overwrites the earlier one. The cast is needed because a scoped enum does not convert to an
  // index by itself.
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
    {TextKey::ReplaysWatch, "見る"},
    {TextKey::ReplaysDelete, "削除"},
    {TextKey::ReplaysBack, "戻る"},
    {TextKey::ReplaysNone, "保存されたリプレイはありません"},
    {TextKey::ReplaysCannotWatch, "このリプレイは見られません"},
    {TextKey::ReplaysCannotDelete, "削除できませんでした"},
    {TextKey::ReplayRow, "%1 %2 %3対%4 %5"},
    {TextKey::ReplayRowUnreadable, "読めないファイル %1"},
    {TextKey::ReplayModeTraining, "練習"},
    {TextKey::ReplayModeVersus, "対戦"},
    {TextKey::ReplayModeCpu, "CPU"},
    {TextKey::ReplayModeOnline, "通信"},
    {TextKey::ReplayStopped, "中断"},
    {TextKey::ReplayPlayer1Won, "1P勝ち"},
    {TextKey::ReplayPlayer2Won, "2P勝ち"},
    {TextKey::ReplayDraw, "相打ち"},
    {TextKey::ReplayKnife, "短剣"},
    {TextKey::ReplayMagic, "魔%1"},
    {TextKey::ReplaySword, "剣%1"},
    {TextKey::WatchKeys, "Space 一時停止  → 1コマ  ← 5秒戻る  Home 最初から  1/2/4 速さ  Esc 終了"},
    {TextKey::WatchTools, "F1 判定  F3 入力"},
    {TextKey::WatchTime, "リプレイ %1 / %2 秒"},
    {TextKey::WatchPaused, " 一時停止"},
    {TextKey::WatchEnd, " 終わり"},
    {TextKey::WatchDiffers, " %1 秒で記録と食い違いました（%2）"},
    {TextKey::WatchOtherVersion, "別のバージョンのリプレイ"},
    {TextKey::WatchSameRules, "同じルール: ファイルの破損か不具合"},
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
    {TextKey::OnlineWaiting, "ポート%1で相手を待っています…"},
    {TextKey::OnlineConnecting, "%1に接続しています…"},
    {TextKey::OnlineConnected, "%1と接続しました (ping %2 ms：おすすめの入力遅延 %3)"},
    {TextKey::OnlineOtherSide, "相手"},
    {TextKey::OnlinePortInUse, "ポート%1を開けません。ほかで使われているかもしれません"},
    {TextKey::OnlineNoSuchHost, "%1が見つかりません"},
    {TextKey::OnlineNetworkFailed, "ネットワークを使えません"},
    {TextKey::OnlineNoAnswer, "ホストに接続できませんでした"},
    {TextKey::OnlineVersionMismatch, "相手の通信プロトコルの版 (%1) がこのゲーム (%2) と違います"},
    {TextKey::OnlineRulesMismatch, "相手のゲームのルールがこのゲームと違います (別のビルド)"},
    {TextKey::OnlineBusy, "ホストはほかの相手と対戦中です"},
    {TextKey::OnlineBadChoice, "相手がこのゲームにない武器を選びました (%1)"},
    {TextKey::OnlineChoiceRefused, "選んだ武器は相手のゲームにないため断られました"},
    {TextKey::OnlineVanished, "相手との接続が切れました"},
    {TextKey::OnlineOtherEnded, "相手が対戦をやめました"},
    {TextKey::OnlineOtherBackToPage, "相手はオンライン対戦の画面に戻りました"},
    {TextKey::OnlineOtherFoundDesync, "相手側でゲームの食い違いが見つかり、対戦を止めました"},
    {TextKey::OnlineDesync, "%1ティック目で二つのゲームが食い違ったため、対戦を止めました"},
    {TextKey::OnlineDesyncFilesWritten,
     "%1ティック目で二つのゲームが食い違ったため、対戦を止めました。リプレイと記録を設定の隣に残しました"},
    {TextKey::OnlineEndedHere, "対戦をやめました"},
    {TextKey::OnlineBoutOver, "勝負がつき、対戦を終えました"},
    {TextKey::OnlineMatchOver, "対戦が終わりました"},
    {TextKey::OnlineChoosing, "選択中"},
    {TextKey::OnlineReady, "準備完了"},
    {TextKey::OnlineWaitingForOther, "相手の準備を待っています"},
    {TextKey::OnlineInterrupted, "接続が途切れています（あと%1秒待ちます）"},
    {TextKey::OnlineDelayLine, "入力遅延 %1（自分 %2・相手 %3：大きい方で対戦）"},
    {TextKey::OnlineDelayKeys, "−／＝キーで入力遅延を変更"},
    {TextKey::OnlineDelaySuggested, "ping %1 ms：おすすめの入力遅延 %2"},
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
    {TextKey::ControlsPlayer1, "1P"},
    {TextKey::ControlsPlayer2, "2P"},
    {TextKey::DeviceKeyboard, "キーボード"},
    {TextKey::DeviceFirstPad, "パッド (1台目)"},
    {TextKey::DeviceNone, "なし"},
    {TextKey::PadAxis, "軸%1"},
    {TextKey::PadButton, "ボタン%1"},
    {TextKey::QuotedKey, "「%1」"},
    {TextKey::KeyUsedByPlayer1, "%1は1Pが使っています"},
    {TextKey::SecondKeyboardChosen, "2Pをキーボードにしました"},
    {TextKey::FirstPadFixed, "1台目のパッドの配置は変えられません"},
    {TextKey::ChooseDeviceFirst, "先に機器を選んでください"},
    {TextKey::PressKey, "キーを押してください (Escでやめる)"},
    {TextKey::PressPadButton, "パッドのボタンを押してください (Escでやめる)"},
    {TextKey::KeyUnusable, "このキーは使えません。別のキーを"},
    {TextKey::KeyReserved, "%1はゲームが使うキーです。別のキーを"},
    {TextKey::KeyTrainingTool, "%1はトレーニングで使います。別のキーを"},
    {TextKey::KeyTrainingAndOnline, "%1はトレーニングと通信で使います"},
    {TextKey::KeyTakenByPlayer1, "%1は1Pが使っています。別のキーを"},
    {TextKey::KeyTakenByPlayer2, "%1は2Pが使っています。別のキーを"},
    {TextKey::KeyOnBothPlayers, "%1が1Pと2Pで重なっています"},
    {TextKey::ControlsUnchanged, "変更はありません"},
    {TextKey::ControlsApplied, "適用しました"},
    {TextKey::ControlsAppliedNotSaved, "適用しました (保存できませんでした)"},
    {TextKey::Pause, "PAUSE"},
    {TextKey::PausePadPulled, "プレイヤー%1のパッドが抜けました"},
    {TextKey::PauseHint, "パッドを戻すか、キーを押すと続きます"},
    {TextKey::NamelessSwordsman, "無名の剣士"},
    {TextKey::LoadoutSize, "大きさ"},
    {TextKey::LoadoutPower, "威力"},
    {TextKey::LoadoutPlayer1, "PLAYER1"},
    {TextKey::LoadoutPlayer2, "PLAYER2"},
    {TextKey::LoadoutCpu, "CPU"},
    {TextKey::LoadoutCpuLevel, "強さ"},
    {TextKey::LoadoutCpuRandom, "CPUはおまかせ"},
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
    {TextKey::TrainingThrust, "突き"},
    {TextKey::TrainingAttack, "通常攻撃"},
    {TextKey::TrainingUpAttack, "上攻撃"},
    {TextKey::TrainingDownAttack, "下攻撃"},
    {TextKey::TrainingAirAttack, "空中攻撃"},
    {TextKey::TrainingNoAttack, "攻撃なし"},
    {TextKey::TrainingFrames, "発生 %1  持続 %2  硬直 %3"},
    {TextKey::TrainingNoHit, "ヒットなし"},
    {TextKey::TrainingOnHit, "ヒット時 %1F"},
    {TextKey::TrainingOnHitPending, "ヒット時 …"},
    {TextKey::TrainingNoInput, "・"},
    {TextKey::TrainingDummyStand, "ダミー: 立ち"},
    {TextKey::TrainingDummyCpu, "ダミー: CPU レベル%1"},
    {TextKey::TrainingDummyRecording, "ダミー録画中 (P1の操作) 残り%1秒  F9で終了"},
    {TextKey::TrainingDummyPlayback, "ダミー: 再生 %1/%2"},
    {TextKey::TrainingPaused, "一時停止中 (F4で再開 F5でコマ送り)"},
    {TextKey::TrainingHelp,
     "F1 判定  F2 フレーム  F3 入力  F4 停止  F5 コマ送り  F6 記憶  F7 呼出  F8 体力回復  F9 録画  F10 "
     "ダミー  "
     "F12 ヘルプ"},
    {TextKey::OnlineIndicator, "ping %1 ms  遅延 %2  先行 %3  巻き戻し %4（最大 %5）  損失 %6 %"},
    {TextKey::WindowNotActive, "ウィンドウが非アクティブです"},
    {TextKey::ResultKeys, "R / Start もう一度   Space / Esc 戻る"},
    {TextKey::OnlineWaitingForAnswer, "%1の返事を待っています"},
    {TextKey::OnlineOtherWantsRematch, "%1が再戦を望んでいます"},
    {TextKey::InputCreateFailed, "DirectInputの作成に失敗しました"},
    {TextKey::InputKeyboardFailed, "DirectInputDevice(キーボード)の作成に失敗しました"},
    {TextKey::InputKeyboardFormatFailed,
     "DirectInputDeviceのデータフォーマット(キーボード)の指定に失敗しました"},
    {TextKey::InputMouseFailed, "DirectInputDevice(マウス)の作成に失敗しました"},
    {TextKey::InputMouseFormatFailed, "DirectInputDeviceのデータフォーマット(マウス)の指定に失敗しました"},
    {TextKey::InputJoystickFormatFailed,
     "DirectInputDeviceのデータフォーマット(ジョイスティック)の指定に失敗しました"},
    {TextKey::InputCooperativeLevelFailed, "DirectInputDeviceの協調レベルの設定に失敗しました"},
    {TextKey::PictureNotFound, "画像 '%1' が見つかりません"},
};

// The places %1, %2, ... must mean the same here as in the Japanese list, since a caller passes
// one list of values without knowing which language is shown. They may stand in another order
// within the sentence, because Fill goes by the number and not by the position. Spaces at the
// start of a text, as in " paused", belong to it and are handed out with it.
constexpr Entry kEnglish[] = {
    {TextKey::MenuHeading, "Game menu"},
    {TextKey::MenuVersus, "Two players"},
    {TextKey::MenuTraining, "Training"},
    {TextKey::MenuCpu, "vs CPU"},
    {TextKey::MenuReplays, "Replays"},
    {TextKey::ReplaysWatch, "Watch"},
    {TextKey::ReplaysDelete, "Delete"},
    {TextKey::ReplaysBack, "Back"},
    {TextKey::ReplaysNone, "No replays saved yet"},
    {TextKey::ReplaysCannotWatch, "This replay cannot be watched"},
    {TextKey::ReplaysCannotDelete, "It could not be deleted"},
    {TextKey::ReplayRow, "%1 %2 %3 v %4 %5"},
    {TextKey::ReplayRowUnreadable, "Unreadable file %1"},
    {TextKey::ReplayModeTraining, "Training"},
    {TextKey::ReplayModeVersus, "Versus"},
    {TextKey::ReplayModeCpu, "CPU"},
    {TextKey::ReplayModeOnline, "Online"},
    {TextKey::ReplayStopped, "left"},
    {TextKey::ReplayPlayer1Won, "P1 won"},
    {TextKey::ReplayPlayer2Won, "P2 won"},
    {TextKey::ReplayDraw, "draw"},
    {TextKey::ReplayKnife, "Knife"},
    {TextKey::ReplayMagic, "M%1"},
    {TextKey::ReplaySword, "S%1"},
    {TextKey::WatchKeys, "Space pause  → 1 frame  ← 5 s back  Home start  1/2/4 speed  Esc quit"},
    {TextKey::WatchTools, "F1 boxes  F3 inputs"},
    {TextKey::WatchTime, "Replay %1 / %2 s"},
    {TextKey::WatchPaused, " paused"},
    {TextKey::WatchEnd, " end"},
    {TextKey::WatchDiffers, " at %1 s it differs from the recording (%2)"},
    {TextKey::WatchOtherVersion, "a replay of another version"},
    {TextKey::WatchSameRules, "same rules: a damaged file or a fault"},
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
    {TextKey::ScaleFromNextStart, "Scale changes at the next start"},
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
    {TextKey::OnlineWaiting, "Waiting for a guest on port %1…"},
    {TextKey::OnlineConnecting, "Connecting to %1…"},
    {TextKey::OnlineConnected, "Connected to %1 (ping %2 ms: input delay %3 suggested)"},
    {TextKey::OnlineOtherSide, "the other side"},
    {TextKey::OnlinePortInUse, "Port %1 cannot be opened; it may be in use"},
    {TextKey::OnlineNoSuchHost, "No such host: %1"},
    {TextKey::OnlineNetworkFailed, "The network could not be started"},
    {TextKey::OnlineNoAnswer, "Could not connect to the host"},
    {TextKey::OnlineVersionMismatch, "The other side speaks protocol %1, this game %2"},
    {TextKey::OnlineRulesMismatch, "The other side's game rules differ from this game's (another build)"},
    {TextKey::OnlineBusy, "The host is already in a match"},
    {TextKey::OnlineBadChoice, "The other side chose a weapon this game does not have (%1)"},
    {TextKey::OnlineChoiceRefused, "The other side refused this side's weapon: its game does not have it"},
    {TextKey::OnlineVanished, "The link to the other side was lost"},
    {TextKey::OnlineOtherEnded, "The other side ended the match"},
    {TextKey::OnlineOtherBackToPage, "The other side went back to the online page"},
    {TextKey::OnlineOtherFoundDesync, "The other side found the games differ; the match is stopped"},
    {TextKey::OnlineDesync, "The two games differ at bout tick %1; the match is stopped"},
    {TextKey::OnlineDesyncFilesWritten,
     "The two games differ at bout tick %1; the match is stopped. Its replay and trace are beside the settings"},
    {TextKey::OnlineEndedHere, "The match was ended here"},
    {TextKey::OnlineBoutOver, "The bout is over; the match has ended"},
    {TextKey::OnlineMatchOver, "The match is over"},
    {TextKey::OnlineChoosing, "Choosing"},
    {TextKey::OnlineReady, "Ready"},
    {TextKey::OnlineWaitingForOther, "Waiting for the other side"},
    {TextKey::OnlineInterrupted, "Connection interrupted: waiting %1 s more"},
    {TextKey::OnlineDelayLine, "Input delay %1 (yours %2, theirs %3: the larger counts)"},
    {TextKey::OnlineDelayKeys, "- and = change the input delay"},
    {TextKey::OnlineDelaySuggested, "ping %1 ms: input delay %2 suggested"},
    {TextKey::ControlsDevice, "Device"},
    {TextKey::ActionLeft, "Left"},
    {TextKey::ActionRight, "Right"},
    {TextKey::ActionUp, "Up"},
    {TextKey::ActionDown, "Down"},
    {TextKey::ActionJump, "Jump"},
    {TextKey::ActionAttack, "Attack"},
    {TextKey::ControlsSecondKeyboard, "P2 on keyboard (A/D/W/S, G, F)"},
    {TextKey::ControlsApply, "Apply"},
    {TextKey::ControlsBack, "Back"},
    {TextKey::ControlsPlayer1, "P1"},
    {TextKey::ControlsPlayer2, "P2"},
    {TextKey::DeviceKeyboard, "Keyboard"},
    {TextKey::DeviceFirstPad, "Pad 1"},
    {TextKey::DeviceNone, "None"},
    {TextKey::PadAxis, "Axis %1"},
    {TextKey::PadButton, "Button %1"},
    {TextKey::QuotedKey, "\"%1\""},
    {TextKey::KeyUsedByPlayer1, "%1 is P1's key"},
    {TextKey::SecondKeyboardChosen, "P2 is on the keyboard now"},
    {TextKey::FirstPadFixed, "The first pad's layout is fixed"},
    {TextKey::ChooseDeviceFirst, "Choose a device first"},
    {TextKey::PressKey, "Press a key (Esc cancels)"},
    {TextKey::PressPadButton, "Press a pad button (Esc cancels)"},
    {TextKey::KeyUnusable, "This key cannot be used; try another"},
    {TextKey::KeyReserved, "%1 is the game's key; try another"},
    {TextKey::KeyTrainingTool, "%1 is a training tool; try another"},
    {TextKey::KeyTrainingAndOnline, "%1 is for training and online"},
    {TextKey::KeyTakenByPlayer1, "%1 is P1's key; try another"},
    {TextKey::KeyTakenByPlayer2, "%1 is P2's key; try another"},
    {TextKey::KeyOnBothPlayers, "%1 is both P1's and P2's key"},
    {TextKey::ControlsUnchanged, "Nothing changed"},
    {TextKey::ControlsApplied, "Applied"},
    {TextKey::ControlsAppliedNotSaved, "Applied (could not be saved)"},
    {TextKey::Pause, "PAUSE"},
    {TextKey::PausePadPulled, "Player %1's pad was unplugged"},
    {TextKey::PauseHint, "Reconnect the pad or press a key"},
    {TextKey::NamelessSwordsman, "Nameless swordsman"},
    {TextKey::LoadoutSize, "Size"},
    {TextKey::LoadoutPower, "Power"},
    {TextKey::LoadoutPlayer1, "PLAYER1"},
    {TextKey::LoadoutPlayer2, "PLAYER2"},
    {TextKey::LoadoutCpu, "CPU"},
    {TextKey::LoadoutCpuLevel, "Level"},
    {TextKey::LoadoutCpuRandom, "CPU: random"},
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
    {TextKey::TrainingThrust, "Thrust"},
    {TextKey::TrainingAttack, "Attack"},
    {TextKey::TrainingUpAttack, "Up attack"},
    {TextKey::TrainingDownAttack, "Down attack"},
    {TextKey::TrainingAirAttack, "Air attack"},
    {TextKey::TrainingNoAttack, "No attack"},
    {TextKey::TrainingFrames, "Startup %1  Active %2  Recovery %3"},
    {TextKey::TrainingNoHit, "No hit"},
    {TextKey::TrainingOnHit, "On hit %1F"},
    {TextKey::TrainingOnHitPending, "On hit …"},
    {TextKey::TrainingNoInput, "·"},
    {TextKey::TrainingDummyStand, "Dummy: standing"},
    {TextKey::TrainingDummyCpu, "Dummy: CPU level %1"},
    {TextKey::TrainingDummyRecording, "Recording the dummy (P1's controls), %1 s left  F9 stops"},
    {TextKey::TrainingDummyPlayback, "Dummy: playback %1/%2"},
    {TextKey::TrainingPaused, "Paused (F4 goes on, F5 steps one frame)"},
    {TextKey::TrainingHelp,
     "F1 boxes  F2 frames  F3 inputs  F4 pause  F5 step  F6 save  F7 load  F8 refill  F9 record  F10 dummy  "
     "F12 help"},
    {TextKey::OnlineIndicator, "ping %1 ms  delay %2  adv %3  rollback %4 (worst %5)  loss %6 %"},
    {TextKey::WindowNotActive, "window not active"},
    {TextKey::ResultKeys, "R / Start again   Space / Esc leave"},
    {TextKey::OnlineWaitingForAnswer, "Waiting for %1 to answer"},
    {TextKey::OnlineOtherWantsRematch, "%1 wants a rematch"},
    {TextKey::InputCreateFailed, "DirectInput could not be created"},
    {TextKey::InputKeyboardFailed, "the DirectInputDevice (keyboard) could not be created"},
    {TextKey::InputKeyboardFormatFailed,
     "the data format of the DirectInputDevice (keyboard) could not be set"},
    {TextKey::InputMouseFailed, "the DirectInputDevice (mouse) could not be created"},
    {TextKey::InputMouseFormatFailed, "the data format of the DirectInputDevice (mouse) could not be set"},
    {TextKey::InputJoystickFormatFailed,
     "the data format of the DirectInputDevice (joystick) could not be set"},
    {TextKey::InputCooperativeLevelFailed, "the cooperative level of the DirectInputDevice could not be set"},
    {TextKey::PictureNotFound, "picture '%1' not found"},
};

// The one way to the finished tables. The reference it returns points to a static object, so what
// the callers get from it is not a copy and stays valid while the program runs.
const TextTable& Table(Language language) {
  // Both tables are built together on the first call, whichever language is asked for, so a later
  // change of language only picks the other table. As local statics they are ready even for a
  // caller that runs during another unit's static initialisation, and C++ makes threads that
  // arrive at the same time wait until the building is done. After that they are only read, so
  // lookups need no lock.
  static const TextTable japanese = MakeTable(kJapanese), english = MakeTable(kEnglish);
  // Anything but English gives the Japanese table. A language added to the enum would show
  // Japanese until it has a list of its own and a case here.
  return language == Language::English ? english : japanese;
}

// The language used by the calls that name none. It is atomic so that one thread can change it
// while another looks up a text. It guards only this value, and the tables need no guard because
// they do not change once built.
std::atomic<Language> gLanguage{Language::Japanese};

}  // namespace

// Looks a text up in the language given and leaves the current language out of it. The reference
// belongs to that language's table, so a caller who keeps it goes on seeing the same language
// after SetLanguage. To follow a change, ask again.
const std::string& Text(TextKey key, Language language) {
  // The index is not checked, so the key must be one of the enumerators. A number cast to TextKey
  // at or above kTextKeyCount would read past the array.
  return Table(language)[static_cast<size_t>(key)];
}

// Reads the current language anew on each call, so a screen that asks for its texts every time it
// draws follows a change at once.
const std::string& Text(TextKey key) {
  // The language is read once here and handed on, so a single lookup cannot mix two languages. Two
  // lookups in a row can differ if SetLanguage runs between them.
  return Text(key, gLanguage.load());
}

namespace {

// %1, %2, ... of `pattern` filled from values[0], values[1], ...; a place
// without a value stays as it is.
template <typename Values>
std::string Fill(const std::string& pattern, const Values& values) {
  std::string out;
  // Only a first guess that saves some growing. Values longer than their places make the string
  // grow past it.
  out.reserve(pattern.size());
  // Goes through the pattern byte by byte. That works for Japanese in UTF-8 too, as no byte of a
  // multi-byte character there equals '%'.
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    // The number after a '%' becomes an index from 0: '1' gives 0 and '6' gives 5. A character
    // below '1', such as '0' or a space, gives a negative difference that turns into a huge
    // size_t, so the test below turns it down. On the last character there is nothing to read
    // ahead, and n is set to values.size() to fail the same test. It is worked out for every
    // character but matters only after a '%'.
    const size_t n = i + 1 < pattern.size() ? static_cast<size_t>(pattern[i + 1] - '1') : values.size();
    // Both conditions are needed for a place to be filled. "Replay %1 / %2 s" with "12" and "90"
    // gives "Replay 12 / 90 s", and with "12" alone it gives "Replay 12 / %2 s". The '%' that ends
    // OnlineIndicator has no number after it and comes out as a plain per cent sign, so no escape
    // is needed. Only one digit is read: "%10" is the first value followed by "0".
    if (c == '%' && n < values.size()) {
      // std::data gives a pointer to the first value for an initializer_list, which has no
      // operator[], as well as for a vector. The value goes straight to the output and is not
      // scanned again, so a player name or address that contains "%2" is shown as it is.
      out += std::data(values)[n];
      // Steps over the digit, which would otherwise be copied after the value.
      ++i;
    } else {
      // Ordinary characters, and a '%' that names no value. In the second case the digit after it
      // is copied on the next round, so an unfilled place stays readable in the result.
      out += c;
    }
  }
  return out;
}

}  // namespace

// For values written out at the call. TextWith(TextKey::PausePadPulled, {"2"}) gives "Player 2's
// pad was unplugged" in English. The views need to last only for the call, since Fill copies their
// characters into a new string that the caller owns.
std::string TextWith(TextKey key, std::initializer_list<std::string_view> values) {
  // The pattern comes from the current language's table and is only read, so the next call finds
  // its places unfilled again.
  return Fill(Text(key), values);
}

// The same for a list put together at run time, when the number of values is not fixed at the
// call. Values beyond the highest place in the pattern are ignored, and an empty list returns the
// pattern unchanged.
std::string TextWith(TextKey key, const std::vector<std::string>& values) {
  return Fill(Text(key), values);
}

// Takes effect from the next lookup. References already handed out and strings already filled by
// TextWith keep the language they were made in, so a caller that stores texts has to fetch them
// again after this.
void SetLanguage(Language language) {
  gLanguage = language;
}

// Gives the value at the moment of the call. Passing it to the two-argument Text for a group of
// lookups keeps them all in one language even if it is changed meanwhile.
Language CurrentLanguage() {
  return gLanguage;
}

}  // namespace varnel
