// The name edit box with a hostile length of text, in the game's real font:
// a click that places the caret, and a paint of the box after the text has
// changed (its measuring included). Both must grow no faster than the text.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/Surface.h"
#include "platform/null/NullEvents.h"
#include "platform/sdl/SdlFonts.h"
#include "platform/widgets/TControlHost.h"
#include "platform/widgets/TEdit.h"

namespace varnel {
namespace {

// The settings page's name box: 161 x 24 at 56,104, Mincho 16, holding
// `length` characters of mixed Latin and kana.
struct NameBox {
  platform::NullEvents events;
  sdl::SdlFonts fonts;
  widgets::TEdit root;
  widgets::TControlHost host{root, &events, &fonts};
  Surface surface{640, 480};

  explicit NameBox(size_t length) {
    root.SetBounds(56, 104, 161, 24);
    root.Font.Name = "HGP明朝B";
    root.Font.Size = 16;
    std::string text;
    for (size_t i = 0; i < length; ++i) text += i % 3 == 2 ? "名" : i % 3 ? "a" : "W";
    root.SetText(text);
    host.SetFocus(&root);
  }
};

void BM_EditClick(benchmark::State& state) {
  NameBox box(static_cast<size_t>(state.range(0)));
  box.root.Paint(box.surface, &box.fonts);  // scrolled to the caret at the end
  int x = 10;
  for (auto _ : state) {
    box.root.MouseDown(x, 12);
    benchmark::DoNotOptimize(box.root.CaretPos());
    x = x == 10 ? 150 : 10;
  }
}
BENCHMARK(BM_EditClick)->ArgName("chars")->Arg(100)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

// A click right after the text changed, with no paint between: the click
// measures the text itself.
void BM_EditClickAfterTyping(benchmark::State& state) {
  NameBox box(static_cast<size_t>(state.range(0)));
  box.root.Paint(box.surface, &box.fonts);
  int x = 10;
  for (auto _ : state) {
    box.root.TextInput("x");
    box.root.MouseDown(x, 12);
    benchmark::DoNotOptimize(box.root.CaretPos());
    x = x == 10 ? 150 : 10;
    state.PauseTiming();
    box.root.KeyDown("Backspace", false);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_EditClickAfterTyping)
    ->ArgName("chars")
    ->Arg(100)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMicrosecond);

// A tick's flood of text events (a paste of 100,000 characters comes as
// 3,226 of them) typed at the start of a box that already holds the length,
// then the paint: each event must not move the whole text along.
void BM_EditFloodBeforeText(benchmark::State& state) {
  NameBox box(static_cast<size_t>(state.range(0)));
  const std::string event(31, 'x');
  for (auto _ : state) {
    state.PauseTiming();
    box.root.SetText(std::string(static_cast<size_t>(state.range(0)), 'W'));
    box.root.KeyDown("Home", false);
    state.ResumeTiming();
    for (int i = 0; i < 3226; ++i) box.root.TextInput(event);
    box.root.Paint(box.surface, &box.fonts);
    benchmark::DoNotOptimize(box.surface.Pixels().data());
  }
}
BENCHMARK(BM_EditFloodBeforeText)->ArgName("chars")->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_EditTypeAndPaint(benchmark::State& state) {
  NameBox box(static_cast<size_t>(state.range(0)));
  box.root.Paint(box.surface, &box.fonts);
  // The last two characters change every time, through more values than the
  // fonts keep drawn or measured, so no paint finds its text already done.
  const std::string letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  size_t next = 0;
  box.root.TextInput("xx");
  for (auto _ : state) {
    box.root.KeyDown("Backspace", false);
    box.root.KeyDown("Backspace", false);
    box.root.TextInput({letters[next % letters.size()], letters[next / letters.size() % letters.size()]});
    next = (next + 1) % (letters.size() * letters.size());
    box.root.Paint(box.surface, &box.fonts);
    benchmark::DoNotOptimize(box.surface.Pixels().data());
  }
}
BENCHMARK(BM_EditTypeAndPaint)
    ->ArgName("chars")
    ->Arg(100)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace varnel
