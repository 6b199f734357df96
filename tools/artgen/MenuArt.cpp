#include "MenuArt.h"

#include "PlainArt.h"

namespace varnel::artgen {

void MenuArt::Paint(Picture& picture) {
  PlainArt::Paint(picture);
}

}  // namespace varnel::artgen
