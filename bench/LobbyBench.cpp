// The lobby's capacity on this machine, in-process (the rooms and the codec,
// without the socket): a room's whole life (create, a guest's join, the
// host's poll, close) per iteration, and the memory a waiting room holds.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include "lobby/Lobby.h"
#include "lobby/LobbyCodec.h"

namespace {

using namespace varnel::lobby;

Endpoint Host(uint32_t i) {
  return Endpoint::V4(0xc6336400u + (i % 250) + ((i / 250) << 8), uint16_t(1024 + i % 60000));
}

void BM_LobbyRoomLife(benchmark::State& state) {
  LobbyLimits limits;
  limits.roomsPerAddress = 1 << 20;
  limits.datagramsPerSecond = 1e9;
  limits.datagramBurst = 1e9;
  uint64_t n = 1;
  Lobby lobby(
      limits, RelayConfig{*Endpoint::Parse("192.0.2.1:3478"), "secret", 3600},
      [&] { return n++ * 0x9e3779b97f4a7c15ull; }, [](const std::string&) {});
  Endpoint guest = *Endpoint::Parse("203.0.113.9:5000");
  LobbyTime now{0, 1766106000};
  uint32_t i = 0;
  for (auto _ : state) {
    Endpoint host = Host(i++);
    now.monotonicMs += 1;
    auto room =
        std::get<Room>(*LobbyCodec::Decode(*lobby.Handle(host, LobbyCodec::Encode(Create{i, {}}), now)));
    lobby.Handle(guest, LobbyCodec::Encode(Join{i, room.code, Role::kGuest, {}}), now);
    lobby.Handle(host, LobbyCodec::Encode(Poll{i, room.code, room.token, 0}), now);
    lobby.Handle(host, LobbyCodec::Encode(Close{i, room.code, room.token}), now);
  }
  state.counters["rooms/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LobbyRoomLife);

// Rooms waiting with their host and a guest: the heap they take, per room.
void BM_LobbyMemoryPerRoom(benchmark::State& state) {
  const int rooms = int(state.range(0));
  for (auto _ : state) {
    LobbyLimits limits;
    limits.maxRooms = size_t(rooms);
    limits.roomsPerAddress = 1 << 20;
    limits.datagramsPerSecond = 1e9;
    limits.datagramBurst = 1e9;
    limits.maxAddresses = size_t(rooms) * 2 + 16;
    uint64_t n = 1;
    size_t before = mallinfo2().uordblks;
    {
      Lobby lobby(
          limits, std::nullopt, [&] { return n++ * 0x9e3779b97f4a7c15ull; }, [](const std::string&) {});
      LobbyTime now{0, 0};
      for (int i = 0; i < rooms; ++i) {
        Endpoint host = Host(uint32_t(i));
        auto answer = lobby.Handle(host, LobbyCodec::Encode(Create{1, {}}), now);
        auto room = std::get<Room>(*LobbyCodec::Decode(*answer));
        Endpoint guest = Host(uint32_t(i) + 0x100000);
        lobby.Handle(guest, LobbyCodec::Encode(Join{1, room.code, Role::kGuest, {}}), now);
      }
      state.counters["bytes/room"] = double(mallinfo2().uordblks - before) / rooms;
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LobbyMemoryPerRoom)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
