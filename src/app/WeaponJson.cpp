/*
 * Appends one weapon to the caller's string as a flat JSON object; AppendJsonString writes the
 * name, the other fields are bare numbers.
 */
#include "app/WeaponJson.h"

#include "app/TraceWriter.h"

namespace varnel {

void AppendWeaponJson(std::string& out, const TWeapon& w) {
  out +=
      "{\"category\":" + std::to_string(w.Category) + ",\"index\":" + std::to_string(w.Index) + ",\"name\":";
  AppendJsonString(out, w.Name);
  out += ",\"power\":" + std::to_string(w.Power) + ",\"size\":" + std::to_string(w.Size) + "}";
}

}  // namespace varnel
