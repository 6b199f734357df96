/*
 * Puts the fighters together from the generated pictures and writes them to a PNG, seven labelled
 * cells to a row. Write builds the picture book and the pose lists, lays out the cells and calls
 * DrawPose, which places the parts around an anchor. Part turns a pose number into a pattern
 * number, which depends on the player.
 */
#include "PoseSheet.h"

#include "platform/PngWriter.h"
#include "PictureBook.h"

namespace varnel::artgen {
namespace {

constexpr int kCellW = 290, kCellH = 290, kColumns = 7;
// Anchor inside a cell: room for the effects in front and the fallen body
// behind each player.
constexpr int kAnchorX1 = 125, kAnchorX2 = 165, kAnchorY = 100;

void Part(Sheet& sheet, const Picture& pic, const PartPose& part, int player, int ax, int ay) {
  if (!part.visible) return;
  const bool mirrored = player == 2;
  // Player 2 addresses pose k of a mirrored strip as pattern count - 1 - k.
  int pattern = mirrored ? pic.entry.patterns - 1 - part.pose : part.pose;
  // Mirroring a strip reverses its patterns from left to right, so in a row of 4, pose 1 becomes
  // pattern 4 - 1 - 1 = 2. Mirroring a single column changes no order.
  if (mirrored && pic.Columns() == 1) pattern = part.pose;  // a one-column strip keeps its order
  sheet.Pattern(pic, pattern, mirrored, ax + part.x, ay + part.y);
}

}  // namespace

void PoseSheet::DrawPose(Sheet& sheet, const std::vector<Picture>& book, const Pose& pose, int ax, int ay) {
  auto body = [&](const char* name) -> const Picture& { return PictureBook::Find(book, "BodyList", name); };
  // y grows downwards, so raising the anchor once lifts the parts and the effect together.
  ay -= pose.lift;
  // Back to front as the sprite engine draws a fighter.
  if (pose.effect.shown) {
    const Picture& fx = book[0];
    (void)fx;
    for (const Picture& p : book)
      if (p.list == "EffectList" && p.index == pose.effect.item)
        Part(sheet, p, PartPose{true, pose.effect.pose, pose.effect.x, pose.effect.y}, pose.player, ax, ay);
  }
  Part(sheet, body("RLeg"), pose.rightLeg, pose.player, ax, ay);
  Part(sheet, body("LLeg"), pose.leftLeg, pose.player, ax, ay);
  Part(sheet, body("RHand"), pose.rightHand, pose.player, ax, ay);
  // The weapon comes between the hands, so the torso and the left hand can cover it.
  Part(sheet, body(pose.knife ? "AsHand" : "Sword"), pose.weapon, pose.player, ax, ay);
  PartPose head = pose.head;
  // The hurt flag alone picks the face; a pose number set in pose.head is replaced.
  head.pose = pose.hurt ? 1 : 0;
  Part(sheet, body("Face"), head, pose.player, ax, ay);
  Part(sheet, body(pose.fallen ? "Lose" : "Body"), pose.body, pose.player, ax, ay);
  Part(sheet, body("LHand"), pose.leftHand, pose.player, ax, ay);
}

bool PoseSheet::Write(const std::string& path) {
  const std::vector<Picture> book = PictureBook::Build();
  const std::vector<Pose> p1 = PoseTable::ForPlayer(1), p2 = PoseTable::ForPlayer(2);
  // Rounds up, so 29 poses would need 5 rows. Player 2 gets the same number of rows, so that list
  // must not need more.
  const int rowsPerPlayer = static_cast<int>((p1.size() + kColumns - 1) / kColumns);
  Sheet sheet(kCellW * kColumns, kCellH * rowsPerPlayer * 2 + 40, 0x3A4048);
  sheet.Text("VARNEL POSE SHEET  -  PLAYER 1 ROWS FIRST, THEN PLAYER 2", 8, 12, 0xFFFFFF, 2);
  for (int player = 1; player <= 2; ++player) {
    const std::vector<Pose>& poses = player == 1 ? p1 : p2;
    for (size_t i = 0; i < poses.size(); ++i) {
      int col = static_cast<int>(i) % kColumns,
          row = static_cast<int>(i) / kColumns + (player - 1) * rowsPerPlayer;
      // With 4 rows for each player, player 2's pose 8 lands in column 1 and row 5, at x = 290 and
      // y = 40 + 1450 = 1490.
      int x = col * kCellW, y = 40 + row * kCellH;
      sheet.FillRect(x + 1, y + 1, kCellW - 2, kCellH - 2, player == 1 ? 0x5A6470 : 0x645A6A);
      int ax = x + (player == 1 ? kAnchorX1 : kAnchorX2), ay = y + kAnchorY;
      // The ground line (anchor y + 141) and the anchor itself.
      sheet.FillRect(x + 1, ay + 141, kCellW - 2, 1, 0x8CA070);
      DrawPose(sheet, book, poses[i], ax, ay);
      // The marker is set after the parts so that they cannot hide it. It rises with the lift
      // while the ground line stays, which shows the height of a jump.
      sheet.Set(ax, ay - poses[i].lift, 0xFF40FF);
      sheet.Text("P" + std::to_string(player) + " " + poses[i].name, x + 5, y + 5, 0xFFFFFF);
    }
  }
  return WritePng(path, sheet.Width(), sheet.Height(), sheet.Pixels());
}

}  // namespace varnel::artgen
