#pragma once
// The image list as a component of a form: it follows the life of the drawing area
// it is bound to.
#include "engine/dx_draw.h"
#include "engine/picture.h"

class TDXImageList : public TDXDrawClient {
 public:
  explicit TDXImageList(TDXDraw& draw) { draw.Attach(this); }
  void DXDrawInitialized(TDXDraw&) override { Items.SetPrepared(true); }
  void DXDrawFinalized() override { Items.SetPrepared(false); }

  TPictureCollection Items;
};
