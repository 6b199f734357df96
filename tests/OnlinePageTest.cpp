// The title's online page. In-process on the null backends (with the real
// link on 127.0.0.1): what its status line says for each thing a player can
// type or meet, the other side's choice on the loadout, and cancel. Through
// the real program: two headless programs host and join from the page and
// reach the loadout, a port in use says so, and a cancelled host frees its
// port for the next.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <optional>
#include <thread>

#include "app/MainForm.h"
#include "app/OnlinePlay.h"
#include "app/TMenuPanel.h"
#include "net/MatchFlow.h"
#include "lobby/DirectCode.h"
#include "lobby/Endpoint.h"
#include "net/MatchLink.h"
#include "reach/RoomPath.h"
#include "platform/widgets/FocusNavigation.h"
#include "support/ChildProcess.h"
#include "support/NullPlatform.h"
#include "support/ProgramPeer.h"
#include "support/RunGame.h"
#include "text/GameText.h"
#include "view/BoutView.h"

namespace varnel {
namespace {

using testing::FreePort;
using testing::JsonField;
using testing::Peer;

// --- In-process ----------------------------------------------------------------

struct OnlinePageTest : ::testing::Test {
  testing::NullPlatform np;
  std::unique_ptr<TForm1> form = np.Start();
  TMenuPanel& panel = *form->MenuMode;

  OnlinePageTest() {
    form->SingleButtonClick();
    form->OnlineButtonClick();
  }
  ~OnlinePageTest() override { SetLanguage(Language::Japanese); }

  std::string Status() const { return panel.OnlineStatus->Caption; }
  std::string Said(TextKey key, std::vector<std::string> fill = {}) const {
    return OnlineNotice{key, std::move(fill)}.Words();
  }
  void Fill(const std::string& address, const std::string& port) {
    panel.AddressEdit->SetText(address);
    panel.PortEdit->SetText(port);
  }
  // Frames at 60 Hz while `peer` (if any) is serviced, until `done` or the
  // time is up.
  void Frames(
      std::chrono::milliseconds limit, net::MatchFlow* peer = nullptr,
      const std::function<bool()>& done = [] { return false; }) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until && !done()) {
      form->DXTimerTimer(0);
      if (peer) peer->Update();
      std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
  }
  net::Identity Guest() const {
    net::Identity me;
    me.rulesHash = form->RulesHash();
    me.name = "guest";
    return me;
  }
  // The page hosts on a free port and the guest joins it; both stand in the
  // loadout after.
  void HostAndJoinToTheLoadout() {
    const int port = FreePort();
    Fill("", std::to_string(port));
    form->HostButtonClick();
    std::string error;
    link = net::MatchLink::Join("127.0.0.1", uint16_t(port), Guest(), &error);
    ASSERT_TRUE(link) << error;
    flow.emplace(*link);
    Frames(std::chrono::seconds(5), &*flow, [&] { return form->ScreenMode == smLoadout; });
    ASSERT_EQ(form->ScreenMode, smLoadout);
  }
  // The guest's side of HostAndJoinToTheLoadout (the flow holds the link).
  std::unique_ptr<net::MatchLink> link;
  std::optional<net::MatchFlow> flow;
};

TEST_F(OnlinePageTest, ThePageStandsAsLaidOutWithTheDefaultsAndThePictures) {
  EXPECT_EQ(panel.Pages(panel.ActivePageIndex()), panel.OnlineSheet);
  EXPECT_EQ(panel.OnlineButton->Caption, "オンライン対戦");
  EXPECT_EQ(panel.OnlineHeading->Caption, "オンライン対戦");
  EXPECT_EQ(panel.HostButton->Caption, "ホスト");
  EXPECT_EQ(panel.JoinButton->Caption, "参加");
  EXPECT_EQ(panel.PortEdit->Text(), "7650");
  EXPECT_EQ(panel.DelayValue->Caption, "1");
  EXPECT_EQ(Status(), Said(TextKey::OnlineIdle));
  ASSERT_TRUE(panel.MultiPicture->Picture && panel.IpPicture->Picture);
  EXPECT_EQ(panel.MultiPicture->Picture->Name, "Multi");
  EXPECT_EQ(panel.IpPicture->Picture->Name, "IP");
  // The delay keeps to 0..4.
  for (int i = 0; i < 6; ++i) form->StepOnlineDelay(1);
  EXPECT_EQ(panel.DelayValue->Caption, "4");
  for (int i = 0; i < 6; ++i) form->StepOnlineDelay(-1);
  EXPECT_EQ(panel.DelayValue->Caption, "0");
  // A click on the IP picture puts the caret in the address box.
  const Rect ip = panel.IpPicture->ScreenRect();
  for (auto type : {platform::PlatformEvent::Type::MouseDown, platform::PlatformEvent::Type::MouseUp}) {
    platform::PlatformEvent e;
    e.type = type, e.x = ip.left + 10, e.y = ip.top + 10;
    form->ControlsHandleEvent(e);
  }
  EXPECT_EQ(panel.Host.Focus(), panel.AddressEdit);
  // Its picture is lit while the box has the caret; the match's is not yet.
  form->DXTimerTimer(0);
  EXPECT_EQ(panel.IpPicture->Pattern, 1);
  EXPECT_EQ(panel.MultiPicture->Pattern, 0);
}

TEST_F(OnlinePageTest, WhatCannotBeAMatchSaysSoAndStartsNothing) {
  struct Case {
    bool host;
    const char* address;
    const char* port;
    TextKey says;
  } cases[] = {
      {true, "", "abc", TextKey::OnlineBadPort},
      {true, "", "0", TextKey::OnlineBadPort},
      {true, "", "65536", TextKey::OnlineBadPort},
      {true, "", "", TextKey::OnlineBadPort},
      {true, "", "76 50", TextKey::OnlineBadPort},
      {true, "", "-1", TextKey::OnlineBadPort},
      {false, "127.0.0.1", "99999", TextKey::OnlineBadPort},
      {false, "", "7650", TextKey::OnlineNoAddress},
      {false, "  ", "7650", TextKey::OnlineNoAddress},
      // Typed as on the command line, the port after the address counts.
      {false, "127.0.0.1:0", "7650", TextKey::OnlineBadPort},
      {false, "[::1]:65536", "7650", TextKey::OnlineBadPort},
      {false, ":7650", "7650", TextKey::OnlineNoAddress},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.host ? "host " : "join ") + c.address + " " + c.port);
    Fill(c.address, c.port);
    form->DXWaveList.TakePlayed();
    (c.host ? form->HostButtonClick() : form->JoinButtonClick());
    EXPECT_FALSE(form->Online);
    EXPECT_EQ(Status(), Said(c.says));
    EXPECT_EQ(form->DXWaveList.TakePlayed(), std::vector<std::string>{"OK"});
    // What was typed stays for the player to mend.
    EXPECT_EQ(panel.PortEdit->Text(), c.port);
  }
}

