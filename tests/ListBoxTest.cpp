// The list box: a click selects the row under it, keys move the selection
// and scroll it into view, and the selection is drawn where its row is.
#include <gtest/gtest.h>

#include "platform/Surface.h"
#include "platform/null/NullEvents.h"
#include "platform/null/NullFonts.h"
#include "platform/widgets/TControlHost.h"
#include "platform/widgets/TListBox.h"
#include "platform/widgets/TPageControl.h"

namespace varnel::widgets {
namespace {

using platform::PlatformEvent;

// Sends mouse and key events through a control host into a list box of twelve items, five of them
// in view, and reads back the selected index and the first row shown. The box belongs to the page
// it was added to, and the tests keep a plain pointer to it. The events, fonts and root stand
// before the host because members are built in that order and the host is given all three.
struct ListBoxTest : ::testing::Test {
  platform::NullEvents events;
  platform::NullFonts fonts;
  TPageControl root;
  TControlHost host{root, &events, &fonts};
  TListBox* list;
  int changes = 0;

  ListBoxTest() {
    root.SetBounds(0, 0, 300, 300);
    TTabSheet* page = root.AddPage();
    auto box = std::make_unique<TListBox>();
    box->SetBounds(10, 20, 200, 4 + 5 * 16);  // five rows inside its border
    list = page->Add(std::move(box));
    list->OnChange = [this] { ++changes; };
    std::vector<std::string> items;
    for (int i = 0; i < 12; ++i) items.push_back("item " + std::to_string(i));
    list->SetItems(items);
  }
  // Press and release share one event, with just its type changed. The box's top at 20 and a
  // border of 2 put shown row r at y 22 + 16r.
  void Click(int x, int y) {
    PlatformEvent e;
    e.type = PlatformEvent::Type::MouseDown, e.x = x, e.y = y, e.button = PlatformEvent::mbLeft;
    host.HandleEvent(e);
    e.type = PlatformEvent::Type::MouseUp;
    host.HandleEvent(e);
  }
  void Key(const std::string& name) {
    PlatformEvent e;
    e.type = PlatformEvent::Type::KeyDown, e.keyName = name;
    host.HandleEvent(e);
  }
};

TEST_F(ListBoxTest, ClicksAndKeysMoveTheSelectionAndKeepItInView) {
  EXPECT_EQ(list->ItemIndex(), -1);
  Click(50, 22 + 2 * 16 + 3);  // the third row
  EXPECT_EQ(list->ItemIndex(), 2);
  EXPECT_EQ(host.Focus(), list);
  struct Step {
    const char* key;
    int index, top;
  };
  // The steps run on from each other, starting at item 2. Going down to item 5 moves the top to 5
  // - 5 + 1 = 1, and End stops at top 12 - 5 = 7.
  const Step steps[] = {
      {"Down", 3, 0}, {"Down", 4, 0},   {"Down", 5, 1}, {"End", 11, 7}, {"Down", 11, 7},
      {"Up", 10, 7},  {"PageUp", 5, 5}, {"Home", 0, 0}, {"Up", 0, 0},   {"PageDown", 5, 1},
  };
  for (const Step& s : steps) {
    Key(s.key);
    EXPECT_EQ(list->ItemIndex(), s.index) << s.key;
    EXPECT_EQ(list->TopIndex(), s.top) << s.key;
  }
  Click(50, 22 + 3);  // the top row shown is item 1
  EXPECT_EQ(list->ItemIndex(), 1);
  // y is 103, still inside the box, which ends at 104, but past the rows, which end at 102.
  Click(50, 22 + 5 * 16 + 1);  // the border below the last row
  EXPECT_EQ(list->ItemIndex(), 1);
  // Scrolling past either end stops at the last full view, 7, or at 0, so a large step can't leave
  // blank rows.
  list->Scroll(100);
  EXPECT_EQ(list->TopIndex(), 7);
  list->Scroll(-100);
  EXPECT_EQ(list->TopIndex(), 0);
}

TEST_F(ListBoxTest, NewItemsKeepTheSelectionWhereItStillExists) {
  list->SetItemIndex(8);
  // Forgets the notifications from the set-up and from SetItemIndex, so that the count below is
  // SetItems' own.
  changes = 0;
  list->SetItems({"a", "b", "c"});
  // Item 8 is gone, so the selection falls to the last item left, index 2, and that move is
  // notified once.
  EXPECT_EQ(list->ItemIndex(), 2);
  EXPECT_EQ(list->TopIndex(), 0);
  EXPECT_EQ(changes, 1);
  list->SetItems({});
  EXPECT_EQ(list->ItemIndex(), -1);
  Key("Down");
  EXPECT_EQ(list->ItemIndex(), -1);
}

TEST_F(ListBoxTest, TheSelectedRowIsDrawnInTheSelectionsColour) {
  Surface s(300, 300);
  list->SetItemIndex(3);
  host.Paint(s);
  const uint32_t selection = 0x0A246A, white = 0xFFFFFF;
  // The rows on both sides are sampled too, which shows that the highlight is one row high.
  const int x = 10 + 100;
  EXPECT_EQ(s.Pixel(x, 22 + 3 * 16 + 8), selection);
  EXPECT_EQ(s.Pixel(x, 22 + 2 * 16 + 8), white);
  EXPECT_EQ(s.Pixel(x, 22 + 4 * 16 + 8), white);
}

}  // namespace
}  // namespace varnel::widgets
