#pragma once
// Sprites and the engine that owns them: who acts, who is drawn, who touches whom.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/picture.h"
#include "engine/sprite_state.h"
#include "pixels/surface.h"

class TSpriteEngine;

class TSprite {
 public:
  // Joins the engine, which owns it from then on: the end of its sprite list,
  // and its draw list by Z.
  explicit TSprite(TSpriteEngine* AParent);
  // Only a sprite whose constructor failed after joining is still in the engine
  // here: it leaves it, and the failed new-expression frees it.
  virtual ~TSprite();
  TSprite(const TSprite&) = delete;
  TSprite& operator=(const TSprite&) = delete;

  // Called by CheckContacts for every sprite this one touches; does nothing here.
  virtual void Contact(TSprite* Other);
  // Draws the sprite on the engine's surface.
  virtual void Draw(TSurface& surface);
  // The per-frame hook, called by MoveAll.
  virtual void Act(std::int32_t step);
  // left = trunc(X), top = trunc(Y), right and bottom exclusive.
  virtual TRect BoundsRect() const;
  // Whether this sprite and `other`, whose rectangles overlap, touch pixel by pixel.
  virtual bool TestPixels(const TSprite& other) const;

  // The sprite's fields into `record`, and back. A derived class with values of its own
  // adds them to the record's Own after its base class's.
  virtual void SaveState(TSpriteRecord& record) const;
  virtual void LoadState(const TSpriteRecord& record, const TPictureCollection& pictures);

  // Calls Contact once for every sprite this one touches; returns the number of calls.
  std::int32_t CheckContacts();
  // Marks the sprite for the engine's next Sweep; a second call changes nothing.
  void Kill();

  bool Killed() const { return killed_; }
  std::int32_t Z() const { return z_; }
  void SetZ(std::int32_t value);
  // Creation serial number within the engine: 0 for the first sprite ever created.
  std::uint64_t Serial() const { return serial_; }

  TSpriteEngine* const Engine;
  double X = 0, Y = 0;
  std::int32_t Width = 0, Height = 0;
  bool PixelExact = false;

 private:
  bool Touches(const TSprite& other, const TRect& bounds) const;

  friend class TSpriteEngine;
  bool killed_ = false;
  bool in_engine_ = true;
  std::int32_t z_ = 0;
  std::uint64_t serial_ = 0;
};

// A sprite that shows one picture of the catalogue.
class TImageSprite : public TSprite {
 public:
  explicit TImageSprite(TSpriteEngine* AParent) : TSprite(AParent) {}

  void Draw(TSurface& surface) override;
  bool TestPixels(const TSprite& other) const override;
  void SaveState(TSpriteRecord& record) const override;
  void LoadState(const TSpriteRecord& record, const TPictureCollection& pictures) override;

  const TPictureCollectionItem* Image = nullptr;
};

class TSpriteEngine {
 public:
  TSpriteEngine() = default;
  // Frees every sprite still in the engine.
  ~TSpriteEngine();
  TSpriteEngine(const TSpriteEngine&) = delete;
  TSpriteEngine& operator=(const TSpriteEngine&) = delete;

  // Calls Act(step) on every member that was in the list when the call began.
  void MoveAll(std::int32_t step);
  // Frees every sprite killed since the last Sweep, the last-killed first.
  void Sweep();
  // Draws, in draw-list order, every member whose rectangle overlaps the surface rectangle.
  void DrawAll();

  // The surface to draw on and the culling rectangle, both taken when drawing starts.
  void SetSurface(TSurface* surface);
  TSurface* Surface() const { return surface_; }
  const TRect& SurfaceRect() const { return surface_rect_; }

  std::size_t Count() const { return sprites_.size(); }
  TSprite* operator[](std::size_t index) const { return sprites_[index].get(); }
  const std::vector<TSprite*>& DrawList() const { return draw_list_; }

  // The state of every sprite, the draw order and the serial counter.
  void Save(TSpriteEngineState& state) const;
  // Makes the engine what it was when `state` was saved, here or in another engine with
  // the same pictures. A sprite still here under the same serial and class keeps its
  // object; the others are freed, and `remake` makes one of the class a record names.
  using TRemake = std::function<void(const std::type_info& Class)>;
  void Restore(const TSpriteEngineState& state, const TPictureCollection& pictures,
               const TRemake& remake);

  // Told of every sprite DrawAll draws, in order (the runner's trace listens).
  std::function<void(const TSprite&)> OnDraw;

 private:
  friend class TSprite;
  std::uint64_t Join(TSprite* sprite);
  void InsertByZ(TSprite* sprite);
  void RemoveFromDrawList(TSprite* sprite);
  void Abandon(TSprite* sprite);
  static void Free(std::unique_ptr<TSprite> sprite);

  std::vector<std::unique_ptr<TSprite>> sprites_;
  std::vector<TSprite*> draw_list_;
  std::vector<TSprite*> kill_list_;
  TSurface* surface_ = nullptr;
  TRect surface_rect_;
  std::uint64_t next_serial_ = 0;
};