TEST_F(OnlinePageTest, TheStatusLineFollowsTheLinkAndSaysWhyItCouldNotStart) {
  // Waiting on a port, in the language shown; cancel frees the port at once.
  const int port = FreePort();
  Fill("", " " + std::to_string(port) + " ");
  form->HostButtonClick();
  ASSERT_TRUE(form->Online);
  form->DXTimerTimer(0);
  EXPECT_EQ(Status(), "ポート" + std::to_string(port) + "で相手を待っています…");
  EXPECT_EQ(panel.OnlineCancelButton->Caption, "キャンセル");
  EXPECT_EQ(panel.MultiPicture->Pattern, 1);
  SetLanguage(Language::English);
  form->DXTimerTimer(0);
  EXPECT_EQ(Status(), "Waiting for a guest on port " + std::to_string(port) + "…");
  SetLanguage(Language::Japanese);
  std::string error;
  EXPECT_FALSE(net::MatchLink::Host("", uint16_t(port), Guest(), 1, &error)) << "the port is held";
  form->OnlineCancelClick();
  EXPECT_FALSE(form->Online);
  EXPECT_EQ(panel.ActivePageIndex(), 0);
  EXPECT_TRUE(net::MatchLink::Host("", uint16_t(port), Guest(), 1, &error)) << error;

  // A port some other program holds.
  form->OnlineButtonClick();
  auto other = net::MatchLink::Host("", uint16_t(port), Guest(), 1, &error);
  ASSERT_TRUE(other);
  form->HostButtonClick();
  EXPECT_FALSE(form->Online);
  EXPECT_EQ(Status(), "ポート" + std::to_string(port) + "を開けません。ほかで使われているかもしれません");
  other.reset();

  // Leaving the page while waiting closes what waits.
  form->HostButtonClick();
  ASSERT_TRUE(form->Online);
  form->ConfigButtonClick();
  form->DXTimerTimer(0);
  EXPECT_FALSE(form->Online);
  EXPECT_TRUE(net::MatchLink::Host("", uint16_t(port), Guest(), 1, &error)) << error;

  // Nobody on the port: connecting, then no answer within the join's limit.
  form->OnlineButtonClick();
  const int nobody = FreePort();
  Fill("127.0.0.1", std::to_string(nobody));
  form->JoinButtonClick();
  ASSERT_TRUE(form->Online);
  form->DXTimerTimer(0);
  EXPECT_EQ(Status(), "127.0.0.1:" + std::to_string(nobody) + "に接続しています…");
  Frames(net::MatchLink::kConnectLimit + std::chrono::seconds(2), nullptr,
         [&] { return Status() == Said(TextKey::OnlineNoAnswer); });
  EXPECT_EQ(Status(), Said(TextKey::OnlineNoAnswer));
  EXPECT_EQ(panel.OnlineCancelButton->Caption, "戻る");
  EXPECT_EQ(form->ScreenMode, smTitle);
}

