// Online play through the real program: two headless peers on 127.0.0.1
// with --host / --join, driven by replays, paced at 60 Hz, traced.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <sstream>
#include <thread>

#include "replay/ReplayStore.h"
#include "support/ProgramPeer.h"
#include "support/RunGame.h"
#include "support/Screenshot.h"

namespace varnel {
namespace {

using testing::FreePort;
using testing::JsonField;
using testing::Peer;
using testing::ShellQuote;

// Clicks the loadout's Start (and first a weapon kind's button, if given).
std::string Loadout(int tick, int kindX = -1) {
  std::string s;
  if (kindX >= 0)
    s += std::to_string(tick - 10) + " mouse down left " + std::to_string(kindX) + " 30\n" +
         std::to_string(tick - 9) + " mouse up left " + std::to_string(kindX) + " 30\n";
  return s + std::to_string(tick) + " mouse down left 262 445\n" + std::to_string(tick + 1) +
         " mouse up left 262 445\n";
}

// Bout ticks whose state the line shows as confirmed, with its hash.
std::map<long, std::string> ConfirmedHashes(const std::vector<std::string>& trace) {
  std::map<long, std::string> out;
  for (const std::string& l : trace) {
    std::string net = JsonField(l, "net");
    std::string tick = JsonField(net, "boutTick"), confirmed = JsonField(net, "confirmed");
    if (net == "null" || tick == "null" || confirmed == "null") continue;
    if (std::stol(tick) <= std::stol(confirmed)) out[std::stol(tick)] = JsonField(l, "hash");
  }
  return out;
}

TEST(OnlineProgram, TwoPeersChooseTheirOwnWeaponsAndAgreeOnEveryConfirmedTick) {
  auto dir = testing::TempDir("online-bout");
  Peer host{dir, "host"}, guest{dir, "guest"};
  int port = FreePort();
  // The peers connect within a few ticks; the clicks come seconds later.
  // The pause key does nothing online: the other side goes on.
  std::string hostReplay = Loadout(200) +
                           "230 key Right down\n250 key P down\n252 key P up\n290 key Z down\n350 key Z up\n"
                           "360 key Right up\n";
  std::string guestReplay =
      Loadout(190, 250) + "240 key Left down\n300 key Z down\n330 key X down\n340 key X up\n";
  auto h = std::async(std::launch::async, [&] {
    return host.Run(hostReplay, {"--host", std::to_string(port), "--delay", "3", "--frames", "520"});
  });
  int g = guest.Run(guestReplay, {"--join", "127.0.0.1:" + std::to_string(port), "--frames", "520"});
  ASSERT_EQ(h.get(), 0) << host.Errors();
  ASSERT_EQ(g, 0) << guest.Errors();
  auto ht = host.Trace(), gt = guest.Trace();
  ASSERT_EQ(ht.size(), 520u);
  ASSERT_EQ(gt.size(), 520u);
  // Both reach the loadout in versus mode, each choosing its own record.
  auto loadoutOf = [](const std::vector<std::string>& t) {
    for (const std::string& l : t)
      if (JsonField(l, "screen") == "2") return JsonField(l, "loadout");
    return std::string();
  };
  EXPECT_EQ(JsonField(loadoutOf(ht), "selecting"), "1");
  EXPECT_EQ(JsonField(loadoutOf(gt), "selecting"), "2");
  // The bout: the guest's magic weapon is player 2's on both sides. (The side
  // that stops first leaves the other to say so and go back to the title.)
  auto lastBattle = [](const std::vector<std::string>& t) {
    for (auto it = t.rbegin(); it != t.rend(); ++it)
      if (JsonField(*it, "screen") == "3") return *it;
    return std::string();
  };
  const std::string last = lastBattle(ht);
  const std::string guestLast = lastBattle(gt);
  EXPECT_EQ(JsonField(last, "screen"), "3") << host.Errors();
  EXPECT_EQ(JsonField(last, "playMode"), "2");
  EXPECT_EQ(JsonField(JsonField(JsonField(last, "p2"), "weapon"), "category"), "2");
  EXPECT_EQ(JsonField(JsonField(JsonField(guestLast, "p2"), "weapon"), "category"), "2");
  // "net" comes after "hash" and ends the line.
  EXPECT_LT(last.find("\"hash\":"), last.find("\"net\":"));
  EXPECT_EQ(JsonField(JsonField(last, "net"), "role"), "\"host\"");
  EXPECT_EQ(JsonField(JsonField(guestLast, "net"), "role"), "\"guest\"");
  EXPECT_EQ(JsonField(ht.front(), "net"),
            "{\"role\":\"host\",\"boutTick\":null,\"confirmed\":null,\"rollback\":0,\"stalls\":0,"
            "\"interrupted\":null}");
  // With 3 ticks of input delay on loopback both know every input in time,
  // so nearly every line is confirmed on both sides, and they agree.
  for (const std::string& l : ht) ASSERT_EQ(JsonField(l, "paused"), "false");
  auto hh = ConfirmedHashes(ht), gh = ConfirmedHashes(gt);
  int common = 0;
  for (const auto& [tick, hash] : hh) {
    auto it = gh.find(tick);
    if (it == gh.end()) continue;
    ++common;
    EXPECT_EQ(hash, it->second) << "bout tick " << tick;
  }
  EXPECT_GT(common, 150);
  // Both players moved: the fighters are not where they started.
  EXPECT_NE(JsonField(JsonField(last, "p1"), "x"), JsonField(JsonField(ht[ht.size() - 200], "p1"), "x"));
}

// Another window takes the focus mid-bout: this side goes on stepping (the
// other would give up after 2.5 s), reads its held key as released, and says
// "window not active" until the focus comes back.
TEST(OnlineProgram, AWindowWithoutTheFocusKeepsTheMatchGoingWithItsKeysReleased) {
  auto dir = testing::TempDir("online-focus");
  Peer host{dir, "host"}, guest{dir, "guest"};
  int port = FreePort();
  const std::string inactive = (dir / "inactive.png").string(), active = (dir / "active.png").string();
  const std::string hostReplay =
      Loadout(200) + "240 key Right down\n300 focus lost\n560 focus gained\n600 key Right up\n";
  auto h = std::async(std::launch::async, [&] {
    return host.Run(hostReplay, {"--host", std::to_string(port), "--frames", "660", "--screenshot",
                                 "450:" + inactive, "--screenshot", "640:" + active});
  });
  // The guest runs longer, so the host's last shot is still of the bout.
  int g = guest.Run(Loadout(190), {"--join", "127.0.0.1:" + std::to_string(port), "--frames", "800"});
  ASSERT_EQ(h.get(), 0) << host.Errors();
  ASSERT_EQ(g, 0) << guest.Errors();
  auto ht = host.Trace(), gt = guest.Trace();
  ASSERT_EQ(ht.size(), 660u);
  ASSERT_EQ(gt.size(), 800u);
  ASSERT_EQ(JsonField(ht[639], "screen"), "3") << host.Errors();
  // The guest never lost the match: once in the bout it stays there, well
  // past the host's time without the focus. (The side that stops first
  // leaves the other to go back to the title at the very end.)
  size_t start = 0;
  while (start < gt.size() && JsonField(gt[start], "screen") != "3") ++start;
  ASSERT_LT(start, 300u) << guest.Errors();
  for (size_t i = start; i < 620; ++i) ASSERT_EQ(JsonField(gt[i], "screen"), "3") << "line " << i + 1;
  EXPECT_EQ(guest.Errors().find("stopped answering"), std::string::npos) << guest.Errors();
  // Unfocused, the host's bout ran on, and its player stood still after the
  // key it held read as released (a few ticks for the input delay).
  auto boutTick = [&](int line) { return std::stol(JsonField(JsonField(ht[line - 1], "net"), "boutTick")); };
  auto x = [&](int line) { return JsonField(JsonField(ht[line - 1], "p1"), "x"); };
  ASSERT_EQ(JsonField(ht[299], "screen"), "3");
  EXPECT_GE(boutTick(560) - boutTick(310), 240);
  EXPECT_NE(x(240), x(299));
  EXPECT_EQ(x(320), x(560));
  // The notice shows while the window lacks the focus, and only then.
  const testing::Screenshot off = testing::LoadScreenshot(inactive), on = testing::LoadScreenshot(active);
  ASSERT_EQ(off.width, 640);
  ASSERT_EQ(on.width, 640);
  const Rect notice{250, 53, 390, 79};
  EXPECT_GT(off.Count(notice, 0xFFFFFF), 50);
  EXPECT_GT(off.Count(notice, 0x000000), notice.Width() * notice.Height() / 2);
  EXPECT_LT(on.Count(notice, 0x000000), notice.Width() * notice.Height() / 2);
}

std::string Press(int tick, const char* key);

// Online, Escape mid-bout asks once more ("Esc again to leave the match"):
// only a second press while that shows ends the match for both; once it is
// gone, a press asks again.
TEST(OnlineProgram, EscapeMidBoutAsksOnceMoreBeforeItEndsTheMatch) {
  auto dir = testing::TempDir("online-escape");
  Peer host{dir, "host"}, guest{dir, "guest"};
  int port = FreePort();
  const std::string asked = (dir / "asked.png").string();
  const std::string hostReplay =
      Loadout(200) + Press(300, "Escape") + Press(460, "Escape") + Press(500, "Escape");
  auto h = std::async(std::launch::async, [&] {
    return host.Run(hostReplay,
                    {"--host", std::to_string(port), "--frames", "560", "--screenshot", "310:" + asked});
  });
  int g = guest.Run(Loadout(190), {"--join", "127.0.0.1:" + std::to_string(port), "--frames", "700"});
  ASSERT_EQ(h.get(), 0) << host.Errors();
  ASSERT_EQ(g, 0) << guest.Errors();
  auto ht = host.Trace();
  ASSERT_EQ(ht.size(), 560u);
  ASSERT_EQ(JsonField(ht[299], "screen"), "3") << host.Errors();
  for (int line : {310, 400, 459, 470, 499}) EXPECT_EQ(JsonField(ht[line - 1], "screen"), "3") << line;
  EXPECT_EQ(JsonField(ht[505], "screen"), "1");
  EXPECT_NE(guest.Errors().find("the other side"), std::string::npos) << guest.Errors();
  const testing::Screenshot shot = testing::LoadScreenshot(asked);
  ASSERT_EQ(shot.width, 640);
  const Rect notice{250, 89, 390, 115};
  EXPECT_GT(shot.Count(notice, 0xFFFFFF), 50);
  EXPECT_GT(shot.Count(notice, 0x000000), notice.Width() * notice.Height() / 2);
}

// The files a desync leaves in a side's config folder: (replay, trace).
std::pair<std::filesystem::path, std::filesystem::path> DesyncFilesIn(const std::filesystem::path& folder,
                                                                      const std::string& role) {
  std::pair<std::filesystem::path, std::filesystem::path> found;
  if (!std::filesystem::is_directory(folder)) return found;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("desync-", 0) != 0 || name.find("-" + role + ".") == std::string::npos) continue;
    (entry.path().extension() == ".vrp" ? found.first : found.second) = entry.path();
  }
  return found;
}

