#pragma once

namespace varnel::rollback {

// The bounds both sides of an online bout share: the packet codec checks
// what comes from the other side against the same numbers the session runs by.
inline constexpr int kMaxPrediction = 8;        // ticks predicted before a frame waits
inline constexpr int kMaxDelay = 4;             // input delay, in ticks
inline constexpr int kMaxInputsPerPacket = 64;  // one side's inputs in one packet

}  // namespace varnel::rollback