TEST_F(OnlinePageTest, AGuestThatDoesNotFitIsToldWhyAndThePageWaitsOn) {
  struct Case {
    const char* name;
    uint16_t version;
    bool otherRules;
    net::MatchLink::Ending ending;
    std::string says;  // the host's page, still waiting
  } cases[] = {
      {"version", uint16_t(net::kProtocolVersion + 1), false, net::MatchLink::Ending::kVersion,
       "ポートPORTで相手を待っています… (通信プロトコルの版 " + std::to_string(net::kProtocolVersion + 1) +
           " の相手を断りました。このゲームは " + std::to_string(net::kProtocolVersion) + ")"},
      {"rules", net::kProtocolVersion, true, net::MatchLink::Ending::kRules,
       "ポートPORTで相手を待っています… (ゲームのルールが違う相手を断りました: 別のビルド)"},
  };
  const int port = FreePort();
  for (Case& c : cases) c.says.replace(c.says.find("PORT"), 4, std::to_string(port));
  Fill("", std::to_string(port));
  form->HostButtonClick();
  ASSERT_TRUE(form->Online);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    net::Identity guest = Guest();
    guest.version = c.version;
    if (c.otherRules) guest.rulesHash ^= 1;
    std::string error;
    auto link = net::MatchLink::Join("127.0.0.1", uint16_t(port), guest, &error);
    ASSERT_TRUE(link) << error;
    net::MatchFlow flow(*link);
    Frames(std::chrono::seconds(5), &flow,
           [&] { return link->GetPhase() == net::MatchLink::Phase::kClosed && Status() == c.says; });
    EXPECT_EQ(link->GetEnding(), c.ending) << link->Notice();
    EXPECT_EQ(Status(), c.says);
    EXPECT_EQ(form->ScreenMode, smTitle);
    EXPECT_EQ(panel.Pages(panel.ActivePageIndex()), panel.OnlineSheet);
  }
  // The host still waits: a guest that fits is taken.
  std::string error;
  auto link = net::MatchLink::Join("127.0.0.1", uint16_t(port), Guest(), &error);
  ASSERT_TRUE(link) << error;
  net::MatchFlow flow(*link);
  Frames(std::chrono::seconds(5), &flow, [&] { return form->ScreenMode == smLoadout; });
  EXPECT_EQ(form->ScreenMode, smLoadout);
}

