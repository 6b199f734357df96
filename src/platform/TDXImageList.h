#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Color.h"
#include "platform/TPictureCollectionItem.h"

namespace varnel {

class TDXDraw;

// The error a picture list raises for a name it does not hold.
class EPictureCollectionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A list of pictures addressed by index or by name, drawn on one display.
// The items' drawing surfaces exist while the display is initialised.
class TDXImageList {
 public:
  explicit TDXImageList(TDXDraw* dxDraw = nullptr) : DXDraw(dxDraw) {}

  TDXDraw* DXDraw;
  Palette ColorTable{};

  // Items.
  int Count() const { return static_cast<int>(items_.size()); }
  TPictureCollectionItem* Items(int index) const;
  TPictureCollectionItem* Find(const std::string& name) const;
  TPictureCollectionItem* Add();

  // Rebuilds ColorTable: the 16 system colours, then the colours of every
  // picture of at most 8 bits in index order, each new colour in the lowest
  // free entry, until the table is full.
  void MakeColorTable();

  // True while the display can draw the items.
  bool IsReady() const;

 private:
  std::vector<std::unique_ptr<TPictureCollectionItem>> items_;
};

// Appends a horizontally mirrored copy of source to the destination list,
// with the source's pattern geometry and transparent colour but no name.
void MirrorCopy(TDXImageList& destination, const TPictureCollectionItem& source);

}  // namespace varnel
