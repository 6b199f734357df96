// The oracle: digests of every trace line and of screenshots that the real
// program gives for a fixed set of sessions (seeded soak play and scripted
// versus and training bouts), kept in tests/oracle/. A change to how the bout
// is computed or drawn must leave them all as they are; when one differs the
// test prints the first differing trace line.
//
// Keys that come after "music" are left out of the digest: they are
// additions that the sessions here do not exercise beyond their defaults.
//
// VARNEL_ORACLE_WRITE=1 rewrites the files from the current program (only
// for a deliberate change of behaviour, reviewed line by line).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "SoakScript.h"
#include "support/RunGame.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;

uint64_t Fnv(const std::string& s) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  return h;
}

std::string Hex(uint64_t v) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}

// The line up to and including the "music" value.
std::string UpToMusic(const std::string& line) {
  const std::string key = "\"music\":\"";
  size_t at = line.find(key);
  if (at == std::string::npos) return line;
  size_t end = line.find('"', at + key.size());
  return end == std::string::npos ? line : line.substr(0, end + 1) + "}";
}

// Scripted play of both players between two ticks: player 1 on the keys,
// player 2 on the pad, each on its own cycle (so they meet in every phase)
// of walks, a dash, a jump with an air attack, the neutral, up and down
// attacks (a shot with a magic weapon) and a step back. Only changes are
// written.
std::string Fight(int from, int to, int seed) {
  struct Phase {
    int first, last;
    uint8_t held;  // bits: 1 forward, 2 back, 4 up, 8 down, 16 jump, 32 attack
  };
  static constexpr Phase kCycle[] = {{0, 3, 32},         {60, 64, 8 | 32}, {120, 145, 16},
                                     {128, 131, 48},     {170, 172, 1},    {176, 180, 1},
                                     {181, 184, 4 | 32}, {230, 236, 2},    {237, 240, 32}};
  // First both walk towards each other, then they trade blows near by.
  auto held = [from, seed](int t, int cycle, int offset) {
    if (t < from + 80 + seed * 15) return uint8_t{1};
    uint8_t bits = 0;
    const int c = (t + offset) % cycle;
    for (const Phase& p : kCycle)
      if (c >= p.first && c <= p.last) bits |= p.held;
    return bits;
  };
  std::ostringstream out;
  uint8_t was[2] = {0, 0};
  const char* keys[] = {"Right", "Left", "Up", "Down", "X", "Z"};
  for (int t = from; t <= to; ++t) {
    const uint8_t now[2] = {held(t, 300 + seed * 7, seed * 31), held(t, 310 + seed * 11, seed * 53 + 150)};
    for (int bit = 0; bit < 6; ++bit) {
      const bool on = now[0] >> bit & 1;
      if (on != (was[0] >> bit & 1)) out << t << " key " << keys[bit] << (on ? " down\n" : " up\n");
    }
    // Player 2 faces left: forward is the stick to the left.
    auto axis = [](uint8_t b, int neg, int pos) { return b & neg ? -32768 : b & pos ? 32767 : 0; };
    if (axis(now[1], 1, 2) != axis(was[1], 1, 2)) out << t << " pad axis 0 " << axis(now[1], 1, 2) << '\n';
    if (axis(now[1], 4, 8) != axis(was[1], 4, 8)) out << t << " pad axis 1 " << axis(now[1], 4, 8) << '\n';
    for (int button : {0, 1}) {
      const int bit = button == 0 ? 32 : 16;
      if ((now[1] & bit) != (was[1] & bit))
        out << t << " pad button " << button << (now[1] & bit ? " down\n" : " up\n");
    }
    was[0] = now[0], was[1] = now[1];
  }
  return out.str();
}

std::string Click(int t, int x, int y) {
  return std::to_string(t) + " mouse down left " + std::to_string(x) + ' ' + std::to_string(y) + '\n' +
         std::to_string(t) + " mouse up left " + std::to_string(x) + ' ' + std::to_string(y) + '\n';
}

struct Session {
  std::string name;
  std::string replay;
  int frames;
  std::vector<int> shots;
  // A soak session's replay is played out when the test runs, not when the
  // tests are listed: every test of the suite runs in its own process, and
  // each would pay for the three soaks (seconds under the sanitizers).
  uint32_t soakSeed = 0;
  friend void PrintTo(const Session& s, std::ostream* os) { *os << s.name; }
};

