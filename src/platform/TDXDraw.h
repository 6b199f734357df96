#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Color.h"
#include "platform/Platform.h"
#include "platform/Surface.h"
#include "platform/TCanvas.h"

namespace varnel {

// Display options that the game switches.
enum TDXDrawOption : uint32_t {
  doFullScreen = 1u << 0,
  doAllowReboot = 1u << 1,
  doWaitVBlank = 1u << 2,
  doAllowPalette256 = 1u << 3,
  doStretch = 1u << 4,
  doCenter = 1u << 5,
  doFlip = 1u << 6,
  doSelectDriver = 1u << 7,
};

// The display: a 640x480 back surface drawn in software, shown in a window or
// full screen. Full screen shows the frame through the 256-colour palette,
// each pixel mapped to its nearest palette entry. Window controls (the
// title's panel) are drawn over the surface when the frame is presented.
// What the display draws over each frame while it is shown. It draws only
// inside Bounds, and what it draws there depends on nothing but Look: it is
// drawn again only when its look changes or the frame below it does.
class FrameOverlay {
 public:
  virtual ~FrameOverlay() = default;
  virtual bool OverlayShown() const = 0;
  virtual std::string OverlayLook() const = 0;
  virtual Rect OverlayBounds() const = 0;
  virtual void PaintOverlay(Surface& frame) = 0;
};

class TDXDraw {
 public:
  static constexpr int kWidth = 640, kHeight = 480;

  TDXDraw(platform::VideoBackend* video, platform::FontBackend* fonts);

  uint32_t Options =
      doAllowReboot | doWaitVBlank | doAllowPalette256 | doStretch | doCenter | doFlip | doSelectDriver;

  // Life of the drawing surfaces.
  bool Initialize();
  void Finalize();
  bool Initialized() const { return initialized_; }
  // Whether a frame can be drawn now (initialised and not in the middle of a
  // re-initialisation).
  bool CanDraw() const { return initialized_; }

  // Drawing.
  Surface& BackSurface() { return back_; }
  void Fill(uint32_t deviceColor);
  // A fresh canvas on the back surface; release it before presenting.
  TCanvas& Canvas();
  // Presents the back surface with the controls drawn over it.
  void Flip();
  // The next flip composes and shows the whole frame, as the first one after
  // Initialize does (what it shows is the same; only its cost differs).
  void ShowWholeNext() {
    shownSinceInitialize_ = false;
    composed_.reset();
  }
  // The last presented frame, as a screenshot shows it.
  const Surface& Presented() const { return presentedIsBack_ ? back_ : presented_; }

  // Palette.
  Palette DefaultColorTable{};
  Palette ColorTable{};
  void UpdatePalette();

  // Drawn over the back surface at each flip (the title's panel of window
  // controls) while it is shown; not owned.
  FrameOverlay* Overlay = nullptr;

  platform::VideoBackend* Video() const { return video_; }
  platform::FontBackend* Fonts() const { return fonts_; }

 private:
  void MapToPalette(Surface& frame, const Rect& r);
  // Shows the back surface with the controls over it, or mapped to the
  // palette: composed in presented_, again only where something changed.
  void FlipComposed(bool overlay, bool fullScreen);

  platform::VideoBackend* video_;
  platform::FontBackend* fonts_;
  bool initialized_ = false;
  Surface back_{kWidth, kHeight};
  Surface presented_{kWidth, kHeight};
  // Without controls over it and in a window, the back surface itself is shown.
  bool presentedIsBack_ = false;
  // A fresh display has shown nothing yet, so its first frame is shown whole.
  bool shownSinceInitialize_ = false;
  // What presented_ was composed of last time, when it was shown.
  struct Composed {
    bool overlay = false, fullScreen = false;
    std::string look;
    Rect overlayBounds;
  };
  std::optional<Composed> composed_;
  std::unique_ptr<TCanvas> canvas_;
  Palette palette_{};
  // Nearest palette entry for each 15-bit colour, filled on demand.
  std::vector<int16_t> nearest_;
};

}  // namespace varnel
