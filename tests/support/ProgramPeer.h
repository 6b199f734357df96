#pragma once

// One peer of an online match played by the real program (headless, paced at
// 60 Hz), with its own replay, trace and standard error in a test's folder,
// and a free UDP port on 127.0.0.1 for the match.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "support/RunGame.h"

namespace varnel::testing {

// A UDP port that nothing uses right now, IPv4 and IPv6 (a host listens on
// both). It is taken below the system's range of ephemeral ports, so no
// socket bound to port 0 meanwhile (a relay, a guest, another test) can take
// it before the program that is given it binds it.
inline int FreePort() {
  static std::atomic<uint32_t> calls{0};
  // Never the same port twice from one program (its tests pick at once).
  static std::mutex given;
  static std::set<int> handed;
  std::mt19937 rng(static_cast<uint32_t>(getpid()) * 7919u + calls++ * 104729u +
                   static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  auto bindable = [](int family, int port) {
    int s = socket(family, SOCK_DGRAM, 0);
    if (s < 0) return family == AF_INET6;  // no IPv6 here: only IPv4 counts
    int ok = 0;
    if (family == AF_INET) {
      sockaddr_in a{};
      a.sin_family = AF_INET;
      a.sin_port = htons(static_cast<uint16_t>(port));
      ok = bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    } else {
      int only = 1;
      setsockopt(s, IPPROTO_IPV6, IPV6_V6ONLY, &only, sizeof only);
      sockaddr_in6 a{};
      a.sin6_family = AF_INET6;
      a.sin6_port = htons(static_cast<uint16_t>(port));
      ok = bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    close(s);
    return ok != 0;
  };
  for (int tries = 0; tries < 1000; ++tries) {
    const int port = 20000 + static_cast<int>(rng() % 12000);
    std::lock_guard<std::mutex> lock(given);
    if (handed.count(port) || !bindable(AF_INET, port) || !bindable(AF_INET6, port)) continue;
    handed.insert(port);
    return port;
  }
  return 0;
}

// One peer's files: its replay, trace, standard error and process id.
struct Peer {
  std::filesystem::path dir;
  std::string name;
  std::string Path(const char* what) const { return (dir / (name + "." + what)).string(); }
  std::vector<std::string> Trace() const {
    std::vector<std::string> lines;
    std::ifstream in(Path("trace"));
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }
  std::string Errors() const {
    std::ifstream in(Path("err"));
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Runs the game (or another program of the build, `exe`) to its end; its
  // pid is written first, so it can be killed.
  int Run(const std::string& replay, const std::vector<std::string>& args, const std::string& env = "",
          const std::string& exe = VARNEL_EXE) const {
    std::ofstream(Path("replay")) << replay;
    // The user's own settings and replays stay out of it: a folder of the
    // peer's own, unless `env` (which comes later and wins) names others.
    const std::string own = "XDG_CONFIG_HOME=" + ShellQuote((dir / (name + "-config")).string()) +
                            " XDG_DATA_HOME=" + ShellQuote(TestDataHome()) + " ";
    std::string cmd = "cd " + ShellQuote(std::filesystem::path(VARNEL_EXE).parent_path().string()) + " && (" +
                      own + env + " " + ShellQuote(exe) + " --headless --replay " +
                      ShellQuote(Path("replay")) + " --trace " + ShellQuote(Path("trace"));
    for (const std::string& a : args) cmd += " " + ShellQuote(a);
    cmd += " 2>" + ShellQuote(Path("err")) + " & echo $! >" + ShellQuote(Path("pid")) + "; wait $!)";
    int raw = std::system(cmd.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
};

}  // namespace varnel::testing