// In the desync tests the host is varnel-desync-peer: the game with online
// rules that leave the game's at bout tick 100.
TEST(OnlineProgram, AForcedDesyncStopsBothSidesNamingTheSameTickAndEachLeavesItsReplayAndTrace) {
  auto dir = testing::TempDir("online-desync");
  Peer host{dir, "host"}, guest{dir, "guest"};
  const auto hostConfig = dir / "host-config", guestConfig = dir / "guest-config";
  int port = FreePort();
  auto h = std::async(std::launch::async, [&] {
    return host.Run(Loadout(150) + "170 key Right down\n",
                    {"--host", std::to_string(port), "--frames", "500", "--config", hostConfig.string()},
                    "VARNEL_TEST_DESYNC_AT=100", VARNEL_DESYNC_PEER_EXE);
  });
  int g = guest.Run(Loadout(150), {"--join", "127.0.0.1:" + std::to_string(port), "--frames", "500",
                                   "--config", guestConfig.string()});
  ASSERT_EQ(h.get(), 0);
  ASSERT_EQ(g, 0);
  auto tickOf = [](const std::string& errors) {
    const std::string key = "differ at bout tick ";
    size_t at = errors.find(key);
    return at == std::string::npos ? -1 : std::atoi(errors.c_str() + at + key.size());
  };
  int ht = tickOf(host.Errors()), gt = tickOf(guest.Errors());
  EXPECT_EQ(ht, gt) << host.Errors() << guest.Errors();
  EXPECT_EQ(ht % 30, 0);
  EXPECT_GE(ht, 90);
  EXPECT_LE(ht, 150);
  EXPECT_EQ(JsonField(host.Trace().back(), "screen"), "1");
  EXPECT_EQ(JsonField(guest.Trace().back(), "screen"), "1");

  struct Side {
    const Peer& peer;
    std::filesystem::path config;
    const char* role;
    int watchStatus;  // the tampered side's replay stops at its first wrong mark
  } sides[] = {{host, hostConfig, "host", 6}, {guest, guestConfig, "guest", 0}};
  for (const Side& side : sides) {
    SCOPED_TRACE(side.role);
    auto [replayFile, traceFile] = DesyncFilesIn(side.config, side.role);
    ASSERT_FALSE(replayFile.empty()) << side.peer.Errors();
    ASSERT_FALSE(traceFile.empty()) << side.peer.Errors();
    EXPECT_NE(replayFile.filename().string().find("-tick" + std::to_string(ht) + "-"), std::string::npos);
    // The message says where they went.
    std::filesystem::path stem = replayFile;
    stem.replace_extension();
    EXPECT_NE(side.peer.Errors().find(stem.string() + ".vrp and .trace"), std::string::npos)
        << side.peer.Errors();
    // The trace file is the bout's lines as --trace wrote them.
    std::vector<std::string> bout;
    for (const std::string& l : side.peer.Trace())
      if (JsonField(l, "screen") == "3") bout.push_back(l);
    std::vector<std::string> kept;
    std::ifstream in(traceFile);
    for (std::string l; std::getline(in, l);) kept.push_back(l);
    EXPECT_EQ(kept, bout);
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(JsonField(JsonField(kept.front(), "net"), "boutTick"), "0");
    // The replay watches: the side whose state was changed stops at the first
    // mark after the change, which is how the faulty side is told apart; the
    // other plays its confirmed ticks to the end under this game's rules.
    std::string error;
    std::optional<replay::BoutReplay> replay = replay::LoadReplayFile(replayFile, &error);
    ASSERT_TRUE(replay) << error;
    EXPECT_EQ(replay->header.mode, replay::ReplayMode::kOnline);
    EXPECT_GE(replay->ticks, static_cast<uint32_t>(ht));
    auto watched = testing::RunGame("", {"--watch", replayFile.string()});
    EXPECT_EQ(watched.status, side.watchStatus) << watched.errors;
    if (side.watchStatus == 6) {
      EXPECT_NE(watched.errors.find("differs from this game at tick 120"), std::string::npos)
          << watched.errors;
    }
  }
}

