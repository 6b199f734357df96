#pragma once

namespace varnel {

// The loadout screen's frame, click and mouse-move handling.
void SelectDraw();
void SelectClick(int x, int y);
void SelectMouseMove(int x, int y);

}  // namespace varnel
