// The online page on the title's panel: hosting or joining a match from its
// boxes, its status line, and cancelling. The command line's --host and
// --join start a match through the same StartOnline.
#include <algorithm>
#include <cstdio>

#include "app/MainForm.h"
#include "app/OnlinePlay.h"
#include "app/TMenuPanel.h"
#include "lobby/DirectCode.h"
#include "lobby/RoomCode.h"
#include "reach/RoomPath.h"
#include "screens/WeaponCatalogue.h"
#include "text/GameText.h"

namespace varnel {
namespace {

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A port as typed: digits only, 1..65535.
std::optional<int> PortOf(const std::string& typed) {
  const std::string digits = Trimmed(typed);
  if (digits.empty() || digits.size() > 5) return std::nullopt;
  int port = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    port = port * 10 + (c - '0');
  }
  if (port < 1 || port > 65535) return std::nullopt;
  return port;
}

// An address as typed; an IPv6 address may come in brackets. One typed as
// on the command line, ADDR:PORT or [IPv6]:PORT, gives its port in *port
// (an empty string when there is none).
std::string AddressOf(const std::string& typed, std::string* port) {
  std::string host = Trimmed(typed);
  port->clear();
  const size_t colon = host.rfind(':');
  const bool bracketed =
      host.starts_with('[') && colon != std::string::npos && colon > 0 && host[colon - 1] == ']';
  if (colon != std::string::npos && (bracketed || host.find(':') == colon)) {
    *port = host.substr(colon + 1);
    host.resize(colon);
  }
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  return host;
}

const TPictureCollectionItem* PictureNamed(const TDXImageList& list, const std::string& name) {
  for (int i = 0; i < list.Count(); ++i)
    if (list.Items(i)->Name == name) return list.Items(i);
  return nullptr;
}

}  // namespace

void TForm1::OnlineButtonClick() {
  PlayCue(0);
  ShowOnlinePage();
}

void TForm1::ShowOnlinePage() {
  if (MenuMode) MenuMode->SetActivePageIndex(MenuMode->IndexOf(MenuMode->OnlineSheet));
}

void TForm1::OnlineShow() {
  TMenuPanel& panel = *MenuMode;
  // The match's picture heads the page; the address box wears the IP one.
  panel.MultiPicture->Picture = PictureNamed(SystemList, "Multi");
  panel.IpPicture->Picture = PictureNamed(SystemList, "IP");
  // The first time, the boxes hold what the player last used.
  if (!onlinePageFilled_) {
    onlinePageFilled_ = true;
    panel.AddressEdit->SetText(Preferences.Text("online.address"));
    panel.PortEdit->SetText(std::to_string(Preferences.Int("online.port")));
    panel.LobbyEdit->SetText(Preferences.Text("online.lobby"));
    onlineDelay_ = Preferences.Int("online.delay");
  }
  OnlineTitleFrame();
}

bool TForm1::StartOnline(bool host, const std::string& address, int port, int delay, uint16_t localPort) {
  // A match still pending closes first, so its port is free again.
  Online.reset();
  ShowOnlinePage();
  onlineDelay_ = std::clamp(delay, 0, 4);
  if (MenuMode) {
    MenuMode->PortEdit->SetText(std::to_string(port));
    if (!host) MenuMode->AddressEdit->SetText(address);
  }
  std::string error;
  OnlineNotice failure;
  Online = host ? OnlinePlay::Host(*this, *this, port, onlineDelay_, &error, &failure)
                : OnlinePlay::Join(*this, *this, address, port, onlineDelay_, &error, &failure, localPort);
  if (!Online) {
    // What the player typed is echoed in the line: cut, whatever its length.
    std::fprintf(stderr, "varnel: online: %.300s%s\n", error.c_str(), error.size() > 300 ? "..." : "");
    onlineNotice_ = failure;
  }
  OnlineTitleFrame();
  return Online != nullptr;
}

// What the page started a match with is kept for the next time.
void TForm1::KeepOnlineBoxes(const std::string& address, int port, const std::string& lobby) {
  Settings next = Preferences;
  if (!address.empty()) next.Set("online.address", address);
  if (!lobby.empty()) next.Set("online.lobby", lobby);
  next.SetInt("online.port", port);
  next.SetInt("online.delay", onlineDelay_);
  if (!(next == Preferences)) CommitSettings(next, nullptr);
}

// A start the boxes refuse still replaces a match that is over or on its way
// (as a good start would), so the page says what is wrong with the boxes
// rather than what the last match said.
void TForm1::RefuseOnlineStart(TextKey why) {
  if (Online && (!Online->Active() || Online->Pending())) Online.reset();
  onlineNotice_ = {why, {}};
  OnlineTitleFrame();
}