TEST(OnlineProgram, DesyncFilesThatCannotBeWrittenCostOneLineAndNothingElse) {
  auto dir = testing::TempDir("online-desync-blocked");
  Peer host{dir, "host"}, guest{dir, "guest"};
  // A file stands where the guest's config folder would be made.
  std::ofstream(dir / "blocked") << "not a folder";
  const auto guestConfig = dir / "blocked" / "config";
  int port = FreePort();
  auto h = std::async(std::launch::async, [&] {
    return host.Run(
        Loadout(150),
        {"--host", std::to_string(port), "--frames", "400", "--config", (dir / "host-config").string()},
        "VARNEL_TEST_DESYNC_AT=100", VARNEL_DESYNC_PEER_EXE);
  });
  int g = guest.Run(Loadout(150), {"--join", "127.0.0.1:" + std::to_string(port), "--frames", "400",
                                   "--config", guestConfig.string()});
  ASSERT_EQ(h.get(), 0) << host.Errors();
  ASSERT_EQ(g, 0) << guest.Errors();
  const std::string errors = guest.Errors();
  EXPECT_NE(errors.find("differ at bout tick 120; the match is stopped\n"), std::string::npos) << errors;
  size_t at = errors.find("could not be written");
  ASSERT_NE(at, std::string::npos) << errors;
  EXPECT_EQ(errors.find("could not be written", at + 1), std::string::npos) << errors;
  EXPECT_EQ(JsonField(guest.Trace().back(), "screen"), "1");
  EXPECT_FALSE(DesyncFilesIn(dir / "host-config", "host").first.empty()) << host.Errors();
}

