#include "platform/TDXDraw.h"

#include <cstdio>
#include <limits>

namespace varnel {

TDXDraw::TDXDraw(platform::VideoBackend* video, platform::FontBackend* fonts)
    : video_(video), fonts_(fonts) {}

bool TDXDraw::Initialize() {
  if (initialized_) Finalize();
  initialized_ = !video_ || video_->Initialize((Options & doFullScreen) != 0);
  shownSinceInitialize_ = false;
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
}

void TDXDraw::MapToPalette(Surface& frame) {
  if (nearest_.empty()) nearest_.assign(1 << 15, -1);
  for (uint32_t& p : frame.WritablePixels()) {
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

void TDXDraw::Flip() {
  if (!initialized_) return;
  bool overlay = Overlay && (!OverlayShown || OverlayShown());
  bool wasBack = presentedIsBack_ && shownSinceInitialize_;
  presentedIsBack_ = !overlay && !(Options & doFullScreen);
  shownSinceInitialize_ = true;
  if (presentedIsBack_) {
    // Nothing drawn over the frame: show the back surface itself, and only
    // what changed when it was also the frame shown last.
    back_.Settle();
    if (video_) video_->Present(back_, wasBack ? &back_.Changes() : nullptr);
    back_.ForgetChanges();
    return;
  }
  presented_ = back_;
  back_.ForgetChanges();
  if (Overlay) Overlay(presented_);
  if (Options & doFullScreen) MapToPalette(presented_);
  if (video_) video_->Present(presented_, nullptr);
}

}  // namespace varnel