std::vector<Session> Sessions() {
  const std::string title = "0 pad attach\n" + Click(2, 50, 150);
  // Versus: a magic weapon (the last one) against the knife.
  std::string magicKnife = title + Click(4, 499, 136) + Click(6, 320, 40) + Click(8, 215, 176) +
                           Click(10, 319, 455) + Click(12, 520, 40) + Click(14, 319, 455) +
                           Fight(20, 3600, 1);
  // Versus: the second-jump sword against the first magic weapon.
  std::string wingMagic = title + Click(4, 499, 136) + Click(6, 430, 176) + Click(8, 430, 176) +
                          Click(10, 430, 176) + Click(12, 319, 455) + Click(14, 320, 40) +
                          Click(16, 319, 455) + Fight(20, 3600, 2);
  // Training with the knife: player 2 carries it too.
  std::string training =
      title + Click(4, 507, 312) + Click(6, 520, 40) + Click(8, 319, 455) + Fight(12, 3000, 3);
  std::vector<Session> s = {
      {"versus-magic-knife", magicKnife, 3600, {30, 200, 400, 800, 1200, 2000, 3000, 3600}},
      {"versus-wing-magic", wingMagic, 3600, {30, 300, 600, 900, 1500, 2500, 3600}},
      {"training-knife", training, 3000, {20, 250, 700, 1600, 3000}},
  };
  for (uint32_t seed : {1u, 2u, 3u})
    s.push_back({"soak-" + std::to_string(seed), "", 4000, {500, 1500, 2500, 3500}, seed});
  return s;
}

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class Oracle : public ::testing::TestWithParam<Session> {};

TEST_P(Oracle, TracesAndScreenshotsAreAsRecorded) {
  const Session& s = GetParam();
  auto dir = testing::TempDir("oracle-" + s.name);
  std::vector<std::string> args = {"--frames", std::to_string(s.frames), "--trace", "-"};
  for (int t : s.shots) {
    args.push_back("--screenshot");
    args.push_back(std::to_string(t) + ":" + (dir / (std::to_string(t) + ".png")).string());
  }
  const std::string replay = s.soakSeed ? soak::MakeSoakReplay(s.soakSeed, s.frames) : s.replay;
  testing::GameRun run = testing::RunGame(replay, args);
  ASSERT_EQ(run.status, 0) << run.errors;

  std::vector<std::string> actual;
  for (const std::string& line : run.lines) actual.push_back(Hex(Fnv(UpToMusic(line))));
  for (int t : s.shots)
    actual.push_back("shot " + std::to_string(t) + " " + Hex(Fnv(Slurp(dir / (std::to_string(t) + ".png")))));

  const fs::path file = fs::path(VARNEL_SOURCE_DIR) / "tests" / "oracle" / (s.name + ".txt");
  if (const char* w = std::getenv("VARNEL_ORACLE_WRITE"); w && std::string(w) == "1") {
    fs::create_directories(file.parent_path());
    std::ofstream out(file);
    for (const std::string& d : actual) out << d << '\n';
    GTEST_SKIP() << "rewrote " << file;
  }
  std::vector<std::string> expected;
  std::istringstream in(Slurp(file));
  for (std::string l; std::getline(in, l);) expected.push_back(l);
  ASSERT_FALSE(expected.empty()) << "no oracle at " << file;
  for (size_t i = 0; i < std::max(actual.size(), expected.size()); ++i) {
    const std::string a = i < actual.size() ? actual[i] : "(none)";
    const std::string e = i < expected.size() ? expected[i] : "(none)";
    if (a == e) continue;
    if (i < run.lines.size()) FAIL() << s.name << ": trace line " << i + 1 << " differs:\n" << run.lines[i];
    FAIL() << s.name << ": " << a << " where the oracle has " << e;
  }
  // The session does spend its time in bouts.
  int battle = 0;
  for (const std::string& l : run.lines) battle += testing::JsonField(l, "screen") == "3";
  EXPECT_GT(battle, s.frames / 4);
}

INSTANTIATE_TEST_SUITE_P(Sessions, Oracle, ::testing::ValuesIn(Sessions()), [](const auto& info) {
  std::string n = info.param.name;
  for (char& c : n)
    if (c == '-') c = '_';
  return n;
});

}  // namespace
}  // namespace varnel
