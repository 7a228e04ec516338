#pragma once
// Size of the window (or headless frame) in pixels, as the render system sees
// it at the start of a frame. 1280x720 when nothing draws.
namespace yw::screen {
int width();
int height();
void setSize(int width, int height);  // set by the render system
}  // namespace yw::screen
