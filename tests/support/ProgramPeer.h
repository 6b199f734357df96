#pragma once

// One peer of an online match played by the real program (headless, paced at
// 60 Hz), with its own replay, trace and standard error in a test's folder,
// and a free UDP port on 127.0.0.1 for the match.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "support/RunGame.h"

namespace varnel::testing {

// A UDP port that nothing uses right now, for a program to bind a moment
// later. It is drawn below the kernel's range of ephemeral ports (32768 and
// up on Linux), so no socket bound to port 0 meanwhile, another test's ENet
// client or the kernel's own pick, can be given it; drawn at random, so
// tests started together seldom draw the same one, and checked free.
inline int FreePort() {
  thread_local std::mt19937 draw{std::random_device{}()};
  std::uniform_int_distribution<int> ports(20000, 32767);
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const int port = ports(draw);
    int s = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    a.sin_port = htons(static_cast<uint16_t>(port));
    const bool free = bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(s);
    if (free) return port;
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