// A bout the host wins: it walks up to the guest, who stands, and strikes
// low until the guest falls (about 1100 bout ticks). Both start the bout on
// the host's agreed moment, so the walk's first seconds do not stall; the
// guest has chosen a magic weapon. The strikes go on long after the fall.
std::string HostWinsBout() {
  std::string s = Loadout(150) + "160 key Right down\n383 key Right up\n";
  for (int t = 388; t < 2300; t += 6)
    s += std::to_string(t) + " key Down down\n" + std::to_string(t) + " key Z down\n" +
         std::to_string(t + 3) + " key Z up\n" + std::to_string(t + 3) + " key Down up\n";
  return s;
}

// Taps of KEY from FROM to TO: a yes at the result whenever the result
// comes (R does nothing in the bout or the loadout).
std::string Taps(int from, int to, const char* key) {
  std::string s;
  for (int t = from; t < to; t += 10)
    s += std::to_string(t) + " key " + key + " down\n" + std::to_string(t + 2) + " key " + key + " up\n";
  return s;
}

// Replay scripts put together, their lines in tick order (lines of one
// tick keep their order).
std::string Merged(std::initializer_list<std::string> parts) {
  std::vector<std::pair<long, std::string>> lines;
  for (const std::string& part : parts) {
    std::istringstream in(part);
    for (std::string l; std::getline(in, l);) lines.emplace_back(std::stol(l), l);
  }
  std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::string out;
  for (const auto& [tick, line] : lines) out += line + "\n";
  return out;
}

