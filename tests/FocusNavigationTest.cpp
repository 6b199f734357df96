// The focus by keys: Tab and Shift+Tab in the tree's order, the arrows to
// the nearest control that way (but the keys a list or a text box keeps),
// Enter and Z press, Escape and X go back, Z and X stay letters in a text
// box, and Enter there is "done". Hidden pages' controls are never reached.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/null/NullEvents.h"
#include "platform/null/NullFonts.h"
#include "platform/widgets/FocusNavigation.h"
#include "platform/widgets/TButton.h"
#include "platform/widgets/TCheckBox.h"
#include "platform/widgets/TControlHost.h"
#include "platform/widgets/TEdit.h"
#include "platform/widgets/TListBox.h"
#include "platform/widgets/TPageControl.h"

namespace varnel::widgets {
namespace {

using platform::PlatformEvent;

PlatformEvent Key(const std::string& name, bool down = true) {
  PlatformEvent e;
  e.type = down ? PlatformEvent::Type::KeyDown : PlatformEvent::Type::KeyUp;
  e.keyName = name;
  return e;
}

// Page 0 in two columns:   a  b
//                          box  edit
//                          list
// and a button on page 1, hidden.
struct Page : ::testing::Test {
  platform::NullEvents events;
  platform::NullFonts fonts;
  TPageControl root;
  TControlHost host{root, &events, &fonts};
  TButton *a, *b, *hidden;
  TCheckBox* box;
  TEdit* edit;
  TListBox* list;
  std::vector<std::string> clicked;
  int backs = 0;

