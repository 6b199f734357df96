#include "app/Appearance.h"

namespace varnel {
namespace {

Appearance gAppearance;

}  // namespace

void SetAppearance(const Appearance& appearance) {
  gAppearance = appearance;
}

const Appearance& CurrentAppearance() {
  return gAppearance;
}

}  // namespace varnel