void TForm1::HostButtonClick() {
  PlayCue(0);
  const std::optional<int> port = PortOf(MenuMode->PortEdit->Text());
  if (!port) {
    RefuseOnlineStart(TextKey::OnlineBadPort);
    return;
  }
  KeepOnlineBoxes("", *port);
  StartOnline(true, "", *port, onlineDelay_);
}

void TForm1::JoinButtonClick() {
  PlayCue(0);
  std::string typedPort;
  const std::string address = AddressOf(MenuMode->AddressEdit->Text(), &typedPort);
  const std::optional<int> port = PortOf(typedPort.empty() ? MenuMode->PortEdit->Text() : typedPort);
  if (address.empty() || !port) {
    RefuseOnlineStart(address.empty() ? TextKey::OnlineNoAddress : TextKey::OnlineBadPort);
    return;
  }
  KeepOnlineBoxes(address, *port);
  StartOnline(false, address, *port, onlineDelay_);
}

// The lobby as the box has it, when it is one a room can go through.
static std::optional<std::string> TypedLobby(const TMenuPanel& panel) {
  const std::string typed = Trimmed(panel.LobbyEdit->Text());
  const std::optional<lobby::Endpoint> at = lobby::Endpoint::Parse(typed);
  if (!at || at->family != 4) return std::nullopt;
  return typed;
}

void TForm1::CreateRoomClick() {
  PlayCue(0);
  const std::optional<int> port = PortOf(MenuMode->PortEdit->Text());
  const std::optional<std::string> lobby = TypedLobby(*MenuMode);
  if (!port || !lobby) {
    RefuseOnlineStart(port ? TextKey::OnlineNeedLobby : TextKey::OnlineBadPort);
    return;
  }
  // The code box is for the room this makes: the old code goes.
  MenuMode->CodeEdit->SetText("");
  KeepOnlineBoxes("", *port, *lobby);
  StartRoom(true, *lobby, "", *port, onlineDelay_);
}

void TForm1::JoinRoomClick() {
  PlayCue(0);
  const std::string typed = Trimmed(MenuMode->CodeEdit->Text());
  const std::optional<std::string> code = lobby::NormalizeRoomCode(typed);
  if (!code && !lobby::EndpointOfDirectCode(typed)) {
    RefuseOnlineStart(TextKey::OnlineBadRoomCode);
    return;
  }
  // Twelve letters carry the host's own address: no lobby between.
  const std::optional<std::string> lobby = TypedLobby(*MenuMode);
  if (code && !lobby) {
    RefuseOnlineStart(TextKey::OnlineNeedLobby);
    return;
  }
  if (lobby) KeepOnlineBoxes("", Preferences.Int("online.port"), *lobby);
  StartRoom(false, lobby.value_or(""), code.value_or(typed), 0, onlineDelay_);
}

// Closes what is pending (the port is free at once) and goes back to the
// game menu.
void TForm1::OnlineCancelClick() {
  PlayCue(0);
  Online.reset();
  roomPath_.reset();
  onlineNotice_ = {};
  MenuMode->SetActivePageIndex(0);
}

void TForm1::StepOnlineDelay(int delta) {
  onlineDelay_ = std::clamp(onlineDelay_ + delta, 0, 4);
  PlayCue(0);
  OnlineTitleFrame();
}

// On the title: a match that is pending or over goes when the player leaves
// the online page (what it said stays for the page); the page shows the
// status as it is now.
std::string TForm1::LobbyAddress(const std::string& given) const {
  return given.empty() ? Preferences.Text("online.lobby") : given;
}

bool TForm1::StartRoom(bool host, const std::string& lobby, const std::string& code, int port, int delay) {
  Online.reset();
  roomPath_.reset();
  roomCodeSaid_.clear();
  ShowOnlinePage();
  onlineDelay_ = std::clamp(delay, 0, 4);
  if (!host && !lobby::NormalizeRoomCode(code)) {
    // Twelve letters: the host's address itself, no lobby between.
    std::optional<lobby::Endpoint> at = lobby::EndpointOfDirectCode(code);
    if (!at) return false;
    std::string address = at->ToString();
    return StartOnline(false, address.substr(0, address.rfind(':')), at->port, delay);
  }
  std::optional<lobby::Endpoint> at = lobby::Endpoint::Parse(LobbyAddress(lobby));
  if (!at || at->family != 4) {
    std::fprintf(stderr, "varnel: online: no lobby address (--lobby ADDR:PORT, or online.lobby in settings.ini)\n");
    onlineNotice_ = {TextKey::OnlineNoLobby, {}};
    OnlineTitleFrame();
    return false;
  }
  roomHost_ = host;
  roomPath_ = host ? reach::RoomPath::Host(*at, uint16_t(port))
                   : reach::RoomPath::Join(*at, *lobby::NormalizeRoomCode(code));
  onlineNotice_ = host ? OnlineNotice{TextKey::OnlineRoomAsking, {}}
                       : OnlineNotice{TextKey::OnlineRoomJoining, {*lobby::NormalizeRoomCode(code)}};
  OnlineTitleFrame();
  return true;
}

