#include "engine/sprite.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <typeinfo>

TSprite::TSprite(TSpriteEngine* AParent) : Engine(AParent) {
  // Joining either completes or leaves no trace; from here on a throwing
  // constructor of the derived class is undone by the destructor below.
  serial_ = Engine->Join(this);
}

TSprite::~TSprite() {
  if (in_engine_) Engine->Abandon(this);
}

void TSprite::Contact(TSprite*) {}

void TSprite::Draw(TSurface&) {}

void TSprite::Act(std::int32_t) {}

TRect TSprite::BoundsRect() const {
  // static_cast truncates toward zero: X = -0.9 gives 0, not -1.
  const int left = static_cast<int>(X), top = static_cast<int>(Y);
  return {left, top, left + Width, top + Height};
}

bool TSprite::TestPixels(const TSprite&) const { return false; }

void TSprite::SaveState(TSpriteRecord& record) const {
  record.Class = &typeid(*this);
  record.Serial = serial_;
  record.X = X;
  record.Y = Y;
  record.Width = Width;
  record.Height = Height;
  record.Z = z_;
  record.Image = -1;
  record.PixelExact = PixelExact;
  record.Killed = killed_;
  // A record reused from another sprite keeps none of that one's values: two saves of one
  // state are equal, and hash alike, whatever the records held before.
  record.Own = {};
}

void TSprite::LoadState(const TSpriteRecord& record, const TPictureCollection&) {
  // The engine puts the sprite back in its lists; only the fields are set here.
  serial_ = record.Serial;
  X = record.X;
  Y = record.Y;
  Width = record.Width;
  Height = record.Height;
  z_ = record.Z;
  PixelExact = record.PixelExact;
  killed_ = record.Killed;
}

bool TSprite::Touches(const TSprite& other, const TRect& bounds) const {
  if (!Overlap(bounds, other.BoundsRect())) return false;
  // The pixel test answers the same whichever sprite asks, so one run is enough.
  if (PixelExact || other.PixelExact) return TestPixels(other);
  return true;
}

std::int32_t TSprite::CheckContacts() {
  if (killed_) return 0;
  std::int32_t count = 0;
  const TRect bounds = BoundsRect();
  // Contact handlers never create or free sprites, so the list holds still during the walk.
  for (std::size_t i = 0; i < Engine->Count(); ++i) {
    TSprite* other = (*Engine)[i];
    if (other == this || !Touches(*other, bounds)) continue;
    ++count;
    Contact(other);
  }
  return count;
}

void TSprite::Kill() {
  if (killed_) return;
  killed_ = true;
  Engine->kill_list_.push_back(this);
}

void TSprite::SetZ(std::int32_t value) {
  if (value == z_) return;
  z_ = value;
  Engine->RemoveFromDrawList(this);
  Engine->InsertByZ(this);
}

void TImageSprite::Draw(TSurface& surface) {
  if (Image) Image->Draw(surface, static_cast<int>(X), static_cast<int>(Y));
}

bool TImageSprite::TestPixels(const TSprite& other) const {
  const auto* image_sprite = dynamic_cast<const TImageSprite*>(&other);
  if (!Image || !image_sprite || !image_sprite->Image) return false;
  const TRect a = BoundsRect(), b = other.BoundsRect();
  return TOpaqueMask::Touch(Image->Mask(), a.Left, a.Top, image_sprite->Image->Mask(), b.Left,
                            b.Top);
}

void TImageSprite::SaveState(TSpriteRecord& record) const {
  TSprite::SaveState(record);
  record.Image = Image ? Image->Index() : -1;
}

void TImageSprite::LoadState(const TSpriteRecord& record, const TPictureCollection& pictures) {
  TSprite::LoadState(record, pictures);
  Image = record.Image >= 0 ? pictures.ImageAt(record.Image) : nullptr;
}

TSpriteEngine::~TSpriteEngine() {
  for (auto& sprite : sprites_) sprite->in_engine_ = false;
}

std::uint64_t TSpriteEngine::Join(TSprite* sprite) {
  sprites_.emplace_back(sprite);
  try {
    InsertByZ(sprite);
  } catch (...) {
    // The sprite's constructor fails with this, and its new-expression frees it: let go.
    static_cast<void>(sprites_.back().release());
    sprites_.pop_back();
    throw;
  }
  return next_serial_++;
}

void TSpriteEngine::InsertByZ(TSprite* sprite) {
  // Bisection that lands before the first member whose Z is >= the new one's,
  // so among equal Z the newest stands first.
  int lo = 0, hi = static_cast<int>(draw_list_.size()) - 1;
  while (hi >= lo) {
    const int mid = (lo + hi) / 2;
    if (draw_list_[mid]->Z() < sprite->Z())
      lo = mid + 1;
    else
      hi = mid - 1;
  }
  draw_list_.insert(draw_list_.begin() + lo, sprite);
}

