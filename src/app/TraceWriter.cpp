/*
 * Turns the state of the running game into one JSON object per call, built by appending to a
 * single string in a fixed key order. TraceLine leads: it reads the form and the game's globals,
 * and hands fighters, weapons and the round to helpers that write their own part. Keys are written
 * on every screen, with null or 0 where a value belongs to a battle or loadout that is not on.
 */
#include "app/TraceWriter.h"

#include <cmath>
#include <cstdio>

#include "screens/BoutSupervisor.h"
#include "match/BoutWatch.h"
#include "app/FighterTrace.h"
#include "app/MainForm.h"
#include "app/OnlinePlay.h"
#include "app/Pxtone.h"
#include "battle/Battle.h"
#include "screens/Battle.h"
#include "app/WeaponJson.h"

namespace varnel {

// JSON has no NaN or infinity, hence null. Seventeen significant digits bring back the exact
// double when read: 0.1 is written as 0.10000000000000001.
void AppendDouble(std::string& out, double value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", value);
  out += buf;
}

void AppendJsonString(std::string& out, const std::string& s) {
  out += '"';
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  out += '"';
}

// The match's round: null under single-bout rules.
std::string MatchJson(const RoundState& r) {
  if (r.rules.Single()) return "null";
  // Indexed by the value of RoundPhase, so the names must follow that enum's order.
  static const char* const kPhases[] = {"call", "fight", "end", "over"};
  std::string s = "{\"round\":" + std::to_string(r.round) + ",\"wins\":[" + std::to_string(r.wins[0]) + "," +
                  std::to_string(r.wins[1]) + "],\"clock\":" + std::to_string(r.ClockSeconds()) +
                  ",\"phase\":\"" + kPhases[static_cast<int>(r.phase)] + "\"";
  s += ",\"roundWinner\":";
  // Players count from 0 inside and from 1 in the trace: 1 is written as 2, while 2 or more means
  // no winner and is written as 0.
  s += r.phase == RoundPhase::kEnd || r.phase == RoundPhase::kOver
           ? std::to_string(r.roundWinner < 2 ? r.roundWinner + 1 : 0)
           : "null";
  s += ",\"timeOver\":";
  s += r.timeOver ? "true" : "false";
  return s + "}";
}

// The line comes back without a line break.
std::string TraceLine(long tick, TForm1& form) {
  std::string s = "{\"frame\":" + std::to_string(tick);
  s += ",\"screen\":" + std::to_string(form.ScreenMode);
  s += ",\"playMode\":" + std::to_string(PlayMode);
  s += std::string(",\"boutOver\":") + (BoutOver ? "true" : "false");
  s += ",\"loadout\":";
  if (form.ScreenMode == smLoadout) {
    s += "{\"selecting\":";
    s += EnemySelecting ? "2" : "1";
    s += ",\"p1\":";
    AppendWeaponJson(s, MineWeapon);
    s += ",\"p2\":";
    AppendWeaponJson(s, EnemyPlayer.Weapon);
    s += "}";
  } else {
    s += "null";
  }
  // Outside a battle the fighter pointers are replaced by null and the round and hash are not
  // read.
  bool battle = form.ScreenMode == smBattle;
  s += ",\"p1\":";
  AppendFighterJson(s, battle ? Mine : nullptr, form.Bout.Records[0]);
  s += ",\"p2\":";
  AppendFighterJson(s, battle ? Enemy : nullptr, form.Bout.Records[1]);
  s += ",\"sprites\":" + std::to_string(battle ? SpriteCount(form.Bout.State) : 0);
  s += ",\"cues\":[";
  bool first = true;
  for (const std::string& cue : form.DXWaveList.TakePlayed()) {
    if (!first) s += ',';
    first = false;
    AppendJsonString(s, cue);
  }
  s += "],\"beeps\":" + std::to_string(TakeBeepCount());
  s += ",\"music\":\"";
  // Goes between the quotes unescaped, so the state must be text that needs no escaping.
  s += PxtoneState();
  s += "\",\"hash\":";
  if (battle) {
    // Sixteen digits, two quotes and the final zero take 19 of the 20 bytes. The hash is quoted
    // because many JSON readers hold numbers as doubles, which are exact only up to 2^53.
    char hash[20];
    std::snprintf(hash, sizeof hash, "\"%016llx\"", static_cast<unsigned long long>(form.Bout.MatchHash()));
    s += hash;
  } else {
    s += "null";
  }
  s += ",\"paused\":";
  // The bout's pause, or the training tools' own.
  const bool training = battle && form.Game.Setup().Training();
  const bool paused = (form.Supervisor && form.Supervisor->Paused()) ||
                      (training && (form.Training.Paused() || form.Training.SlowSkipped()));
  s += paused ? "true" : "false";
  s += ",\"net\":";
  s += form.Online ? form.Online->TraceJson() : "null";
  s += ",\"training\":";
  // While watching, the watcher's own tools (in every mode).
  s += battle && form.Watch ? form.Watch->ToolsJson() : training ? form.Training.TraceJson() : "null";
  s += ",\"match\":";
  // Null here means either no battle or single-bout rules; "screen" tells which.
  s += battle ? MatchJson(form.Bout.Round) : "null";
  s += "}";
  return s;
}

}  // namespace varnel
