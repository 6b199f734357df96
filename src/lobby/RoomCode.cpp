/*
 * Cleans up typed text into a room code and writes numbers as codes, with one check of length and
 * letters deciding what passes.
 */
#include "lobby/RoomCode.h"

namespace varnel::lobby {

bool IsRoomCode(std::string_view code) {
  if (code.size() != size_t(kRoomCodeLength)) return false;
  for (char c : code)
    if (kRoomCodeLetters.find(c) == std::string_view::npos) return false;
  return true;
}

std::optional<std::string> NormalizeRoomCode(std::string_view typed) {
  std::string code;
  for (char c : typed) {
    if (c == ' ' || c == '-') continue;
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    code += c;
    // Gives up at the seventh letter, so long input never builds a long string.
    if (code.size() > size_t(kRoomCodeLength)) return std::nullopt;
  }
  if (!IsRoomCode(code)) return std::nullopt;
  return code;
}

std::string RoomCodeOf(uint64_t n) {
  std::string code(size_t(kRoomCodeLength), 'A');
  // Filled from the right, lowest digit last: 24 gives AAAABB.
  for (int i = kRoomCodeLength - 1; i >= 0; --i) {
    code[size_t(i)] = kRoomCodeLetters[n % kRoomCodeLetters.size()];
    n /= kRoomCodeLetters.size();
  }
  return code;
}

}  // namespace varnel::lobby