TEST_F(OnlinePageTest, TheLoadoutShowsTheOthersChoiceAndAMatchEndedGoesBackToThePageSayingWhy) {
  ASSERT_NO_FATAL_FAILURE(HostAndJoinToTheLoadout());
  EXPECT_FALSE(EnemySelecting);  // the host edits player 1
  EXPECT_EQ(form->Online->OtherName(), "guest");
  // The guest's choice fills player 2's record as it is made, then its ready.
  flow->Choose(wcKnife, 0);
  Frames(std::chrono::seconds(3), &*flow, [&] { return form->Online->OtherChosen(); });
  EXPECT_EQ(EnemyPlayer.Weapon.Category, wcKnife);
  EXPECT_FALSE(form->Online->OtherReady());
  flow->Ready();
  Frames(std::chrono::seconds(3), &*flow, [&] { return form->Online->OtherReady(); });
  EXPECT_TRUE(form->Online->OtherReady());
  // Once this side is ready its record stays as the other side knows it.
  form->Online->Ready();
  EXPECT_TRUE(form->Online->OwnReady());
  form->DXDrawMouseDown(platform::PlatformEvent::mbLeft, 520, 40);  // the knife button
  EXPECT_EQ(MineWeapon.Category, wcSword);
  Frames(std::chrono::seconds(3), &*flow, [&] { return form->ScreenMode == smBattle; });
  ASSERT_EQ(form->ScreenMode, smBattle);
  // The guest ends the match: the title shows the online page with the reason.
  flow->Leave();
  Frames(std::chrono::seconds(3), nullptr, [&] { return form->ScreenMode == smTitle; });
  ASSERT_EQ(form->ScreenMode, smTitle);
  form->DXTimerTimer(0);
  EXPECT_EQ(panel.Pages(panel.ActivePageIndex()), panel.OnlineSheet);
  EXPECT_EQ(Status(), Said(TextKey::OnlineOtherEnded));
  // Leaving the page lets the ended match go; its word stays for the page.
  form->SingleButtonClick();
  form->DXTimerTimer(0);
  EXPECT_FALSE(form->Online);
  form->OnlineButtonClick();
  EXPECT_EQ(Status(), Said(TextKey::OnlineOtherEnded));
}

// After a match ended the page says why; what the player does next (a bad
// port, then a good start) replaces that word rather than hiding under it.
TEST_F(OnlinePageTest, ANewErrorReplacesTheWordOfAMatchThatEnded) {
  ASSERT_NO_FATAL_FAILURE(HostAndJoinToTheLoadout());
  flow->Leave();
  Frames(std::chrono::seconds(3), nullptr, [&] { return form->ScreenMode == smTitle; });
  ASSERT_EQ(form->ScreenMode, smTitle);
  form->DXTimerTimer(0);
  ASSERT_EQ(Status(), Said(TextKey::OnlineOtherEnded));
  Fill("", "70000");
  form->HostButtonClick();
  form->DXTimerTimer(0);
  EXPECT_EQ(Status(), Said(TextKey::OnlineBadPort));
  Fill("", "");
  form->JoinButtonClick();
  form->DXTimerTimer(0);
  EXPECT_EQ(Status(), Said(TextKey::OnlineNoAddress));
  // A good start after it says what the new match does.
  Fill("", std::to_string(FreePort()));
  form->HostButtonClick();
  form->DXTimerTimer(0);
  EXPECT_TRUE(form->Online && form->Online->Pending());
  EXPECT_EQ(Status(), form->Online->Status().Words());
  EXPECT_NE(Status(), Said(TextKey::OnlineBadPort));
}