// Clicks on the loadout's Start from FROM to TO (the bout and its result
// take no clicks there).
std::string StartClicks(int from, int to) {
  std::string s;
  for (int t = from; t < to; t += 30)
    s += std::to_string(t) + " mouse down left 262 445\n" + std::to_string(t + 1) + " mouse up left 262 445\n";
  return s;
}

std::string Press(int tick, const char* key) {
  return std::to_string(tick) + " key " + key + " down\n" + std::to_string(tick + 2) + " key " + key +
         " up\n";
}

TEST(OnlineProgram, AfterTheResultBothMustWantARematchAndANoSendsBothToTheTitle) {
  struct Case {
    const char* what;
    const char* guestKey;  // the guest's answer; the host asks for a rematch first (R)
    bool rematch;
    const char* name;
  } cases[] = {{"both want a rematch", "R", true, "again"},
               {"the guest goes back", "Escape", false, "back"},
               {"Space goes back too", "Space", false, "space"}};
  struct Run {
    Peer host, guest;
    int hostStatus = -1, guestStatus = -1;
  };
  std::vector<Run> runs;
  auto dir = testing::TempDir("online-rematch");
  for (const Case& c : cases)
    runs.push_back(Run{Peer{dir, std::string(c.name) + "-host"}, Peer{dir, std::string(c.name) + "-guest"}});
  // Both cases at once: each is a whole bout in real time.
  std::vector<std::future<void>> done;
  for (size_t i = 0; i < runs.size(); ++i) {
    done.push_back(std::async(std::launch::async, [&, i] {
      const Case& c = cases[i];
      Run& r = runs[i];
      int port = FreePort();
      auto data = [&](const Peer& p) {
        return "XDG_DATA_HOME=" + ShellQuote((dir / (p.name + "-data")).string());
      };
      // The yes answers (R) and the second loadout's Start are tapped again
      // and again from before the result can come: each counts only where
      // it means something, so stalls of the bout cannot make one miss. A no
      // (Escape, Space) would leave the bout if it came early: it comes once,
      // with some 1,300 frames to spare over the bout's 1,100 ticks.
      std::string yes = Taps(1300, 2500, "R");
      std::string again = c.rematch ? StartClicks(1400, 2600) : "";
      auto h = std::async(std::launch::async, [&] {
        return r.host.Run(Merged({HostWinsBout(), yes, again}),
                          {"--host", std::to_string(port), "--frames", "2700"}, data(r.host));
      });
      r.guestStatus = r.guest.Run(Merged({Loadout(150, 250), c.rematch ? yes : Press(2500, c.guestKey), again}),
                                  {"--join", "127.0.0.1:" + std::to_string(port), "--frames", "2700"},
                                  data(r.guest));
      r.hostStatus = h.get();
    }));
  }
  for (auto& d : done) d.get();
  for (size_t i = 0; i < runs.size(); ++i) {
    const Case& c = cases[i];
    const Run& r = runs[i];
    SCOPED_TRACE(c.what);
    ASSERT_EQ(r.hostStatus, 0) << r.host.Errors();
    ASSERT_EQ(r.guestStatus, 0) << r.guest.Errors();
    std::vector<std::string> bout1[2];
    const Peer* peers[2] = {&r.host, &r.guest};
    for (int p = 0; p < 2; ++p) {
      SCOPED_TRACE(p == 0 ? "host" : "guest");
      const std::vector<std::string> t = peers[p]->Trace();
      // The screens in order, each run of lines once: the result is shown and
      // waits for both answers.
      std::vector<std::string> screens;
      size_t resultAt = 0;
      for (size_t k = 0; k < t.size(); ++k) {
        std::string screen = JsonField(t[k], "screen");
        if (screens.empty() || screens.back() != screen) screens.push_back(screen);
        if (JsonField(t[k], "boutOver") == "true" && resultAt == 0) resultAt = k;
      }
      ASSERT_GT(resultAt, 0u) << "the bout was decided";
      ASSERT_LT(resultAt, 2490u) << "decided before the guest's no";
      const std::vector<std::string> expected = c.rematch ? std::vector<std::string>{"1", "2", "3", "2", "3"}
                                                          : std::vector<std::string>{"1", "2", "3", "1"};
      // (The side whose run ends first leaves the other to go back to the title.)
      if (c.rematch && screens.size() == expected.size() + 1 && screens.back() == "1") screens.pop_back();
      EXPECT_EQ(screens, expected) << peers[p]->Errors();
      if (c.rematch) {
        // The loadout again, with each side's choice as it was.
        auto second = std::find_if(t.begin() + resultAt, t.end(),
                                   [](const std::string& l) { return JsonField(l, "screen") == "2"; });
        ASSERT_NE(second, t.end());
        std::string loadout = JsonField(*second, "loadout");
        EXPECT_EQ(JsonField(loadout, "selecting"), p == 0 ? "1" : "2");
        EXPECT_EQ(JsonField(JsonField(loadout, "p2"), "category"), "2");
        EXPECT_EQ(JsonField(JsonField(loadout, "p1"), "category"), "0");
        auto bout2 =
            std::find_if(second, t.end(), [](const std::string& l) { return JsonField(l, "screen") == "3"; });
        ASSERT_NE(bout2, t.end());
        EXPECT_EQ(JsonField(JsonField(*bout2, "net"), "boutTick"), "0");
        EXPECT_EQ(JsonField(*bout2, "boutOver"), "false");
      }
      // The first bout's replay (the oldest: the second bout, left when the
      // program closed, has one too), the same bout on both sides.
      auto files = replay::ReplayStore(dir / (peers[p]->name + "-data") / "varnel" / "replays").Files();
      ASSERT_EQ(files.size(), c.rematch ? 2u : 1u);
      std::string error;
      std::optional<replay::BoutReplay> replay = replay::LoadReplayFile(files.back(), &error);
      ASSERT_TRUE(replay) << error;
      EXPECT_EQ(replay->header.mode, replay::ReplayMode::kOnline);
      EXPECT_EQ(replay->header.outcome, replay::ReplayOutcome::kPlayer1);
      EXPECT_EQ(replay->header.side[1 - p].kind, replay::PlayerKind::kRemote);
      EXPECT_EQ(replay->header.side[p].kind, replay::PlayerKind::kLocal);
      bout1[p] = {std::to_string(replay->ticks), std::to_string(replay->marks.size()),
                  std::to_string(replay->marks.back()), std::to_string(replay->runs[0].size()),
                  std::to_string(replay->runs[1].size())};
      auto watched = testing::RunGame("", {"--watch", files.back().string()});
      EXPECT_EQ(watched.status, 0) << watched.errors;
    }
    EXPECT_EQ(bout1[0], bout1[1]);
    if (!c.rematch) {
      EXPECT_NE(r.guest.Errors().find("back to the title"), std::string::npos) << r.guest.Errors();
      EXPECT_NE(r.host.Errors().find("the other side went back"), std::string::npos) << r.host.Errors();
    }
  }
  std::filesystem::remove_all(dir);
}

