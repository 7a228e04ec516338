#pragma once
// A headless GL engine at a small size, with helpers to place a camera and
// primitives and read pixels of the next frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_system.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"

class RenderFixture : public ::testing::Test {
 protected:
  static constexpr int kW = 160, kH = 90;

  void SetUp() override {
    yw::RenderOptions o;
    o.width = kW;
    o.height = kH;
    std::string error;
    auto r = yw::RenderSystem::create(o, &error);
    ASSERT_TRUE(r) << "headless GL context: " << error;
    rs = static_cast<yw::RenderSystem*>(engine.addSubsystem(std::move(r)));
  }

  // A camera at `pos` looking along +z, clearing to `bg`.
  yw::Camera* camera(yw::Vec3 pos = {0, 0, 0}, yw::Color bg = yw::Color::black(), float depth = 0) {
    auto* o = yw::GameObject::create("Camera");
    o->transform().setPosition(pos);
    auto* c = o->addComponent<yw::Camera>();
    c->clearFlags = yw::CameraClear::SolidColor;
    c->backgroundColor = bg;
    c->depth = depth;
    return c;
  }

  yw::GameObject* primitive(std::shared_ptr<const yw::Mesh> mesh, yw::Vec3 pos, std::shared_ptr<yw::Material> mat) {
    auto* o = yw::GameObject::create(mesh->name);
    o->transform().setPosition(pos);
    o->addComponent<yw::MeshFilter>()->mesh = std::move(mesh);
    o->addComponent<yw::MeshRenderer>()->material = std::move(mat);
    return o;
  }

  static std::shared_ptr<yw::Material> unlit(yw::Color c) {
    auto m = std::make_shared<yw::Material>(c);
    m->unlit = true;
    return m;
  }

  // Draws one frame and keeps it for pixel().
  void draw() {
    rs->requestCapture();
    engine.frame(1.0f / 60);
    ASSERT_TRUE(rs->hasCapture());
  }
  // x from the left, y from the top.
  yw::Color pixel(int x, int y) const { return rs->capturedPixel(x, y); }

  yw::Engine engine;
  yw::RenderSystem* rs = nullptr;
};

inline bool near(const yw::Color& a, const yw::Color& b, float eps = 2.5f / 255) {
  return std::abs(a.r - b.r) <= eps && std::abs(a.g - b.g) <= eps && std::abs(a.b - b.b) <= eps;
}
inline std::string str(const yw::Color& c) {
  return "(" + std::to_string(int(c.r * 255)) + "," + std::to_string(int(c.g * 255)) + "," +
         std::to_string(int(c.b * 255)) + ")";
}
