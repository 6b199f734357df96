// Our window controls: the edit box's text by whole characters, focus and the
// system's text input, push-button and check-box clicks, the page control's
// pages and show events, and what the host lets through to the surface.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/null/NullEvents.h"
#include "platform/null/NullFonts.h"
#include "platform/widgets/TButton.h"
#include "platform/widgets/TCheckBox.h"
#include "platform/widgets/TControlHost.h"
#include "platform/widgets/TEdit.h"
#include "platform/widgets/TLabel.h"
#include "platform/widgets/TPageControl.h"

namespace varnel::widgets {
namespace {

using platform::PlatformEvent;

// NullFonts' measures (half the pixel size per character), with each
// character drawn as a solid block so tests can see where text lands.
struct BlockFonts : platform::NullFonts {
  void DrawText(Surface& dest, int x, int y, const platform::FontSpec& font, uint32_t xrgb,
                const std::string& utf8) override {
    int w = font.PixelSize / 2;
    for (unsigned char c : utf8) {
      if ((c & 0xC0) == 0x80) continue;
      dest.Fill(Rect{x, y, x + w - 1, y + font.PixelSize}, xrgb);
      x += w;
    }
  }
};

PlatformEvent Mouse(PlatformEvent::Type type, int x, int y, int button = PlatformEvent::mbLeft) {
  PlatformEvent e;
  e.type = type, e.x = x, e.y = y, e.button = button;
  return e;
}
PlatformEvent Key(const std::string& name, bool down = true) {
  PlatformEvent e;
  e.type = down ? PlatformEvent::Type::KeyDown : PlatformEvent::Type::KeyUp;
  e.keyName = name;
  return e;
}
PlatformEvent Text(const std::string& text) {
  PlatformEvent e;
  e.type = PlatformEvent::Type::Text, e.text = text;
  return e;
}

// A page control at 100,50 with a button, a check box and an edit box on
// page 0 and nothing on page 1.
struct Panel : ::testing::Test {
  platform::NullEvents events;
  BlockFonts fonts;
  TPageControl root;
  TControlHost host{root, &events, &fonts};
  TTabSheet* page0;
  TTabSheet* page1;
  TButton* button;
  TCheckBox* box;
  TEdit* edit;
  int clicks = 0;