  Page() {
    root.SetBounds(0, 0, 400, 400);
    TTabSheet* page0 = root.AddPage();
    TTabSheet* page1 = root.AddPage();
    a = Add<TButton>(page0, 10, 10, 80, 30);
    b = Add<TButton>(page0, 200, 12, 80, 30);
    box = Add<TCheckBox>(page0, 10, 80, 100, 25);
    edit = Add<TEdit>(page0, 200, 80, 100, 24);
    list = Add<TListBox>(page0, 10, 150, 200, 100);
    list->SetItems({"one", "two", "three"});
    hidden = Add<TButton>(page1, 10, 10, 80, 30);
    a->OnClick = [this] { clicked.push_back("a"); };
    b->OnClick = [this] { clicked.push_back("b"); };
    hidden->OnClick = [this] { clicked.push_back("hidden"); };
    host.OnBack = [this] { ++backs; };
  }
  template <class T>
  T* Add(TControl* parent, int l, int t, int w, int h) {
    auto c = std::make_unique<T>();
    c->SetBounds(l, t, w, h);
    return parent->Add(std::move(c));
  }
  std::string Name(const TControl* c) const {
    const std::pair<const TControl*, const char*> names[] = {
        {a, "a"},       {b, "b"},           {box, "box"},     {edit, "edit"},
        {list, "list"}, {hidden, "hidden"}, {nullptr, "none"}};
    for (const auto& [control, name] : names)
      if (control == c) return name;
    return "another control";
  }
  void Press(const std::string& key) {
    host.HandleEvent(Key(key));
    host.HandleEvent(Key(key, false));
  }
};

TEST_F(Page, TabAndShiftTabGoRoundTheShowingControlsInOrder) {
  EXPECT_EQ(FocusNavigation::Focusable(root), (std::vector<TControl*>{a, b, box, edit, list}));
  std::vector<TControl*> seen;
  for (int i = 0; i < 6; ++i) {
    Press("Tab");
    seen.push_back(host.Focus());
  }
  EXPECT_EQ(seen, (std::vector<TControl*>{a, b, box, edit, list, a}));
  host.HandleEvent(Key("Left Shift"));
  Press("Tab");
  EXPECT_EQ(host.Focus(), list);
  Press("Tab");
  EXPECT_EQ(host.Focus(), edit);
  host.HandleEvent(Key("Left Shift", false));
  Press("Tab");
  EXPECT_EQ(host.Focus(), list);
  EXPECT_TRUE(clicked.empty());
}

TEST_F(Page, ArrowsGoToTheNearestControlThatWayAndStopAtTheEdge) {
  struct Step {
    const char* key;
    TControl* to;
  };
  // From nothing an arrow takes the first control. (The text box keeps Left
  // and Right for its caret, the list Up and Down for its rows.)
  const std::vector<Step> steps = {{"Down", a},    {"Right", b}, {"Right", b},  {"Down", edit},
                                   {"Up", b},      {"Left", a},  {"Down", box}, {"Right", edit},
                                   {"Up", b},      {"Left", a},  {"Down", box}, {"Down", list},
                                   {"Right", edit}};
  for (const Step& s : steps) {
    Press(s.key);
    ASSERT_EQ(Name(host.Focus()), Name(s.to)) << s.key;
  }
}

TEST_F(Page, ControlsKeepTheirOwnKeysAndTextBoxesKeepTheirLetters) {
  // A list keeps Up and Down for its rows; Tab leaves it.
  host.SetFocus(list);
  Press("Down");
  Press("Down");
  EXPECT_EQ(Name(host.Focus()), "list");
  EXPECT_EQ(list->ItemIndex(), 1);
  Press("Tab");
  EXPECT_EQ(host.Focus(), a);
  // A text box keeps Left and Right for its caret, and Z and X are letters
  // there; Enter is "done": the focus goes on. Up leaves it.
  host.SetFocus(edit);
  PlatformEvent typed;
  typed.type = PlatformEvent::Type::Text;
  typed.text = "zx";
  host.HandleEvent(typed);
  Press("Z");
  Press("X");
  Press("Left");
  EXPECT_EQ(host.Focus(), edit);
  EXPECT_EQ(edit->Text(), "zx");
  EXPECT_EQ(backs, 0);
  Press("Return");
  EXPECT_EQ(host.Focus(), list);
  host.SetFocus(edit);
  Press("Up");
  EXPECT_EQ(host.Focus(), b);
}

TEST_F(Page, EnterAndZPressEscapeAndXGoBackAndHiddenPagesAreNeverReached) {
  Press("Return");  // nothing focused: the first control takes the focus
  EXPECT_EQ(host.Focus(), a);
  EXPECT_TRUE(clicked.empty());
  Press("Return");
  Press("Z");
  Press("Keypad Enter");
  EXPECT_EQ(clicked, (std::vector<std::string>{"a", "a", "a"}));
  host.SetFocus(box);
  Press("Z");
  EXPECT_TRUE(box->Checked);
  Press("Return");
  EXPECT_FALSE(box->Checked);
  Press("Escape");
  Press("X");
  EXPECT_EQ(backs, 2);
  // The same through the host's own call, as a pad gives it.
  EXPECT_TRUE(host.Navigate(Nav::Next));
  EXPECT_EQ(host.Focus(), edit);
  for (int i = 0; i < 10; ++i) host.Navigate(Nav::Next);
  EXPECT_NE(host.Focus(), hidden);
  // Page 1 shown: only its button, and the page 0 focus is gone.
  root.SetActivePageIndex(1);
  Press("Tab");
  EXPECT_EQ(host.Focus(), hidden);
  Press("Return");
  EXPECT_EQ(clicked.back(), "hidden");
}

// Without a key, focus and looks stay as the mouse left them.
TEST_F(Page, NoKeyNoChange) {
  const std::string before = host.Look();
  EXPECT_EQ(host.Focus(), nullptr);
  host.HandleEvent(Key("Space"));  // not a navigation key, and nothing has the focus
  EXPECT_EQ(host.Look(), before);
  EXPECT_FALSE(host.Navigate(Nav::Back) && backs == 0);
}

}  // namespace
}  // namespace varnel::widgets