// The CPU plays either side of an online match (--cpu 1 on the host, --cpu 2
// on the guest): both fighters move, both sides keep their replay with the
// CPU named as the player of its own side and the other side remote, and
// each replay watches to its end. F1 tapped within one tick shows the
// online indicator.
TEST(OnlineProgram, ACpuPlaysEitherSideAndBothKeepTheirReplays) {
  namespace fs = std::filesystem;
  auto dir = testing::TempDir("online-cpu");
  Peer host{dir, "host"}, guest{dir, "guest"};
  const fs::path hostData = dir / "host-data", guestData = dir / "guest-data";
  int port = FreePort();
  constexpr int kBefore = 390, kTap = 400, kAfter = 410;
  const std::string shot = (dir / "host-").string();
  auto h = std::async(std::launch::async, [&] {
    return host.Run(
        Loadout(200) + std::to_string(kTap) + " key F1 down\n" + std::to_string(kTap) + " key F1 up\n",
        {"--host", std::to_string(port), "--cpu", "1:3", "--frames", "600", "--screenshot",
         std::to_string(kBefore) + ":" + shot + "before.png", "--screenshot",
         std::to_string(kAfter) + ":" + shot + "after.png"},
        "XDG_DATA_HOME=" + ShellQuote(hostData.string()));
  });
  int g = guest.Run(Loadout(190),
                    {"--join", "127.0.0.1:" + std::to_string(port), "--cpu", "2:2", "--frames", "600"},
                    "XDG_DATA_HOME=" + ShellQuote(guestData.string()));
  ASSERT_EQ(h.get(), 0) << host.Errors();
  ASSERT_EQ(g, 0) << guest.Errors();
  struct Side {
    const Peer& peer;
    fs::path data;
    int cpuSide;
    int level;
  } sides[] = {{host, hostData, 0, 3}, {guest, guestData, 1, 2}};
  for (const Side& side : sides) {
    SCOPED_TRACE(side.peer.name);
    // The CPU's fighter left its start.
    const std::vector<std::string> trace = side.peer.Trace();
    std::string first, last;
    for (const std::string& l : trace)
      if (JsonField(l, "screen") == "3") (first.empty() ? first : last) = l;
    ASSERT_FALSE(last.empty()) << side.peer.Errors();
    const char* fighter = side.cpuSide == 0 ? "p1" : "p2";
    EXPECT_NE(JsonField(JsonField(first, fighter), "x"), JsonField(JsonField(last, fighter), "x"));
    const std::vector<fs::path> files = replay::ReplayStore(side.data / "varnel" / "replays").Files();
    ASSERT_EQ(files.size(), 1u) << side.peer.Errors();
    std::string error;
    std::optional<replay::BoutReplay> replay = replay::LoadReplayFile(files[0], &error);
    ASSERT_TRUE(replay) << error;
    EXPECT_EQ(replay->header.mode, replay::ReplayMode::kOnline);
    const replay::ReplaySide& cpu = replay->header.side[side.cpuSide];
    EXPECT_EQ(cpu.kind, replay::PlayerKind::kCpu);
    EXPECT_EQ(cpu.cpuLevel, side.level);
    EXPECT_EQ(replay->header.side[1 - side.cpuSide].kind, replay::PlayerKind::kRemote);
    EXPECT_GT(replay->ticks, 200u);
    auto watched = testing::RunGame("", {"--watch", files[0].string()});
    EXPECT_EQ(watched.status, 0) << watched.errors;
  }
  // The indicator's corner, before and after the tap: shown from the bout's
  // start, the one short tap hides it.
  auto corner = [](const std::string& png) {
    std::vector<uint32_t> pixels;
    SDL_Surface* loaded = IMG_Load(png.c_str());
    EXPECT_NE(loaded, nullptr) << png;
    if (!loaded) return pixels;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_XRGB8888, 0);
    SDL_FreeSurface(loaded);
    for (int y = 458; y < 478; ++y)
      for (int x = 0; x < 200; ++x)
        pixels.push_back(static_cast<const uint32_t*>(s->pixels)[y * s->pitch / 4 + x] & 0xFFFFFF);
    SDL_FreeSurface(s);
    return pixels;
  };
  const auto before = corner(shot + "before.png"), after = corner(shot + "after.png");
  ASSERT_EQ(before.size(), after.size());
  int lit = 0;
  for (size_t i = 0; i < before.size(); ++i) lit += before[i] != after[i] && before[i] == 0xFFFFFF;
  EXPECT_GT(lit, 20) << "the indicator did not go";
  fs::remove_all(dir);
}

TEST(OnlineProgram, OnlineOptionsAreCheckedBeforeStartUp) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--host", "0"}, "--host"},
      {{"--join", "127.0.0.1"}, "--join"},
      {{"--join", "127.0.0.1:70000"}, "--join"},
      {{"--delay", "5"}, "--delay"},
      {{"--host", "7650", "--join", "127.0.0.1:7650"}, "both"},
  };
  for (const Case& c : cases) {
    auto run = testing::RunGame("", c.args);
    EXPECT_EQ(run.status, 2) << c.message;
    EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
  }
}

}  // namespace
}  // namespace varnel