  Panel() {
    root.SetBounds(100, 50, 200, 300);
    page0 = root.AddPage();
    page1 = root.AddPage();
    button = Add<TButton>(page0, 10, 10, 80, 30);
    box = Add<TCheckBox>(page0, 10, 60, 100, 25);
    edit = Add<TEdit>(page0, 10, 100, 60, 24);
    edit->Font.Size = 10;  // 5 px a character
    button->OnClick = [this] { ++clicks; };
  }
  template <class T>
  T* Add(TControl* parent, int l, int t, int w, int h) {
    auto c = std::make_unique<T>();
    c->SetBounds(l, t, w, h);
    return parent->Add(std::move(c));
  }
  bool Send(const PlatformEvent& e) { return host.HandleEvent(e); }
  // A full click at a point on the surface.
  void Click(int x, int y) {
    Send(Mouse(PlatformEvent::Type::MouseDown, x, y));
    Send(Mouse(PlatformEvent::Type::MouseUp, x, y));
  }
  void FocusEdit() { Click(115, 160); }
};

TEST_F(Panel, EditBoxWorksInWholeCharacters) {
  struct Step {
    const char* what;
    PlatformEvent event;
    std::string text;
    size_t caret;
  } steps[] = {
      {"type", Text("剣士a"), "剣士a", 7},
      {"backspace takes one ASCII byte", Key("Backspace"), "剣士", 6},
      {"backspace takes three bytes of 士", Key("Backspace"), "剣", 3},
      {"type more", Text("の剣士"), "剣の剣士", 12},
      {"left steps one character", Key("Left"), "剣の剣士", 9},
      {"typing goes in at the caret", Text("é"), "剣の剣é士", 11},
      {"home", Key("Home"), "剣の剣é士", 0},
      {"backspace at the start does nothing", Key("Backspace"), "剣の剣é士", 0},
      {"delete takes the character after the caret", Key("Delete"), "の剣é士", 0},
      {"right steps over three bytes", Key("Right"), "の剣é士", 3},
      {"right again", Key("Right"), "の剣é士", 6},
      {"delete takes two bytes of é", Key("Delete"), "の剣士", 6},
      {"end", Key("End"), "の剣士", 9},
      {"delete at the end does nothing", Key("Delete"), "の剣士", 9},
      {"right at the end stays", Key("Right"), "の剣士", 9},
      {"control characters are dropped", Text("\tx\n"), "の剣士x", 10},
  };
  FocusEdit();
  for (const Step& s : steps) {
    Send(s.event);
    EXPECT_EQ(edit->Text(), s.text) << s.what;
    EXPECT_EQ(edit->CaretPos(), s.caret) << s.what;
  }
}

TEST_F(Panel, CtrlVPastesTheClipboardsFirstLineAtTheCaret) {
  FocusEdit();
  Send(Text("ab"));
  Send(Key("Left"));
  events.clipboard = "剣士\r\nsecond line";
  Send(Key("V"));  // no Ctrl: nothing
  EXPECT_EQ(edit->Text(), "ab");
  Send(Key("Left Ctrl"));
  Send(Key("V"));
  Send(Key("Left Ctrl", false));
  EXPECT_EQ(edit->Text(), "a剣士b");
  EXPECT_EQ(edit->CaretPos(), 7u);
  Send(Key("V"));  // Ctrl released
  EXPECT_EQ(edit->Text(), "a剣士b");
  PlatformEvent withMod = Key("V");
  withMod.ctrl = true;  // a real key event carries the modifier itself
  Send(withMod);
  EXPECT_EQ(edit->Text(), "a剣士剣士b");
}

TEST_F(Panel, TextGoesOnlyToAFocusedEditBoxWhichRunsTheSystemsTextInput) {
  Send(Text("lost"));
  EXPECT_EQ(edit->Text(), "");
  EXPECT_FALSE(events.textInput);
  FocusEdit();
  EXPECT_TRUE(edit->Focused());
  EXPECT_TRUE(events.textInput);
  Send(Text("名"));
  // Focus moves to the button: text input stops, text is not taken.
  Click(120, 70);
  EXPECT_TRUE(button->Focused());
  EXPECT_FALSE(events.textInput);
  Send(Text("x"));
  EXPECT_EQ(edit->Text(), "名");
  // Back, then the page is hidden: the box loses the focus with it.
  FocusEdit();
  EXPECT_TRUE(events.textInput);
  root.SetActivePageIndex(1);
  EXPECT_FALSE(edit->Focused());
  EXPECT_FALSE(events.textInput);
  root.SetActivePageIndex(0);
  FocusEdit();
  root.SetVisible(false);
  EXPECT_FALSE(events.textInput);
  EXPECT_EQ(host.Focus(), nullptr);
  // A click on the surface outside the panel takes the focus away too.
  root.SetVisible(true);
  FocusEdit();
  EXPECT_FALSE(Send(Mouse(PlatformEvent::Type::MouseDown, 20, 20)));
  EXPECT_FALSE(events.textInput);
}

TEST_F(Panel, AClickPutsTheCaretAtTheNearestCharacterEdge) {
  FocusEdit();
  Send(Text("abcd"));
  // Text starts 3 px inside the box (at x 113 on the surface), 5 px a character.
  for (auto [x, caret] : {std::pair{112, 0u}, {116, 1u}, {122, 2u}, {131, 4u}, {160, 4u}}) {
    Click(x, 160);
    EXPECT_EQ(edit->CaretPos(), caret) << x;
  }
}

// Past kWholeBytes the box measures by summed advances and draws only what
// is in view: clicks land on the same edges, and the view shows the same
// blocks, as the whole text measured and drawn would.
TEST_F(Panel, ALongTextPlacesTheCaretAndDrawsAsTheWholeTextWould) {
  const int chars = 3000;  // 15,000 px of text in a 53 px view
  ASSERT_GT(size_t{chars}, TEdit::kWholeBytes);
  FocusEdit();
  Send(Text(std::string(chars, 'a')));
  EXPECT_EQ(edit->CaretPos(), size_t{chars});
  // Painting scrolls so the caret at the end is the view's last column.
  Surface s(400, 400);
  root.Paint(s, &fonts);
  const int room = 60 - 2 * TEdit::kBorder - 2 * TEdit::kMargin - 1;
  const int scroll = chars * 5 - room;
  const Rect box = edit->ScreenRect();
  const int textLeft = box.left + TEdit::kBorder + TEdit::kMargin - scroll;  // surface x of the text's start
  // Clicks: the nearest edge, the earlier one on a tie.
  for (int x : {113, 114, 115, 116, 140, 162}) {
    Click(x, 160);
    int t = x - textLeft;
    EXPECT_EQ(edit->CaretPos(), static_cast<size_t>(std::min(chars, (t + 2) / 5))) << x;
  }
  // The view: five-pixel cells whose first four columns are text.
  Send(Key("End"));
  root.Paint(s, &fonts);
  const int row = box.top + 12;
  const uint32_t ink = edit->Font.Color.ToXrgb();
  const int end = textLeft + chars * 5;  // where the caret stands
  ASSERT_EQ(end, box.left + TEdit::kBorder + TEdit::kMargin + room);
  for (int x = box.left + TEdit::kBorder; x < end; ++x)
    EXPECT_EQ(s.Row(row)[x] == ink, (x - textLeft) % 5 != 4) << x;
  EXPECT_EQ(s.Row(row)[end], ink);  // the caret, inverted over the white box
  // Home goes back to the start, drawn there.
  Send(Key("Home"));
  root.Paint(s, &fonts);
  const int start = box.left + TEdit::kBorder + TEdit::kMargin;
  EXPECT_EQ(s.Row(row)[start + 1], ink);
  EXPECT_NE(s.Row(row)[start + 4], ink);
  Click(start + 27, 160);
  EXPECT_EQ(edit->CaretPos(), size_t{(27 + 2) / 5});
}

TEST_F(Panel, ButtonClicksOnReleaseOverItAndLooksPressedOnlyWhileHeldOverIt) {
  using T = PlatformEvent::Type;
  EXPECT_TRUE(Send(Mouse(T::MouseDown, 120, 70)));
  EXPECT_TRUE(button->Pressed());
  EXPECT_EQ(clicks, 0);                            // not on the press
  EXPECT_TRUE(Send(Mouse(T::MouseMove, 20, 20)));  // held: the button keeps the mouse
  EXPECT_FALSE(button->Pressed());
  Send(Mouse(T::MouseMove, 121, 71));
  EXPECT_TRUE(button->Pressed());
  Send(Mouse(T::MouseUp, 121, 71));
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button->Pressed());
  // Pressed on it, released off it: no click.
  Send(Mouse(T::MouseDown, 120, 70));
  Send(Mouse(T::MouseMove, 20, 20));
  Send(Mouse(T::MouseUp, 20, 20));
  EXPECT_EQ(clicks, 1);
  // Pressed elsewhere, released on it: no click.
  Send(Mouse(T::MouseDown, 250, 300));
  Send(Mouse(T::MouseUp, 120, 70));
  EXPECT_EQ(clicks, 1);
  // Right and middle buttons are swallowed but do nothing.
  for (int b : {PlatformEvent::mbRight, PlatformEvent::mbMiddle}) {
    EXPECT_TRUE(Send(Mouse(T::MouseDown, 120, 70, b)));
    Send(Mouse(T::MouseUp, 120, 70, b));
  }
  EXPECT_EQ(clicks, 1);
  // Space on the focused button clicks it.
  Send(Key("Space"));
  EXPECT_EQ(clicks, 2);
}

TEST_F(Panel, CheckBoxTogglesOnAClickOrSpace) {
  Click(115, 120);
  EXPECT_TRUE(box->Checked);
  Click(115, 120);
  EXPECT_FALSE(box->Checked);
  Send(Mouse(PlatformEvent::Type::MouseDown, 115, 120));
  Send(Mouse(PlatformEvent::Type::MouseUp, 15, 120));
  EXPECT_FALSE(box->Checked);
  Send(Key("Space"));
  EXPECT_TRUE(box->Checked);
}

TEST_F(Panel, PagesShowOneAtATimeAndRunTheirShowEventOnlyWhenTheyStartShowing) {
  std::vector<int> shown;
  page0->OnShow = [&] { shown.push_back(0); };
  page1->OnShow = [&] { shown.push_back(1); };
  EXPECT_EQ(root.ActivePageIndex(), 0);
  EXPECT_TRUE(page0->Showing());
  EXPECT_FALSE(page1->Showing());
  root.SetActivePageIndex(1);
  root.SetActivePageIndex(1);  // already active: nothing
  EXPECT_EQ(shown, std::vector<int>{1});
  EXPECT_FALSE(button->Showing());
  // Hiding and showing the whole control shows the active page again.
  root.SetVisible(false);
  root.SetActivePageIndex(0);  // made active while hidden: not shown yet
  EXPECT_EQ(shown, std::vector<int>{1});
  root.SetVisible(true);
  EXPECT_EQ(shown, (std::vector<int>{1, 0}));
  root.SetActivePageIndex(5);
  EXPECT_EQ(root.ActivePageIndex(), 0);
}

TEST_F(Panel, TheHostTakesMouseEventsOnlyOnTheShowingControls) {
  using T = PlatformEvent::Type;
  EXPECT_TRUE(Send(Mouse(T::MouseMove, 100, 50)));   // the panel's own corner
  EXPECT_TRUE(Send(Mouse(T::MouseMove, 299, 349)));  // its last pixel
  EXPECT_FALSE(Send(Mouse(T::MouseMove, 300, 349)));
  EXPECT_FALSE(Send(Mouse(T::MouseMove, 99, 60)));
  EXPECT_TRUE(Send(Mouse(T::MouseDown, 250, 300)));  // on the page, off every control
  Send(Mouse(T::MouseUp, 250, 300));
  root.SetVisible(false);
  EXPECT_FALSE(Send(Mouse(T::MouseDown, 120, 70)));
  EXPECT_FALSE(Send(Mouse(T::MouseMove, 120, 70)));
  EXPECT_EQ(clicks, 0);
}

TEST_F(Panel, ButtonHeldWhenThePageGoesAwayDoesNotClickLater) {
  using T = PlatformEvent::Type;
  Send(Mouse(T::MouseDown, 120, 70));
  root.SetActivePageIndex(1);
  root.SetActivePageIndex(0);
  EXPECT_FALSE(Send(Mouse(T::MouseUp, 20, 20)));
  Send(Mouse(T::MouseUp, 120, 70));
  EXPECT_EQ(clicks, 0);
}

// --- Drawing ----------------------------------------------------------------------

uint32_t At(const Surface& s, int x, int y) {
  return s.Pixel(x, y) & 0xFFFFFF;
}

TEST_F(Panel, ControlsDrawInTheClassicBevels) {
  Surface s(640, 480);
  s.Clear(0x123456);
  host.Paint(s);
  uint32_t white = 0xFFFFFF, face = kFace.ToXrgb(), dark = kDarkShadow.ToXrgb(), shadow = kShadow.ToXrgb();
  // Nothing outside the panel.
  EXPECT_EQ(At(s, 99, 50), 0x123456u);
  EXPECT_EQ(At(s, 300, 50), 0x123456u);
  // Panel and button raised: lit top-left, dark bottom-right, grey face.
  EXPECT_EQ(At(s, 100, 50), white);
  EXPECT_EQ(At(s, 299, 349), dark);
  EXPECT_EQ(At(s, 150, 200), face);
  EXPECT_EQ(At(s, 110, 60), white);
  EXPECT_EQ(At(s, 189, 89), dark);
  EXPECT_EQ(At(s, 188, 88), shadow);
  // The edit box sunken, white inside.
  EXPECT_EQ(At(s, 110, 150), shadow);
  EXPECT_EQ(At(s, 111, 151), dark);
  EXPECT_EQ(At(s, 169, 173), white);
  EXPECT_EQ(At(s, 140, 160), white);
  // Held down, the button shows a black outline and a flat shadow.
  Send(Mouse(PlatformEvent::Type::MouseDown, 120, 70));
  host.Paint(s);
  EXPECT_EQ(At(s, 110, 60), 0u);
  EXPECT_EQ(At(s, 111, 61), shadow);
  EXPECT_EQ(At(s, 188, 88), shadow);
}

TEST_F(Panel, EditBoxDrawsItsTextInItsColoursAndScrollsToKeepTheCaretInView) {
  edit->Color = Color{0, 0, 0};
  edit->Font.Color = Color{255, 255, 255};
  FocusEdit();
  Send(Text("abc"));
  Surface s(640, 480);
  host.Paint(s);
  // Characters are 5 px blocks from x 113 (inside the frame and margin).
  const int top = 150 + 2 + (20 - 10) / 2;
  EXPECT_EQ(At(s, 113, top), 0xFFFFFFu);
  EXPECT_EQ(At(s, 117, top), 0u);  // the gap after a block
  EXPECT_EQ(At(s, 118, top), 0xFFFFFFu);
  // The caret after "abc", inverted over the black background.
  EXPECT_EQ(At(s, 128, top + 3), 0xFFFFFFu);
  EXPECT_EQ(At(s, 129, top + 3), 0u);
  // Twenty characters are 100 px in a 56 px box: the start scrolls away, the
  // caret stays inside and nothing is drawn over the frame.
  Send(Text(std::string(17, 'x')));
  host.Paint(s);
  EXPECT_EQ(At(s, 110, top), kShadow.ToXrgb());
  EXPECT_EQ(At(s, 111, top), kDarkShadow.ToXrgb());
  // Scrolled by 100 - 53 px: the caret stands at 113 + 53 = 166, past the last block.
  EXPECT_EQ(At(s, 165, top + 3), 0u);
  EXPECT_EQ(At(s, 166, top + 3), 0xFFFFFFu);
  EXPECT_EQ(At(s, 164, top + 3), 0xFFFFFFu);  // the last block's right column
  Send(Key("Home"));
  host.Paint(s);
  EXPECT_EQ(At(s, 114, top), 0xFFFFFFu);  // back to the start: the first block shows
  EXPECT_EQ(At(s, 113, top), 0u);         // under the caret
}

// A wrapped label breaks at a space where the line has one, else between
// characters, never right before a closing mark, and at every line break.
TEST(LabelWrap, LinesBreakAtSpacesOrBetweenCharactersButNotBeforeAClosingMark) {
  struct Case {
    const char* text;
    int width;  // 5 pixels a character
    std::vector<std::string> lines;
  } cases[] = {
      {"", 25, {}},
      {"abc", 25, {"abc"}},
      {"one two three", 25, {"one", "two", "three"}},
      {"abcdefgh", 25, {"abcde", "fgh"}},
      {"相手との接続", 15, {"相手と", "の接続"}},
      {"あいう。えお", 15, {"あい", "う。え", "お"}},
      {"ab\n\ncd", 25, {"ab", "", "cd"}},
      {"ab", 3, {"a", "b"}},
  };
  BlockFonts fonts;
  platform::FontSpec font;
  font.PixelSize = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TLabel::Wrap(&fonts, font, c.text, c.width), c.lines);
  }
}

}  // namespace
}  // namespace varnel::widgets
