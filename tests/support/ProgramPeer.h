#pragma once

// One peer of an online match played by the real program (headless, paced at
// 60 Hz), with its own replay, trace and standard error in a test's folder,
// and a free UDP port on 127.0.0.1 for the match.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/RunGame.h"

namespace varnel::testing {

// A UDP port on 127.0.0.1 that nothing uses right now.
inline int FreePort() {
  int s = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t n = sizeof a;
  bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
  close(s);
  return ntohs(a.sin_port);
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