TEST_F(OnlinePageTest, ARoomsCodeOrLobbyThatCannotBeUsedSaysSoAndStartsNothing) {
  // (A port nobody uses: the join below goes to it.)
  const std::string free = "127.0.0.1:" + std::to_string(FreePort());
  const std::string direct = lobby::DirectCodeOf(*lobby::Endpoint::Parse(free));
  struct Case {
    bool create;
    const char* lobby;
    std::string code;
    TextKey says;
  } cases[] = {
      {true, "", "", TextKey::OnlineNeedLobby},
      {true, "nowhere:7700", "", TextKey::OnlineNeedLobby},
      {true, "127.0.0.1", "", TextKey::OnlineNeedLobby},
      {false, "127.0.0.1:7700", "", TextKey::OnlineBadRoomCode},
      {false, "127.0.0.1:7700", "ABCDE", TextKey::OnlineBadRoomCode},
      {false, "127.0.0.1:7700", "ABCDEFG", TextKey::OnlineBadRoomCode},
      // The look-alikes of digits and of each other are no code's letters.
      {false, "127.0.0.1:7700", "ABCDEO", TextKey::OnlineBadRoomCode},
      {false, "127.0.0.1:7700", "abcdel", TextKey::OnlineBadRoomCode},
      {false, "127.0.0.1:7700", "ABC1EF", TextKey::OnlineBadRoomCode},
      // Twelve letters whose check does not hold.
      {false, "", direct.substr(0, 11) + (direct[11] == 'A' ? "B" : "A"), TextKey::OnlineBadRoomCode},
      {false, "", "abcdef", TextKey::OnlineNeedLobby},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.create ? "create " : "join ") + c.lobby + " " + c.code);
    panel.LobbyEdit->SetText(c.lobby);
    panel.CodeEdit->SetText(c.code);
    form->DXWaveList.TakePlayed();
    (c.create ? form->CreateRoomClick() : form->JoinRoomClick());
    EXPECT_FALSE(form->Online);
    EXPECT_FALSE(form->FindingRoom());
    EXPECT_EQ(Status(), Said(c.says));
    EXPECT_EQ(form->DXWaveList.TakePlayed(), std::vector<std::string>{"OK"});
  }
  // Any case, dashes between: the code as the lobby knows it, asked of the box's lobby.
  panel.LobbyEdit->SetText(" 127.0.0.1:7700 ");
  panel.CodeEdit->SetText("abc-def");
  form->JoinRoomClick();
  EXPECT_TRUE(form->FindingRoom());
  EXPECT_EQ(Status(), Said(TextKey::OnlineRoomJoining, {"ABCDEF"}));
  // Twelve letters need no lobby: they join the address they carry.
  panel.LobbyEdit->SetText("");
  panel.CodeEdit->SetText(direct);
  form->JoinRoomClick();
  EXPECT_FALSE(form->FindingRoom());
  ASSERT_TRUE(form->Online);
  EXPECT_EQ(Status(), Said(TextKey::OnlineConnecting, {free}));
  // A match by address names no path at the loadout's foot; one through a room names its own.
  EXPECT_EQ(form->Online->PathWords(), "");
  for (auto [kind, words] : {std::pair{reach::PathKind::kDirect, TextKey::OnlinePathDirect},
                             std::pair{reach::PathKind::kMapped, TextKey::OnlinePathMapped},
                             std::pair{reach::PathKind::kPunched, TextKey::OnlinePathPunched},
                             std::pair{reach::PathKind::kRelayed, TextKey::OnlinePathRelayed}}) {
    form->Online->KeepRoom(nullptr, kind);
    EXPECT_EQ(form->Online->PathWords(), Text(words));
  }
}

TEST_F(OnlinePageTest, TheRoomsButtonsAndBoxesAreReachedByTheKeyboardFocus) {
  const auto focusable = widgets::FocusNavigation::Focusable(*panel.OnlineSheet);
  for (widgets::TControl* c : std::vector<widgets::TControl*>{panel.CreateRoomButton, panel.JoinRoomButton,
                                                             panel.LobbyEdit, panel.CodeEdit})
    EXPECT_NE(std::find(focusable.begin(), focusable.end(), c), focusable.end());
  // From the create button the arrows go down to join, right to the code box.
  EXPECT_EQ(widgets::FocusNavigation::Toward(*panel.OnlineSheet, panel.CreateRoomButton, 0, 1),
            panel.JoinRoomButton);
  EXPECT_EQ(widgets::FocusNavigation::Toward(*panel.OnlineSheet, panel.JoinRoomButton, 1, 0), panel.CodeEdit);
}

// --- The real program ----------------------------------------------------------------

std::string Click(int tick, int x, int y) {
  return std::to_string(tick) + " mouse down left " + std::to_string(x) + " " + std::to_string(y) + "\n" +
         std::to_string(tick + 1) + " mouse up left " + std::to_string(x) + " " + std::to_string(y) + "\n";
}
// The game menu, then its online button.
const std::string kOpenPage = Click(2, 50, 150) + Click(5, 500, 368);
// Points on the page.
constexpr int kAddress[] = {500, 196}, kPort[] = {600, 232}, kHost[] = {445, 312}, kJoin[] = {560, 312},
              kCancel[] = {500, 432}, kCreateRoom[] = {412, 55}, kJoinRoom[] = {412, 127},
              kLobby[] = {595, 60}, kCode[] = {595, 127};
// A click into a box, the caret to its end, the old text (at most five
// characters) rubbed out and `text` typed: ticks `tick` to `tick + 8`.
std::string Retype(int tick, const int (&box)[2], const std::string& text) {
  std::string s = Click(tick, box[0], box[1]) + std::to_string(tick + 2) + " key End down\n" +
                  std::to_string(tick + 2) + " key End up\n";
  for (int i = 0; i < 5; ++i)
    s += std::to_string(tick + 3 + i) + " key Backspace down\n" + std::to_string(tick + 3 + i) +
         " key Backspace up\n";
  return s + std::to_string(tick + 8) + " text " + text + "\n";
}
std::string Start(int tick) {
  return Click(tick, 262, 445);
}

