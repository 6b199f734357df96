#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/TDXSound.h"

namespace varnel {

class TDXWaveList;

// One cue of a wave list. Play starts it from its beginning at once and
// returns; a copy still sounding is not cut off.
class TWaveCollectionItem {
 public:
  TWaveCollectionItem(TDXWaveList* owner, std::string name, int handle)
      : Name(std::move(name)), owner_(owner), handle_(handle) {}
  void Play(bool wait);
  // Play, keeping the voice it sounds on for TDXWaveList::Stop (-1: none).
  int Start();
  std::string Name;
  int MaxPlayingCount = 0;

 private:
  TDXWaveList* owner_;
  int handle_;
};

// The game's cues, by index. It keeps the names of the cues started since the
// last look, for the trace.
class TDXWaveList {
 public:
  explicit TDXWaveList(TDXSound* sound) : DXSound(sound) {}
  TDXSound* DXSound;

  void Add(const std::string& name, std::span<const uint8_t> wav);
  int Count() const { return static_cast<int>(items_.size()); }
  TWaveCollectionItem* Items(int index) const;
  // Cuts short a voice a cue's Start returned.
  void Stop(int voice);

  // Names of the cues started since the last call, in order.
  std::vector<std::string> TakePlayed();
  void NotePlayed(const std::string& name) { played_.push_back(name); }

 private:
  std::vector<std::unique_ptr<TWaveCollectionItem>> items_;
  std::vector<std::string> played_;
};

}  // namespace varnel
