#include "platform/TDXDraw.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace varnel {

TDXDraw::TDXDraw(platform::VideoBackend* video, platform::FontBackend* fonts)
    : video_(video), fonts_(fonts) {}

bool TDXDraw::Initialize() {
  if (initialized_) Finalize();
  initialized_ = !video_ || video_->Initialize((Options & doFullScreen) != 0);
  shownSinceInitialize_ = false;
  composed_.reset();
  return initialized_;
}

void TDXDraw::Finalize() {
  if (!initialized_) return;
  initialized_ = false;
  if (video_) video_->Finalize();
}

void TDXDraw::Fill(uint32_t deviceColor) {
  // Device colour 0 is the first palette entry, black in every mode we have.
  back_.Clear(deviceColor == 0 ? 0 : palette_[deviceColor & 0xFF].ToXrgb());
}

TCanvas& TDXDraw::Canvas() {
  canvas_ = std::make_unique<TCanvas>(back_, fonts_);
  return *canvas_;
}

void TDXDraw::UpdatePalette() {
  palette_ = ColorTable;
  nearest_.assign(1 << 15, -1);
  composed_.reset();
}

void TDXDraw::MapToPalette(Surface& frame, const Rect& r) {
  if (nearest_.empty()) nearest_.assign(1 << 15, -1);
  uint32_t* pixels = frame.Touch(r);
  for (int y = r.top; y < r.bottom; ++y) {
    uint32_t* row = pixels + static_cast<size_t>(y) * frame.Width();
    for (int x = r.left; x < r.right; ++x) {
      uint32_t& p = row[x];
      int key = ((p >> 9) & 0x7C00) | ((p >> 6) & 0x03E0) | ((p >> 3) & 0x001F);
      int16_t& n = nearest_[key];
      if (n < 0) {
        Color c = Color::FromXrgb(p);
        int best = 0, bestDist = std::numeric_limits<int>::max();
        for (int i = 0; i < 256; ++i) {
          int dr = palette_[i].r - c.r, dg = palette_[i].g - c.g, db = palette_[i].b - c.b;
          int d = dr * dr * 3 + dg * dg * 4 + db * db * 2;
          if (d < bestDist) bestDist = d, best = i;
        }
        n = static_cast<int16_t>(best);
      }
      p = palette_[n].ToXrgb();
    }
  }
}

void TDXDraw::Flip() {
  if (!initialized_) return;
  bool overlay = Overlay && Overlay->OverlayShown();
  bool fullScreen = (Options & doFullScreen) != 0;
  bool wasBack = presentedIsBack_ && shownSinceInitialize_;
  presentedIsBack_ = !overlay && !fullScreen;
  shownSinceInitialize_ = true;
  if (presentedIsBack_) {
    // Nothing drawn over the frame: show the back surface itself, and only
    // what changed when it was also the frame shown last.
    composed_.reset();
    back_.Settle();
    if (video_) video_->Present(back_, wasBack ? &back_.Changes() : nullptr);
    back_.ForgetChanges();
    return;
  }
  if (wasBack) composed_.reset();
  FlipComposed(overlay, fullScreen);
}

void TDXDraw::FlipComposed(bool overlay, bool fullScreen) {
  Composed now{overlay, fullScreen, {}, back_.Bounds()};
  if (overlay) {
    now.look = Overlay->OverlayLook();
    now.overlayBounds = Overlay->OverlayBounds();
  }
  // The frame is composed again whole unless the last one was composed the
  // same way (the palette may also have changed since).
  bool whole = !composed_ || composed_->overlay != overlay || composed_->fullScreen != fullScreen ||
               composed_->overlayBounds != now.overlayBounds;
  Damage redo;
  if (whole) {
    redo.SetAll(back_.Bounds());
  } else {
    for (const Rect& r : back_.Changes()) redo.Add(r);
  }
  // The controls are drawn again over a fresh copy of all they cover when
  // they look different, or when what is copied below them reaches them.
  bool drawOverlay = overlay && (whole || now.look != composed_->look);
  for (const Rect& r : redo.Rects())
    if (overlay && r.Overlaps(now.overlayBounds)) drawOverlay = true;
  if (drawOverlay) redo.Add(now.overlayBounds);
  for (const Rect& r : redo.Rects()) {
    uint32_t* to = presented_.Touch(r);
    for (int y = r.top; y < r.bottom; ++y)
      std::copy_n(back_.Row(y) + r.left, r.Width(),
                  to + static_cast<size_t>(y) * presented_.Width() + r.left);
  }
  back_.ForgetChanges();
  if (drawOverlay) Overlay->PaintOverlay(presented_);
  if (fullScreen)
    for (const Rect& r : redo.Rects()) MapToPalette(presented_, r);
  composed_ = std::move(now);
  if (video_) video_->Present(presented_, whole ? nullptr : &redo.Rects());
  presented_.ForgetChanges();
}

}  // namespace varnel