TEST(OnlinePageProgram, TwoProgramsHostAndJoinFromThePageAndMeetOnTheLoadout) {
  auto dir = testing::TempDir("online-page");
  Peer host{dir, "host"}, guest{dir, "guest"};
  const std::string port = std::to_string(FreePort());
  // The host waits from tick 20; the guest joins at its tick 32, picks the
  // knife once connected and is ready first.
  const std::string hostReplay =
      kOpenPage + Retype(8, kPort, port) + Click(20, kHost[0], kHost[1]) + Start(160);
  // (The guest types the port after the address, as on the command line.)
  const std::string guestReplay = kOpenPage + Retype(8, kAddress, "127.0.0.1:" + port) +
                                  Click(32, kJoin[0], kJoin[1]) + Click(120, 520, 40) + Start(150);
  const auto config = dir / "guest-config";
  auto h = std::async(std::launch::async, [&] { return host.Run(hostReplay, {"--frames", "420"}); });
  // The guest starts once the host waits, so it is let in at once.
  for (int i = 0; i < 1000 && host.Trace().size() < 25; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const int g = guest.Run(guestReplay, {"--frames", "330", "--config", config.string()});
  ASSERT_EQ(h.get(), 0) << host.Errors();
  ASSERT_EQ(g, 0) << guest.Errors();
  // The boxes the guest joined with are there at its next start.
  std::ifstream ini(config / "settings.ini");
  const std::string kept((std::istreambuf_iterator<char>(ini)), std::istreambuf_iterator<char>());
  EXPECT_NE(kept.find("[online]\naddress = 127.0.0.1\nport = " + port + "\n"), std::string::npos) << kept;
  // The same start as --host: its line on standard error.
  EXPECT_NE(host.Errors().find("waiting for a guest on port " + port), std::string::npos) << host.Errors();
  struct Side {
    const char* name;
    std::vector<std::string> trace;
    const char* selecting;
    const char* role;
  } sides[] = {{"host", host.Trace(), "1", "\"host\""}, {"guest", guest.Trace(), "2", "\"guest\""}};
  for (const Side& s : sides) {
    SCOPED_TRACE(s.name);
    std::string firstLoadout, lastLoadout, lastBattle;
    for (const std::string& l : s.trace) {
      if (JsonField(l, "screen") == "2") (firstLoadout.empty() ? firstLoadout : lastLoadout) = l;
      if (JsonField(l, "screen") == "3") lastBattle = l;
    }
    ASSERT_FALSE(firstLoadout.empty());
    EXPECT_EQ(JsonField(firstLoadout, "playMode"), "2");
    EXPECT_EQ(JsonField(JsonField(firstLoadout, "loadout"), "selecting"), s.selecting);
    EXPECT_EQ(JsonField(JsonField(firstLoadout, "net"), "role"), s.role);
    // Each side's loadout holds the guest's knife as player 2's record before the bout.
    EXPECT_EQ(JsonField(JsonField(JsonField(lastLoadout, "loadout"), "p2"), "category"), "3");
    ASSERT_FALSE(lastBattle.empty());
    EXPECT_EQ(JsonField(JsonField(JsonField(lastBattle, "p2"), "weapon"), "category"), "3");
    EXPECT_EQ(JsonField(JsonField(JsonField(lastBattle, "p1"), "weapon"), "category"), "0");
  }
}

TEST(OnlinePageProgram, APortInUseIsSaidAndACancelledHostFreesItsPort) {
  auto dir = testing::TempDir("online-page-cancel");
  Peer first{dir, "first"}, second{dir, "second"}, third{dir, "third"};
  const std::string port = std::to_string(FreePort()), later = std::to_string(FreePort());
  // Hosts on `port` from tick 20, cancels at 260, then hosts on `later`
  // from 290 (so it runs on in real time while the others start).
  const std::string replay = kOpenPage + Retype(8, kPort, port) + Click(20, kHost[0], kHost[1]) +
                             Click(260, kCancel[0], kCancel[1]) + Click(270, 500, 368) +
                             Retype(275, kPort, later) + Click(290, kHost[0], kHost[1]);
  auto f = std::async(std::launch::async, [&] { return first.Run(replay, {"--frames", "420"}); });
  auto waitFor = [&](size_t lines) {
    for (int i = 0; i < 2000 && first.Trace().size() < lines; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return first.Trace().size() >= lines;
  };
  ASSERT_TRUE(waitFor(40));
  EXPECT_EQ(second.Run("", {"--host", port, "--frames", "5"}), 0);
  ASSERT_TRUE(waitFor(320));
  EXPECT_EQ(third.Run("", {"--host", port, "--frames", "5"}), 0);
  ASSERT_EQ(f.get(), 0) << first.Errors();
  EXPECT_NE(second.Errors().find("port " + port + " is in use"), std::string::npos) << second.Errors();
  EXPECT_NE(third.Errors().find("waiting for a guest on port " + port), std::string::npos) << third.Errors();
  EXPECT_EQ(third.Errors().find("in use"), std::string::npos) << third.Errors();
  // The first one's trace: hosting, nothing between cancel and the next host, hosting again.
  const auto t = first.Trace();
  ASSERT_EQ(t.size(), 420u);
  EXPECT_EQ(JsonField(JsonField(t[100], "net"), "role"), "\"host\"");
  EXPECT_EQ(JsonField(t[280], "net"), "null");
  EXPECT_EQ(JsonField(JsonField(t[400], "net"), "role"), "\"host\"");
}

TEST(OnlinePageProgram, ARoomMadeOnThePageIsJoinedByItsCodeOnAnotherAndBothMeetOnTheLoadout) {
  testing::ChildProcess lobby({VARNEL_LOBBY_EXE, "--listen", "127.0.0.1:0"});
  std::smatch listening = lobby.WaitFor("listening on (127\\.0\\.0\\.1:[0-9]+), no relay");
  ASSERT_FALSE(listening.empty());
  const std::string at = listening[1].str();
  auto dir = testing::TempDir("online-page-room");
  Peer host{dir, "host"}, guest{dir, "guest"};
  const std::string port = std::to_string(FreePort());
  const std::string hostReplay =
      kOpenPage + Retype(8, kPort, port) + Retype(18, kLobby, at) + Click(30, kCreateRoom[0], kCreateRoom[1]);
  auto h = std::async(std::launch::async, [&] { return host.Run(hostReplay, {"--frames", "600"}); });
  // The code as the host's page shows it (and its standard error says).
  std::string made;
  for (int i = 0; i < 1000 && made.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const std::string errors = host.Errors();
    std::smatch room;
    if (std::regex_search(errors, room, std::regex("online: room ([A-Z]{6})\n"))) made = room[1].str();
  }
  ASSERT_FALSE(made.empty()) << host.Errors();
  std::string code = made;
  std::transform(code.begin(), code.end(), code.begin(), [](char c) { return char(c - 'A' + 'a'); });
  // The guest types it in small letters.
  const std::string guestReplay =
      kOpenPage + Retype(8, kLobby, at) + Retype(18, kCode, code) + Click(30, kJoinRoom[0], kJoinRoom[1]);
  const auto config = dir / "guest-config";
  const int g = guest.Run(guestReplay, {"--frames", "400", "--config", config.string()});
  ASSERT_EQ(h.get(), 0) << host.Errors();
  ASSERT_EQ(g, 0) << guest.Errors();
  EXPECT_NE(guest.Errors().find("room " + made + ": the path is "), std::string::npos) << guest.Errors();
  EXPECT_FALSE(lobby.WaitFor("room " + made + ": guest [0-9]+ joined").empty());
  // The lobby typed is kept for the next time.
  std::ifstream ini(config / "settings.ini");
  const std::string kept((std::istreambuf_iterator<char>(ini)), std::istreambuf_iterator<char>());
  EXPECT_NE(kept.find("lobby = " + at + "\n"), std::string::npos) << kept;
  for (auto [side, role] : {std::pair{&host, "\"host\""}, std::pair{&guest, "\"guest\""}}) {
    SCOPED_TRACE(side->name);
    std::string loadout;
    for (const std::string& l : side->Trace())
      if (loadout.empty() && JsonField(l, "screen") == "2") loadout = l;
    ASSERT_FALSE(loadout.empty()) << side->Errors();
    EXPECT_EQ(JsonField(loadout, "playMode"), "2");
    EXPECT_EQ(JsonField(JsonField(loadout, "net"), "role"), role);
  }
}

}  // namespace
}  // namespace varnel
