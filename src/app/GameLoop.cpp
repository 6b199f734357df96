#include "app/GameLoop.h"

#include <cstdio>
#include <memory>

#include "app/MainForm.h"
#include "app/TApplication.h"
#include "app/TraceWriter.h"
#include "input/Ddidex.h"
#include "platform/PngWriter.h"

namespace varnel {
namespace {

using platform::PlatformEvent;

// Writes every event the program receives, as replay lines.
class Recorder {
 public:
  explicit Recorder(const std::string& path) {
    if (!path.empty() && !(file_ = std::fopen(path.c_str(), "w")))
      std::fprintf(stderr, "varnel: cannot write the recording %s\n", path.c_str());
  }
  ~Recorder() {
    if (file_) std::fclose(file_);
  }
  void Write(long tick, const PlatformEvent& ev) {
    if (!file_) return;
    ReplayEvent e;
    e.tick = static_cast<int>(tick);
    using T = PlatformEvent::Type;
    using K = ReplayEvent::Kind;
    switch (ev.type) {
      case T::KeyDown:
      case T::KeyUp:
        if (ev.keyName.empty()) return;
        e.kind = K::Key, e.keyName = ev.keyName, e.down = ev.type == T::KeyDown;
        break;
      case T::Text:
        e.kind = K::Text, e.text = ev.text;
        break;
      case T::MouseMove:
        e.kind = K::MouseMove, e.x = ev.x, e.y = ev.y;
        break;
      case T::MouseDown:
      case T::MouseUp:
        e.kind = K::MouseButton, e.down = ev.type == T::MouseDown, e.button = ev.button, e.x = ev.x,
        e.y = ev.y;
        break;
      case T::PadAttach:
        e.kind = K::PadAttach;
        break;
      case T::PadDetach:
        e.kind = K::PadDetach;
        break;
      case T::PadAxis:
        e.kind = K::PadAxis, e.index = ev.index, e.value = ev.value;
        break;
      case T::PadButtonDown:
      case T::PadButtonUp:
        e.kind = K::PadButton, e.index = ev.index, e.down = ev.type == T::PadButtonDown;
        break;
      case T::FocusLost:
      case T::FocusGained:
        e.kind = K::Focus, e.down = ev.type == T::FocusGained;
        break;
      case T::Quit:
        e.kind = K::Quit;
        break;
      default:
        return;
    }
    std::fprintf(file_, "%s\n", FormatReplayEvent(e).c_str());
    std::fflush(file_);
  }

 private:
  FILE* file_ = nullptr;
};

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
  if (!Form1) return;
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
  FILE* trace = nullptr;
  if (options.tracePath == "-")
    trace = stdout;
  else if (!options.tracePath.empty() && !(trace = std::fopen(options.tracePath.c_str(), "w")))
    std::fprintf(stderr, "varnel: cannot write the trace %s\n", options.tracePath.c_str());
  Recorder recorder(options.recordPath);

  size_t next = 0;
  long tick = 0;
  auto pump = [&] {
    PlatformEvent ev;
    while (p.events->Poll(ev)) {
      recorder.Write(tick + 1 > 0 && Form1 ? tick + 1 : 0, ev);
      DispatchEvent(p, ev);
    }
  };
  auto deliverUpTo = [&](long t) {
    while (next < replay.size() && replay[next].tick <= t) p.events->Deliver(replay[next++]);
  };

  // Tick 0: before the form exists (a pad attached here is there when the
  // input component first looks for devices).
  deliverUpTo(0);
  pump();
  auto form = std::make_unique<TForm1>(p);
  form->Bout.SyncTestDepth = options.synctest;
  for (int player = 0; player < 2; ++player) {
    form->CpuLevel[player] = options.cpuLevel[player];
    form->CpuSeed[player] = options.cpuSeed[player];
  }
  if (!Application.Terminated) form->DXDraw->Initialize();

  while (!Application.Terminated && !form->CloseRequested()) {
    // --frames N: after tick N (0: before the first), close as the user would.
    if (options.frames >= 0 && tick >= options.frames) {
      form->Close();
      break;
    }
    long upcoming = tick + 1;
    if (!p.headless) {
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
    // No frame runs while another window has the input focus.
    if (form->DXTimer.Enabled && (p.windowActive || !form->DXTimer.ActiveOnly)) form->DXTimerTimer(0);
    if (trace) {
      std::string line = TraceLine(tick, *form);
      std::fprintf(trace, "%s\n", line.c_str());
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
      if (!WritePng(path, frame.Width(), frame.Height(), frame.Pixels()))
        std::fprintf(stderr, "varnel: cannot write the screenshot %s\n", path.c_str());
    }
  }
  if (form->Created()) form->FormClose();
  form.reset();
  if (trace && trace != stdout)
    std::fclose(trace);
  else if (trace)
    std::fflush(trace);
  return Application.ExitCode;
}

}  // namespace varnel