void TSpriteEngine::RemoveFromDrawList(TSprite* sprite) {
  draw_list_.erase(std::find(draw_list_.begin(), draw_list_.end(), sprite));
}

void TSpriteEngine::Abandon(TSprite* sprite) {
  // The sprite is being destroyed by the failing constructor itself: let go without freeing.
  const auto owned = std::find_if(sprites_.begin(), sprites_.end(),
                                  [sprite](const auto& p) { return p.get() == sprite; });
  static_cast<void>(owned->release());
  sprites_.erase(owned);
  RemoveFromDrawList(sprite);
  std::erase(kill_list_, sprite);
}

void TSpriteEngine::MoveAll(std::int32_t step) {
  const std::size_t n = sprites_.size();
  for (std::size_t i = 0; i < n; ++i) sprites_[i]->Act(step);
}

void TSpriteEngine::Sweep() {
  if (kill_list_.empty()) return;
  // One pass over each list instead of one search per sprite.
  std::erase_if(draw_list_, [](const TSprite* s) { return s->killed_; });
  std::size_t kept = 0;
  for (std::size_t i = 0; i < sprites_.size(); ++i) {
    if (sprites_[i]->killed_)
      sprites_[i].release()->in_engine_ = false;  // freed below, in kill-list order
    else if (kept++ != i)
      sprites_[kept - 1] = std::move(sprites_[i]);
  }
  sprites_.resize(kept);
  while (!kill_list_.empty()) {
    delete kill_list_.back();
    kill_list_.pop_back();
  }
}

void TSpriteEngine::DrawAll() {
  if (!surface_) return;
  const std::size_t n = draw_list_.size();
  for (std::size_t i = 0; i < n; ++i) {
    TSprite* sprite = draw_list_[i];
    if (!Overlap(sprite->BoundsRect(), surface_rect_)) continue;
    sprite->Draw(*surface_);
    if (OnDraw) OnDraw(*sprite);
  }
}

void TSpriteEngine::SetSurface(TSurface* surface) {
  surface_ = surface;
  surface_rect_ = surface ? surface->ClientRect() : TRect{};
}

void TSpriteEngine::Save(TSpriteEngineState& state) const {
  // Sized once and then reused: saving every frame allocates nothing.
  state.Sprites.resize(sprites_.size());
  for (std::size_t i = 0; i < sprites_.size(); ++i) sprites_[i]->SaveState(state.Sprites[i]);
  state.DrawOrder.resize(draw_list_.size());
  for (std::size_t i = 0; i < draw_list_.size(); ++i) {
    // The list is in serial order, so a sprite's place is found by bisection.
    const auto at = std::lower_bound(sprites_.begin(), sprites_.end(), draw_list_[i]->serial_,
                                     [](const std::unique_ptr<TSprite>& sprite,
                                        std::uint64_t serial) { return sprite->serial_ < serial; });
    state.DrawOrder[i] = static_cast<std::uint32_t>(at - sprites_.begin());
  }
  state.NextSerial = next_serial_;
}

void TSpriteEngine::Restore(const TSpriteEngineState& state, const TPictureCollection& pictures,
                            const TRemake& remake) {
  std::vector<std::unique_ptr<TSprite>> present = std::move(sprites_);
  sprites_.clear();
  sprites_.reserve(state.Sprites.size());
  draw_list_.clear();
  kill_list_.clear();
  // Both lists are in serial order: one walk pairs the sprites still here with their records.
  std::size_t next = 0;
  for (const TSpriteRecord& record : state.Sprites) {
    while (next < present.size() && present[next]->serial_ < record.Serial)
      Free(std::move(present[next++]));
    const TSprite* here = next < present.size() ? present[next].get() : nullptr;
    const bool kept = here && here->serial_ == record.Serial && typeid(*here) == *record.Class;
    if (kept) {
      sprites_.push_back(std::move(present[next++]));
    } else {
      // A new sprite joins at the end of the list, which is where this one belongs.
      const std::size_t count = sprites_.size();
      remake(*record.Class);
      if (sprites_.size() != count + 1)
        throw std::logic_error("a sprite to restore was not made in its engine");
    }
    sprites_.back()->LoadState(record, pictures);
  }
  while (next < present.size()) Free(std::move(present[next++]));
  draw_list_.resize(state.DrawOrder.size());
  for (std::size_t i = 0; i < draw_list_.size(); ++i)
    draw_list_[i] = sprites_[state.DrawOrder[i]].get();
  for (const auto& sprite : sprites_)
    if (sprite->killed_) kill_list_.push_back(sprite.get());
  next_serial_ = state.NextSerial;
}

void TSpriteEngine::Free(std::unique_ptr<TSprite> sprite) {
  // Out of the lists already: its destructor must not look for itself there.
  sprite->in_engine_ = false;
}
