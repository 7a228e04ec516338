#pragma once
// The operator input of one physics step: six signed channels and whether any
// was written since the last clear. Buttons, keys, gamepad and autopilots all
// write here; the controller only reads it. A value that is not finite is
// stored as 0 (the record says so once in the log): one NaN would otherwise
// stay in the machine's heading and cab controls for good.

namespace yw {

class InputEvents {
 public:
  float swing() const { return _swing; }
  float boom() const { return _boom; }
  float arm() const { return _arm; }
  float bucket() const { return _bucket; }
  float trackRight() const { return _trackRight; }
  float trackLeft() const { return _trackLeft; }

  void swing(float v) { set(_swing, v, "swing"); }
  void boom(float v) { set(_boom, v, "boom"); }
  void arm(float v) { set(_arm, v, "arm"); }
  void bucket(float v) { set(_bucket, v, "bucket"); }
  void trackRight(float v) { set(_trackRight, v, "trackRight"); }
  void trackLeft(float v) { set(_trackLeft, v, "trackLeft"); }

  bool isUpdated() const { return _updated; }
  void clear();
  // Every channel still 0 here takes `other`'s value when that is not 0.
  void fillFrom(const InputEvents& other);

 private:
  float _swing = 0;
  float _boom = 0;
  float _arm = 0;
  float _bucket = 0;
  float _trackRight = 0;
  float _trackLeft = 0;
  bool _updated = false;
  bool _nonFiniteLogged = false;

  void set(float& channel, float v, const char* name);
};

}  // namespace yw
