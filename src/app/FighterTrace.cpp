/*
 * Writes one fighter's state as a JSON object at the end of the caller's string. The small helpers
 * each add a key with its leading comma and then the value, so fields come out in the order of the
 * calls.
 */
#include "app/FighterTrace.h"

#include "app/TraceWriter.h"
#include "battle/BattleState.h"
#include "app/WeaponJson.h"

namespace varnel {

namespace {

// The name goes out unescaped, so it must need no JSON escaping.
void Key(std::string& out, const char* name, bool first = false) {
  if (!first) out += ',';
  out += '"';
  out += name;
  out += "\":";
}

void Int(std::string& out, const char* name, long value) {
  Key(out, name);
  out += std::to_string(value);
}

void Bool(std::string& out, const char* name, bool value) {
  Key(out, name);
  out += value ? "true" : "false";
}

}  // namespace

// Without a fighter the record is ignored and the whole value is null.
void AppendFighterJson(std::string& out, const TPlayer* f, const TWeapon& record) {
  if (!f) {
    out += "null";
    return;
  }
  out += '{';
  // Only the opening field passes first; a field placed before it must take that over, or the
  // object would start with a comma.
  Key(out, "x", true);
  AppendDouble(out, f->X);
  Key(out, "y");
  AppendDouble(out, f->Y);
  Int(out, "hp", f->FHitPoints);
  Bool(out, "fallen", f->FFallen);
  Int(out, "jumpState", f->FJumpState);
  Int(out, "jumpTimer", f->FJumpTimer);
  Key(out, "jumpSink");
  AppendDouble(out, static_cast<double>(f->FJumpSink));
  Int(out, "dashTimer", f->FDashTimer);
  Int(out, "walkFrame", f->FWalkFrame);
  Int(out, "attackKind", f->FAttackKind);
  Int(out, "attackFrame", f->FAttackFrame);
  Int(out, "hurtTimer", f->FHurtTimer);
  Bool(out, "magicReady", f->FMagicReady);
  Int(out, "special", f->FSpecial);
  Int(out, "power", f->FPower);
  Int(out, "size", f->FSize);
  Key(out, "weapon");
  AppendWeaponJson(out, record);
  out += '}';
}

}  // namespace varnel
