#pragma once
// The operator input of one physics step: six signed channels and whether any
// was written since the last clear. Buttons, keys, gamepad and autopilots all
// write here; the controller only reads it.

namespace yw {

class InputEvents {
 public:
  float swing() const { return _swing; }
  float boom() const { return _boom; }
  float arm() const { return _arm; }
  float bucket() const { return _bucket; }
  float trackRight() const { return _trackRight; }
  float trackLeft() const { return _trackLeft; }

  void swing(float v) { _swing = v; _updated = true; }
  void boom(float v) { _boom = v; _updated = true; }
  void arm(float v) { _arm = v; _updated = true; }
  void bucket(float v) { _bucket = v; _updated = true; }
  void trackRight(float v) { _trackRight = v; _updated = true; }
  void trackLeft(float v) { _trackLeft = v; _updated = true; }

  bool isUpdated() const { return _updated; }
  void clear();

 private:
  float _swing = 0;
  float _boom = 0;
  float _arm = 0;
  float _bucket = 0;
  float _trackRight = 0;
  float _trackLeft = 0;
  bool _updated = false;
};

}  // namespace yw
