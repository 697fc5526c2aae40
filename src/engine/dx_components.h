#pragma once
// The image list and the sprite engine as components of a form: both follow
// the life of the drawing area they are bound to. The sprite engine itself is the
// form's, of whatever kind its sprites need.
#include "engine/dx_draw.h"
#include "engine/picture.h"
#include "engine/sprite.h"

class TDXImageList : public TDXDrawClient {
 public:
  explicit TDXImageList(TDXDraw& draw) { draw.Attach(this); }
  void DXDrawInitialized(TDXDraw&) override { Items.SetPrepared(true); }
  void DXDrawFinalized() override { Items.SetPrepared(false); }

  TPictureCollection Items;
};

class TDXSpriteEngine : public TDXDrawClient {
 public:
  TDXSpriteEngine(TDXDraw& draw, TSpriteEngine& engine) : Engine(engine) { draw.Attach(this); }
  void DXDrawInitialized(TDXDraw& draw) override { Engine.SetSurface(draw.Surface()); }
  void DXDrawFinalized() override { Engine.SetSurface(nullptr); }

  TSpriteEngine& Engine;
};
