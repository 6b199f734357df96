#include "app/GameLoop.h"

#include <cstdio>
#include <memory>

#include "app/MainForm.h"
#include "app/OutputFile.h"
#include "app/RecordingEvents.h"
#include "app/OnlinePlay.h"
#include "app/TApplication.h"
#include "app/TraceWriter.h"
#include "input/Ddidex.h"
#include "platform/PngWriter.h"

namespace varnel {
namespace {

using platform::PlatformEvent;

// A quit that comes before the form exists (a replay's tick 0, a signal
// during start-up), kept until there is a form to close.
bool gQuitBeforeForm = false;

}  // namespace

void DispatchEvent(platform::Platform& p, const PlatformEvent& ev) {
  using T = PlatformEvent::Type;
  switch (ev.type) {
    case T::KeyDown:
    case T::KeyUp:
      p.keyboard.Set(ev.dik, ev.vk, ev.type == T::KeyDown);
      break;
    case T::FocusLost:
      p.windowActive = false;
      p.keyboard.ReleaseAll();
      break;
    case T::FocusGained:
      p.windowActive = true;
      break;
    default:
      break;
  }
  if (!Form1) {
    if (ev.type == T::Quit) gQuitBeforeForm = true;
    return;
  }
  switch (ev.type) {
    case T::KeyDown:
      if (!Form1->FormKeyDown(ev)) Form1->ControlsHandleEvent(ev);
      break;
    case T::KeyUp:
    case T::Text:
    case T::MouseUp:
      Form1->ControlsHandleEvent(ev);
      break;
    case T::MouseDown:
      if (!Form1->ControlsHandleEvent(ev) && Form1->DXDraw->CanDraw())
        Form1->DXDrawMouseDown(ev.button, ev.x, ev.y);
      break;
    case T::MouseMove:
      if (!Form1->ControlsHandleEvent(ev) && Form1->DXDraw->CanDraw()) Form1->DXDrawMouseMove(ev.x, ev.y);
      break;
    case T::PadAttach:
    case T::PadDetach:
      Form1->PadInput->NotifyDeviceChange();
      break;
    case T::Quit:
      Form1->Close();
      break;
    default:
      break;
  }
}

int RunGame(platform::Platform& p, const Options& options, const std::vector<ReplayEvent>& replay) {
  Application = TApplication{};
  Application.Title = "Varnel";
  TDDIDEX::OnHalt = [](const std::string& line) {
    std::fprintf(stderr, "varnel: %s\n", line.c_str());
    Application.Terminate(3);
  };
  OutputFile trace(options.tracePath, "the trace");
  bool shotFailed = false;
  RecordingEvents events(*p.events, options.recordPath, !replay.empty());
  platform::EventBackend* realEvents = p.events;
  p.events = &events;
  gQuitBeforeForm = false;

  size_t next = 0;
  long tick = 0;
  auto pump = [&] {
    events.SetTick(tick + 1 > 0 && Form1 ? tick + 1 : 0);
    PlatformEvent ev;
    while (events.Poll(ev)) DispatchEvent(p, ev);
  };
  auto deliverUpTo = [&](long t) {
    while (next < replay.size() && replay[next].tick <= t) events.Deliver(replay[next++]);
  };

  // Tick 0: before the form exists (a pad attached here is there when the
  // input component first looks for devices).
  deliverUpTo(0);
  pump();
  auto form = std::make_unique<TForm1>(p);
  form->Bout.SyncTestDepth = options.synctest;
  for (int player = 0; player < 2; ++player)
    form->CommandLineCpu[player] = CpuPlan{options.cpuLevel[player], options.cpuSeed[player]};
  form->CpuSeedOverride = options.menuCpuSeed;
  if (!Application.Terminated) form->DXDraw->Initialize();
  // Closed before the first tick, as --frames 0 closes.
  if (gQuitBeforeForm) form->Close();
  if (!Application.Terminated && !options.room.empty()) {
    if (!form->StartRoom(false, options.lobby, options.room, 0, options.delay)) Application.Terminate(2);
  } else if (!Application.Terminated && options.hostPort != 0 && !form->LobbyAddress(options.lobby).empty()) {
    form->StartRoom(true, options.lobby, "", options.hostPort, options.delay);
  } else if (!Application.Terminated && (options.hostPort != 0 || !options.joinHost.empty())) {
    // As the online page's Host and Join start it.
    if (options.hostPort != 0)
      form->StartOnline(true, "", options.hostPort, options.delay);
    else
      form->StartOnline(false, options.joinHost, options.joinPort, options.delay);
  }
  if (!options.watchPath.empty() && !Application.Terminated && !form->CloseRequested()) {
    std::string error;
    if (!form->StartWatching(options.watchPath, &error)) {
      std::fprintf(stderr, "varnel: %s\n", error.c_str());
      Application.Terminate(2);
    }
  }

  while (!Application.Terminated && !form->CloseRequested()) {
    // --frames N: after tick N (0: before the first), close as the user would.
    if (options.frames >= 0 && tick >= options.frames) {
      form->Close();
      break;
    }
    long upcoming = tick + 1;
    // Online ticks keep to real time even headless: the other side does.
    if (!p.headless || form->Online || form->FindingRoom()) {
      // Real time: sleep until the tick is due. The events that came in the
      // meantime are handled right before it, so none waits a frame.
      for (;;) {
        uint64_t wait = form->DXTimer.WaitNs(p.events->NowNs());
        if (wait == 0 && form->DXTimer.Due(p.events->NowNs())) break;
        p.events->WaitNs(wait > 0 ? wait : 1'000'000);
      }
    }
    deliverUpTo(upcoming);
    pump();
    if (form->CloseRequested() || Application.Terminated) break;
    tick = upcoming;
    // No frame runs while another window has the input focus, except online:
    // the other side would wait for this one and give up.
    if (form->DXTimer.Enabled && (p.windowActive || !form->DXTimer.ActiveOnly || form->Online))
      form->DXTimerTimer(0);
    // Online the line is made every tick, traced or not: the bout keeps its
    // lines for the files a desync leaves.
    if (trace.Open() || form->Online) {
      std::string line = TraceLine(tick, *form);
      if (trace.Open()) trace.WriteLine(line);
      if (form->Online) form->Online->KeepTraceLine(std::move(line));
    }
    if (const auto& m = form->Bout.FirstMismatch) {
      std::fprintf(stderr, "varnel: synctest: tick %ld (bout tick %u) differs on re-run: %016llx played, %016llx re-run\n",
                   tick, m->tick, static_cast<unsigned long long>(m->played), static_cast<unsigned long long>(m->rerun));
      Application.Terminate(4);
      break;
    }
    for (const auto& [n, path] : options.screenshots) {
      if (n != tick) continue;
      const Surface& frame = form->DXDraw->Presented();
      std::string why;
      if (!WritePng(path, frame.Width(), frame.Height(), frame.Pixels(), &why)) {
        std::fprintf(stderr, "varnel: cannot write the screenshot %s: %s\n", path.c_str(), why.c_str());
        shotFailed = true;
      }
    }
    if (form->WatchStops(p.headless)) break;
  }
  if (form->Created()) form->FormClose();
  form.reset();
  trace.Close();
  events.Close();
  p.events = realEvents;
  // The game's own status first; else a lost output is not a success.
  if (Application.ExitCode == 0 && (trace.Failed() || events.Failed() || shotFailed)) return kOutputFailed;
  return Application.ExitCode;
}

}  // namespace varnel
