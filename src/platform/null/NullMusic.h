/*
 * Appends the name of each call to one log, so a test can check the order of calls as well as
 * their presence. Of the arguments, the log shows only TuneLoad's path and Pause's flag; SetVolume
 * keeps its value in a field instead.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/MusicBackend.h"

namespace varnel::platform {

// A music player for tests: it logs every call in order and fails on demand.
class NullMusic : public MusicBackend {
 public:
  // The call is logged even when readyOk makes it fail.
  bool Ready(int, int, int, float) override { return log.push_back("Ready"), readyOk; }
  bool TuneLoad(const std::string& path) override { return log.push_back("TuneLoad " + path), loadOk; }
  void SetVolume(double v) override {
    log.push_back("SetVolume");
    volume = v;
  }
  void SetLoop(bool) override { log.push_back("SetLoop"); }
  void Start(int, int) override { log.push_back("Start"); }
  void Stop() override { log.push_back("Stop"); }
  void Pause(bool paused) override { log.push_back(paused ? "Pause" : "Resume"); }
  bool TuneRelease() override { return log.push_back("TuneRelease"), true; }
  bool Release() override { return log.push_back("Release"), true; }

  bool readyOk = true, loadOk = true;
  double volume = 1;
  std::vector<std::string> log;
};

}  // namespace varnel::platform
