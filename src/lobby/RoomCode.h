#pragma once

// Room codes: six capital letters, read out over voice chat or typed from a
// screen, so letters that pass for digits or for each other (I, L, O) are
// left out. 23^6 is some 148 million codes, so a guessed code rarely hits a
// live room, and the lobby's rate limit makes guessing slow besides.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace varnel::lobby {

inline constexpr int kRoomCodeLength = 6;
inline constexpr std::string_view kRoomCodeLetters = "ABCDEFGHJKMNPQRSTUVWXYZ";

// The code as typed: case and spaces or dashes between letters do not
// matter. Nothing if it is not six of the letters.
std::optional<std::string> NormalizeRoomCode(std::string_view typed);
// The code whose letters are the digits of `n` (mod 23^6) in the letters' base.
std::string RoomCodeOf(uint64_t n);
bool IsRoomCode(std::string_view code);

}  // namespace varnel::lobby
