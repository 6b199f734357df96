// The weapon catalogue: every row, the knife's one row, pairs without a row,
// and the weapon object of the trace.
#include <gtest/gtest.h>

#include "app/MainForm.h"
#include "app/TraceWriter.h"
#include "platform/TPictureCollectionItem.h"
#include "screens/WeaponCatalogue.h"
#include "app/WeaponJson.h"
#include "support/NullPlatform.h"
#include "support/RunGame.h"

namespace varnel {
namespace {

// Each test gets its own form, whose WeaponList supplies the pictures. MineWeapon and EnemyPlayer
// live outside the fixture, so a test sets the category and index it needs before it fills a
// record.
struct WeaponCatalogueTest : ::testing::Test {
  testing::NullPlatform np;
  std::unique_ptr<TForm1> form = np.Start();

  // Player 1's choice set to a pair and filled into a fresh record.
  TWeapon Fill(uint8_t category, int8_t index) {
    // This overwrites the global choice and leaves its other fields alone, so a later Fill changes
    // what an earlier one left in MineWeapon.
    MineWeapon.Category = category;
    MineWeapon.Index = index;
    TWeapon w;
    FillWeapon(true, w, &form->WeaponList);
    return w;
  }
};

TEST_F(WeaponCatalogueTest, EveryRowHasItsNameRatingsAndPicture) {
  struct Row {
    uint8_t category;
    int8_t index;
    const char* name;
    int power, size;
    int picture;
    const char* pictureName;
  };
  // The knife's row answers to whatever index is asked: 0, 5, -3 and 127, the largest int8_t, all
  // give the same name, ratings and picture 7.
  const Row rows[] = {
      {wcSword, 0, "デュランダル", 3, 3, 0, "Sword1"},     {wcSword, 1, "ツヴァイハンダー", 4, 4, 4, "Swod2"},
      {wcSword, 2, "天叢雲剣", 2, 2, 5, "Sword3"},         {wcSword, 3, "フリューゲル", 2, 3, 6, "Sword4"},
      {wcMagic, 0, "エクスカリバー", 3, 4, 1, "Magic0"},   {wcMagic, 1, "ガルム", 2, 3, 2, "Magic1"},
      {wcMagic, 2, "レヴァンティン", 4, 5, 3, "Magic2"},   {wcKnife, 0, "アサシンダガー", 5, 1, 7, "Asasin"},
      {wcKnife, 5, "アサシンダガー", 5, 1, 7, "Asasin"},   {wcKnife, -3, "アサシンダガー", 5, 1, 7, "Asasin"},
      {wcKnife, 127, "アサシンダガー", 5, 1, 7, "Asasin"},
  };
  for (const Row& r : rows) {
    TWeapon w = Fill(r.category, r.index);
    SCOPED_TRACE(r.name);
    EXPECT_EQ(w.Category, r.category);
    // The index comes back as it was asked for, even where the knife's row ignores it: -3 stays
    // -3.
    EXPECT_EQ(w.Index, r.index);
    EXPECT_EQ(w.Name, r.name);
    EXPECT_EQ(w.Power, r.power);
    EXPECT_EQ(w.Size, r.size);
    // An ASSERT, since the lines below read through the pointer.
    ASSERT_NE(w.Picture, nullptr);
    // The same pointer, not an equal picture: the record refers to the list's own item.
    EXPECT_EQ(w.Picture, form->WeaponList.Items(r.picture));
    EXPECT_EQ(w.Picture->Name, r.pictureName);
    EXPECT_EQ(w.Picture->GetPatternWidth(), 150);
    EXPECT_EQ(w.Picture->GetPatternHeight(), 150);
  }
}

TEST_F(WeaponCatalogueTest, PairWithoutARowChangesOnlyCategoryAndIndex) {
  struct Pair {
    uint8_t category;
    int8_t index;
  };
  // One past the last sword (3) and the last magic (2), a negative index outside the knife, and
  // category 1, which lies between wcSword (0) and wcMagic (2) and has no row.
  for (Pair p : {Pair{wcSword, 4}, Pair{wcMagic, 3}, Pair{wcSword, -1}, Pair{1, 0}}) {
    MineWeapon.Category = p.category;
    MineWeapon.Index = p.index;
    TWeapon empty;
    FillWeapon(true, empty, &form->WeaponList);
    EXPECT_EQ(empty.Name, "");
    EXPECT_EQ(empty.Power, 0);
    EXPECT_EQ(empty.Size, 0);
    EXPECT_EQ(empty.Picture, nullptr);
    // Whatever the caller's record held stays.
    TWeapon held{9, 9, "held", 1, 2, form->WeaponList.Items(7)};
    FillWeapon(true, held, &form->WeaponList);
    EXPECT_EQ(held.Category, p.category);
    EXPECT_EQ(held.Index, p.index);
    EXPECT_EQ(held.Name, "held");
    EXPECT_EQ(held.Power, 1);
    EXPECT_EQ(held.Size, 2);
    EXPECT_EQ(held.Picture, form->WeaponList.Items(7));
  }
}

TEST_F(WeaponCatalogueTest, FillingReadsTheChosenPlayerAndLeavesItsRecord) {
  // TWeapon's braces take the index first, then the category, the reverse of Fill's arguments:
  // this is sword 1, and the enemy's is magic 2.
  MineWeapon = TWeapon{1, wcSword, "", 0, 0, nullptr};
  EnemyPlayer.Weapon = TWeapon{2, wcMagic, "", 0, 0, nullptr};
  TWeapon one, two;
  FillWeapon(true, one, &form->WeaponList);
  FillWeapon(false, two, &form->WeaponList);
  EXPECT_EQ(one.Name, "ツヴァイハンダー");
  EXPECT_EQ(two.Name, "レヴァンティン");
  EXPECT_EQ(MineWeapon.Name, "");
  EXPECT_EQ(EnemyPlayer.Weapon.Name, "");
}

TEST_F(WeaponCatalogueTest, TraceShowsBothRecordsOnlyOnTheLoadoutScreen) {
  EXPECT_EQ(testing::JsonField(TraceLine(1, *form), "loadout"), "null");
  form->StoryButtonClick();
  EnemySelecting = true;
  // The enemy's record is filled first because Fill goes through MineWeapon. In the other order
  // the knife's category 3 and index -1 would end up in player 1's record, under the name ガルム.
  EnemyPlayer.Weapon = Fill(wcKnife, -1);
  MineWeapon = Fill(wcMagic, 1);
  EXPECT_EQ(testing::JsonField(TraceLine(2, *form), "loadout"),
            "{\"selecting\":2,"
            "\"p1\":{\"category\":2,\"index\":1,\"name\":\"ガルム\",\"power\":2,\"size\":3},"
            "\"p2\":{\"category\":3,\"index\":-1,\"name\":\"アサシンダガー\",\"power\":5,\"size\":1}}");
  std::string json;
  // A quote in the name must come out escaped or the trace line would not parse; the picture has
  // no key in the object.
  AppendWeaponJson(json, TWeapon{0, wcSword, "a\"b", 0, 0, nullptr});
  EXPECT_EQ(json, "{\"category\":0,\"index\":0,\"name\":\"a\\\"b\",\"power\":0,\"size\":0}");
}

}  // namespace
}  // namespace varnel