// While a room's path is being found: its code once known, its failure, or
// the match started on the path it found.
void TForm1::RoomFrame() {
  if (!roomPath_) return;
  if (!MenuMode->OnlineSheet->Showing()) {
    roomPath_.reset();  // the player left the page: given up, as a pending match is
    return;
  }
  const std::string code = roomPath_->Code();
  if (roomHost_ && !code.empty() && code != roomCodeSaid_) {
    roomCodeSaid_ = code;
    std::fprintf(stderr, "varnel: online: room %s\n", code.c_str());
    onlineNotice_ = {TextKey::OnlineRoomWaiting, {code}};
    MenuMode->CodeEdit->SetText(code);
  }
  std::optional<reach::RoomPath::Outcome> r = roomPath_->Result();
  if (!r) return;
  using F = reach::RoomPath::Failure;
  if (r->failure != F::kNone) {
    std::fprintf(stderr, "varnel: online: room %s: %s\n", code.c_str(), r->why.c_str());
    static const TextKey kWhy[] = {TextKey::OnlineIdle,        TextKey::OnlinePortInUse,
                                   TextKey::OnlineLobbySilent, TextKey::OnlineRoomUnknown,
                                   TextKey::OnlineRoomRefused, TextKey::OnlineNoPath};
    onlineNotice_ = {kWhy[size_t(r->failure)], {std::to_string(r->localPort)}};
    roomPath_.reset();
    return;
  }
  std::fprintf(stderr, "varnel: online: room %s: the path is %s, %s\n", code.c_str(),
               reach::PathKindName(r->kind), r->remote.ToString().c_str());
  reach::RoomHandle room = std::move(roomPath_);
  std::string address = r->remote.ToString();
  bool started = roomHost_ ? StartOnline(true, "", r->localPort, onlineDelay_)
                           : StartOnline(false, address.substr(0, address.rfind(':')), r->remote.port,
                                         onlineDelay_, r->localPort);
  if (started) Online->KeepRoom(std::move(room), r->kind);
}

void TForm1::OnlineTitleFrame() {
  if (!MenuMode || ScreenMode != smTitle) return;
  RoomFrame();
  TMenuPanel& panel = *MenuMode;
  if (Online && !panel.OnlineSheet->Showing() && (Online->Pending() || !Online->Active())) {
    if (!Online->Active()) onlineNotice_ = Online->Status();
    Online.reset();
  }
  if (!panel.OnlineSheet->Showing()) return;
  const OnlineNotice notice = Online ? Online->Status() : onlineNotice_;
  panel.OnlineStatus->Caption = notice.Words();
  panel.DelayValue->Caption = std::to_string(onlineDelay_);
  // Both pictures have a lit pattern: the match's while one is on its way,
  // the address's while its box has the caret.
  panel.MultiPicture->Pattern = (Online && Online->Pending()) || roomPath_ ? 1 : 0;
  panel.IpPicture->Pattern = panel.AddressEdit->Focused() ? 1 : 0;
  panel.OnlineCancelButton->Caption =
      Text((Online && Online->Pending()) || roomPath_ ? TextKey::OnlineCancel : TextKey::ControlsBack);
}

// --- What the online match asks of the screens ------------------------------------

bool TForm1::BoutDecided() const {
  return BoutOver;
}

void TForm1::EnterOnlineLoadout(bool ownIsPlayer2) {
  PlayMode = pmVersus;
  ChengeWindowMode(smTitle, smLoadout);
  // The loadout edits the record EnemySelecting names: this side's own.
  EnemySelecting = ownIsPlayer2;
}

std::pair<uint8_t, int8_t> TForm1::OwnChoice(int ownSide) const {
  const TWeapon& own = ownSide == 0 ? MineWeapon : EnemyPlayer.Weapon;
  return {own.Category, own.Index};
}

void TForm1::OtherChose(int otherSide, uint8_t category, int8_t index) {
  TWeapon& theirs = otherSide == 1 ? EnemyPlayer.Weapon : MineWeapon;
  theirs.Category = category;
  theirs.Index = index;
  TWeapon filled;
  FillWeapon(otherSide == 0, filled, &WeaponList);
  theirs = filled;
}

void TForm1::StartOnlineBout() {
  ChengeWindowMode(smLoadout, smBattle);
}

void TForm1::OnlineRematch(bool ownIsPlayer2) {
  const TWeapon mine = MineWeapon, theirs = EnemyPlayer.Weapon;
  ChengeWindowMode(ScreenMode, smLoadout);
  MineWeapon = mine;
  EnemyPlayer.Weapon = theirs;
  EnemySelecting = ownIsPlayer2;
}

void TForm1::OnlineEnded() {
  if (ScreenMode != smTitle) ChengeWindowMode(ScreenMode, smTitle);
  ShowOnlinePage();
}

}  // namespace varnel
