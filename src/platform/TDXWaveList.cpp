/*
 * Starts and stops cues through the sound device, and records each start by name until TakePlayed
 * empties the record.
 */
#include "platform/TDXWaveList.h"

namespace varnel {

void TWaveCollectionItem::Play(bool /*wait*/) {
  Start();
}

int TWaveCollectionItem::Start() {
  // Noted before the device is checked, so a silent cue is recorded too.
  owner_->NotePlayed(Name);
  TDXSound* sound = owner_->DXSound;
  return sound && sound->Initialized() && handle_ >= 0 ? sound->Audio()->Play(handle_) : -1;
}

void TDXWaveList::Stop(int voice) {
  if (voice >= 0 && DXSound && DXSound->Initialized()) DXSound->Audio()->Stop(voice);
}

void TDXWaveList::Add(const std::string& name, std::span<const uint8_t> wav) {
  // Without a device the cue is still added, with handle -1, so later indexes do not shift.
  int handle = DXSound && DXSound->Initialized() ? DXSound->Audio()->LoadWave(wav) : -1;
  items_.push_back(std::make_unique<TWaveCollectionItem>(this, name, handle));
}

TWaveCollectionItem* TDXWaveList::Items(int index) const {
  return index >= 0 && index < Count() ? items_[index].get() : nullptr;
}

std::vector<std::string> TDXWaveList::TakePlayed() {
  std::vector<std::string> out;
  out.swap(played_);
  return out;
}

}  // namespace varnel
