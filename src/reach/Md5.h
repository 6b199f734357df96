#pragma once

// MD5, only because TURN's long-term credentials key their message
// integrity with MD5(user name ":" realm ":" password); nothing here relies
// on MD5 resisting collisions.
#include <array>
#include <cstdint>
#include <string_view>

namespace varnel::reach {

std::array<uint8_t, 16> Md5(std::string_view data);

}  // namespace varnel::reach
