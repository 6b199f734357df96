#pragma once

// A program a test starts and always ends: its standard output is read line
// by line on a thread, a test waits for a line the program prints (bounded,
// so a hung program fails the test instead of hanging it), and the
// destructor stops it (SIGTERM, then SIGKILL) and reaps it.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace varnel::testing {

class ChildProcess {
 public:
  explicit ChildProcess(const std::vector<std::string>& argv) {
    int out[2];
    if (pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], 1);
      close(out[0]);
      close(out[1]);
      std::vector<char*> args;
      for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      execv(args[0], args.data());
      _exit(127);
    }
    close(out[1]);
    reader_ = std::thread([this, fd = out[0]] {
      std::string line;
      char c;
      while (read(fd, &c, 1) == 1) {
        if (c != '\n') {
          line += c;
          continue;
        }
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.push_back(line);
        line.clear();
        changed_.notify_all();
      }
      close(fd);
    });
  }
  ~ChildProcess() { Stop(); }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // The first line from `from` on matching `pattern`, with its index; empty
  // if none came within `boundSeconds` (a bound for a hung program only).
  std::smatch WaitFor(const std::string& pattern, size_t* at = nullptr, size_t from = 0,
                      int boundSeconds = 30) {
    std::regex re(pattern);
    std::unique_lock<std::mutex> lock(mutex_);
    std::smatch found;
    changed_.wait_for(lock, std::chrono::seconds(boundSeconds), [&] {
      for (size_t i = from; i < lines_.size(); ++i) {
        if (std::regex_search(lines_[i], found, re)) {
          if (at) *at = i;
          return true;
        }
      }
      return false;
    });
    return found;
  }
  std::vector<std::string> Lines() {
    std::lock_guard<std::mutex> lock(mutex_);
    return {lines_.begin(), lines_.end()};
  }
  // Ends it with SIGTERM and returns its exit status (-1 when killed).
  int Stop() {
    if (pid_ <= 0) return status_;
    kill(pid_, SIGTERM);
    int raw = 0;
    for (int i = 0; i < 100 && waitpid(pid_, &raw, WNOHANG) == 0; ++i) usleep(50000);
    if (waitpid(pid_, &raw, WNOHANG) == 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &raw, 0);
    }
    pid_ = -1;
    if (reader_.joinable()) reader_.join();
    status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return status_;
  }

 private:
  pid_t pid_ = -1;
  int status_ = -1;
  std::thread reader_;
  std::mutex mutex_;
  std::condition_variable changed_;
  // A deque, so a line never moves as more come: the match WaitFor returns
  // points into it while the reader thread goes on appending.
  std::deque<std::string> lines_;
};

}  // namespace varnel::testing
