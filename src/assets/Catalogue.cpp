/*
 * Holds the constant tables of pictures and cues and turns a table position into a storage path.
 * An entry's index is part of its path, so inserting or reordering entries changes the paths
 * looked up for the entries that move, as well as the indices other code uses. The accessors
 * return views of these tables, which stay valid for the whole run.
 */
#include "assets/Catalogue.h"

#include <array>
#include <cstdio>

namespace varnel::assets {
namespace {

constexpr Color kBlack{0, 0, 0};
constexpr Color kGreen{0, 128, 0};
constexpr Color kWhite{255, 255, 255};

// A skip of 1 leaves one unused column between patterns: end is 94 + 1 + 94 = 189 wide. Single
// instead stacks two patterns of height 100 in its 200 rows.
constexpr std::array<PictureEntry, 19> kSystem = {{
    {"end", 189, 30, 94, 30, 1, 0, 2, kBlack},
    {"Multi", 181, 120, 90, 120, 1, 0, 2, kBlack},
    {"Single", 350, 200, 350, 100, 0, 0, 2, kBlack},
    {"Config", 201, 30, 100, 30, 1, 0, 2, kBlack},
    {"Back", 181, 30, 90, 30, 1, 0, 2, kBlack},
    {"IP", 61, 30, 30, 30, 1, 0, 2, kBlack},
    {"AllowLeft", 61, 40, 30, 40, 1, 0, 2, kBlack},
    {"AllowRight", 61, 40, 30, 40, 1, 0, 2, kBlack},
    {"Sword", 160, 80, 160, 40, 0, 0, 2, kBlack},
    {"katana", 200, 30, 100, 30, 0, 0, 2, kBlack},
    {"Magic", 160, 80, 160, 40, 0, 0, 2, kBlack},
    {"Knife", 160, 80, 160, 40, 0, 0, 2, kBlack},
    {"FullStar", 21, 21, 0, 0, 0, 0, 1, kBlack},
    {"ZeroStar", 21, 21, 0, 0, 0, 0, 1, kBlack},
    {"NormalBack", 640, 480, 0, 0, 0, 0, 1, kGreen},
    {"Start", 270, 40, 135, 40, 0, 0, 2, kBlack},
    {"P2WIN", 320, 45, 0, 0, 0, 0, 1, kBlack},
    {"P1WIN", 315, 42, 0, 0, 0, 0, 1, kBlack},
    {"DRAW", 128, 35, 0, 0, 0, 0, 1, kWhite},
}};

constexpr std::array<PictureEntry, 8> kWeapon = {{
    {"Sword1", 150, 150, 0, 0, 0, 0, 1, kGreen},
    {"Magic0", 150, 150, 0, 0, 0, 0, 1, kBlack},
    {"Magic1", 150, 150, 0, 0, 0, 0, 1, kBlack},
    {"Magic2", 150, 150, 0, 0, 0, 0, 1, kBlack},
    {"Swod2", 150, 150, 0, 0, 0, 0, 1, kBlack},
    {"Sword3", 150, 150, 0, 0, 0, 0, 1, kBlack},
    {"Sword4", 150, 150, 0, 0, 0, 0, 1, kBlack},
    {"Asasin", 150, 150, 0, 0, 0, 0, 1, kBlack},
}};

// These strips have no gaps: LHand is 6 × 76 = 456 wide and Sword 7 × 80 = 560.
constexpr std::array<PictureEntry, 9> kBody = {{
    {"Body", 23, 69, 23, 69, 0, 0, 1, kBlack},
    {"Face", 74, 50, 37, 50, 0, 0, 2, Color{255, 255, 56}},
    {"LHand", 456, 70, 76, 70, 0, 0, 6, kBlack},
    {"RHand", 456, 70, 76, 70, 0, 0, 6, kBlack},
    {"RLeg", 141, 56, 47, 56, 0, 0, 3, kBlack},
    {"LLeg", 129, 56, 43, 56, 0, 0, 3, kBlack},
    {"Sword", 560, 80, 80, 80, 0, 0, 7, kBlack},
    {"Lose", 101, 135, 101, 135, 0, 0, 1, Color{96, 96, 96}},
    {"AsHand", 66, 12, 66, 12, 0, 0, 1, kBlack},
}};

// NS and ND hold two patterns side by side, 2 × 171 = 342, while MS stacks three of height 24 in
// its 72 rows.
constexpr std::array<PictureEntry, 6> kEffect = {{
    {"NS", 342, 168, 171, 168, 0, 0, 2, kBlack},
    {"NU", 200, 70, 200, 70, 0, 0, 1, kBlack},
    {"ND", 342, 168, 171, 168, 0, 0, 2, kBlack},
    {"JS", 48, 31, 48, 31, 0, 0, 1, kBlack},
    {"MS", 87, 72, 87, 24, 0, 0, 3, kBlack},
    {"AS", 23, 29, 23, 29, 0, 0, 1, kBlack},
}};

constexpr std::array<WaveEntry, 4> kWaves = {{
    {"OK", 2, 22050, 88216},
    {"MagicHit", 1, 11025, 8142},
    {"Hit", 2, 11025, 12328},
    {"Start", 1, 22050, 51792},
}};

}  // namespace

std::span<const PictureEntry> SystemPictures() { return kSystem; }
std::span<const PictureEntry> WeaponPictures() { return kWeapon; }
std::span<const PictureEntry> BodyPictures() { return kBody; }
std::span<const PictureEntry> EffectPictures() { return kEffect; }
std::span<const WaveEntry> Waves() { return kWaves; }

// Entry 9 of kSystem gives a file name of 09_katana.bmp in the list's directory.
std::string PicturePath(const std::string& listName, int index, const PictureEntry& entry) {
  char prefix[8];
  // The buffer has room for six digits, the underscore and the terminator; snprintf would cut a
  // longer number short.
  std::snprintf(prefix, sizeof prefix, "%02d_", index);
  return "pictures/" + listName + "/" + prefix + entry.name + ".bmp";
}

// The index is not padded here, unlike in PicturePath: cue 1 gives sounds/1_MagicHit.wav.
std::string WavePath(int index, const WaveEntry& entry) {
  return "sounds/" + std::to_string(index) + "_" + entry.name + ".wav";
}

}  // namespace varnel::assets
