#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/widgets/TControl.h"

namespace varnel::widgets {

// A single-line text box in a sunken frame. It takes UTF-8 text from text
// events (typed, or composed by the system's input method) at the caret;
// Backspace and Delete remove whole characters; Left, Right, Home and End
// move the caret; Ctrl+V pastes the clipboard's first line. A click focuses
// it and puts the caret at the nearest character edge. Text longer than the
// box scrolls so the caret stays in view. No length limit: a text of any
// length costs a click or a paint no more than its length, since a long text
// is measured once per change and only the part in view is drawn.
class TEdit : public TControl {
 public:
  TEdit() { Color = kWindow; }

  const std::string& Text() const {
    Settle();
    return text_;
  }
  // Replaces the text; the caret goes to its end.
  void SetText(const std::string& text);
  // Caret as a byte offset, always on a character edge.
  size_t CaretPos() const {
    Settle();
    return caret_;
  }
  void Insert(const std::string& utf8);

  bool CanFocus() const override { return true; }
  bool WantsText() const override { return true; }
  void MouseDown(int x, int y) override;
  void KeyDown(const std::string& keyName, bool ctrl) override;
  bool KeepsKey(const std::string& keyName) const override {
    return keyName == "Left" || keyName == "Right" || keyName == "Home" || keyName == "End";
  }
  void TextInput(const std::string& utf8) override { Insert(utf8); }

  // The frame's width on each side, and the gap before the text.
  static constexpr int kBorder = 2, kMargin = 1;
  // Texts up to this many bytes are measured prefix by prefix and drawn
  // whole, exactly as the font lays them out; longer ones by their
  // characters' advances, drawn only where in view.
  static constexpr size_t kWholeBytes = 256;

 protected:
  void PaintSelf(Surface& s, platform::FontBackend* fonts, const Rect& r) override;
  void AppendOwnLook(std::string& look) const override;

 private:
  int TextLeft() const { return kBorder + kMargin - scroll_; }
  void Changed() { edgesValid_ = false; }
  // Puts the text typed since the last other edit in at the caret.
  void Settle() const;
  bool Long() const { return text_.size() > kWholeBytes; }
  // A long text's character edges, measured again after a change.
  void Measure(platform::FontBackend* fonts, const platform::FontSpec& spec);
  // The x of the edge at a byte offset (a long text's, once measured).
  int EdgeX(size_t offset) const;
  // The edge nearest to x, measured from the text's start.
  size_t NearestEdge(platform::FontBackend* fonts, const platform::FontSpec& spec, int x);

  // The text, and text typed at the caret that is not in it yet: a flood of
  // text events goes in at once, instead of moving the rest of a long text
  // along for each event.
  mutable std::string text_, typed_;
  mutable size_t caret_ = 0;
  // How far the text is scrolled to the left, in pixels.
  int scroll_ = 0;
  // A long text's edges: byte offsets and their x, both rising.
  std::vector<size_t> edgeAt_;
  std::vector<int> edgeX_;
  bool edgesValid_ = false;
  platform::FontSpec edgesFont_;
  platform::FontBackend* edgesFonts_ = nullptr;
};

}  // namespace varnel::widgets
