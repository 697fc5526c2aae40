// CheckContacts: who touches whom, in which order, and what a killed sprite still sees.
#include <gtest/gtest.h>

#include <vector>

#include "engine/sprite.h"
#include "sprites/catalogue.h"

namespace {

// A sprite with one of the game's pictures that notes every Contact it gets.
class TProbe : public TImageSprite {
 public:
  TProbe(TSpriteEngine* parent, const TPictureCollectionItem* image, double x, double y,
         bool pixel_exact)
      : TImageSprite(parent) {
    Image = image;
    Width = image->Width();
    Height = image->Height();
    X = x;
    Y = y;
    PixelExact = pixel_exact;
  }
  void Contact(TSprite* Other) override {
    contacts.push_back(Other);
    if (on_contact) on_contact();
  }
  std::vector<TSprite*> contacts;
  std::function<void()> on_contact;
};

class Contacts : public ::testing::Test {
 protected:
  Contacts() { LoadCatalogue(items); }
  TProbe* Probe(const char* image, double x, double y, bool pixel_exact = false) {
    return new TProbe(&engine, items.FindImage(image), x, y, pixel_exact);
  }
  TProbe* Player(double x, double y) { return new TProbe(&engine, items.ImageAt(0), x, y, true); }

  TPictureCollection items;
  TSpriteEngine engine;
};

TEST_F(Contacts, RectanglesThatShareOnlyAnEdgeDoNotTouch) {
  TProbe* bullet = Probe("konsu", 100, 200);
  TProbe* rocket = Probe("ohjusvihollinen", 104, 195);
  EXPECT_EQ(bullet->CheckContacts(), 0);
  rocket->X = 103;  // one shared column, transparent in both pictures
  EXPECT_EQ(bullet->CheckContacts(), 1);
  EXPECT_EQ(rocket->CheckContacts(), 1);
}

TEST_F(Contacts, APixelExactSpriteTouchesOnlyWhereBothPicturesAreOpaque) {
  TProbe* player = Player(100, 440);
  TProbe* energy = Probe("energia", 90, 425);  // overlaps only transparent plane pixels
  EXPECT_EQ(player->CheckContacts(), 0);
  EXPECT_EQ(energy->CheckContacts(), 0);
  energy->X = 100;  // now reaches the fuselage at columns 17-19
  EXPECT_EQ(player->CheckContacts(), 1);
  EXPECT_EQ(energy->CheckContacts(), 1);
}

TEST_F(Contacts, TransparentPixelsOfTheOtherSpriteCountAsTransparent) {
  TProbe* player = Player(100, 100);
  // The bullet's rectangle covers the plane's nose column, but its own opaque block does not.
  TProbe* bullet = Probe("konsu", 118 - 3, 95);
  EXPECT_EQ(player->CheckContacts(), 0);
  EXPECT_EQ(bullet->CheckContacts(), 0);
  bullet->X = 118 - 1;
  EXPECT_EQ(player->CheckContacts(), 1);
}

TEST_F(Contacts, EveryTouchedSpriteGetsItsCallInListOrder) {
  TProbe* first = Probe("energia", 10, 10);
  TProbe* scanner = Probe("energia", 15, 15);
  TProbe* last = Probe("energia", 20, 20);
  Probe("energia", 100, 100);  // far away
  EXPECT_EQ(scanner->CheckContacts(), 2);
  EXPECT_EQ(scanner->contacts, (std::vector<TSprite*>{first, last}));
}

TEST_F(Contacts, AScannerKilledDuringItsWalkGoesOnButOneKilledBeforeGetsNothing) {
  TProbe* scanner = Probe("energia", 15, 15);
  TProbe* first = Probe("energia", 10, 10);
  TProbe* second = Probe("energia", 20, 20);
  first->Kill();  // killed sprites are still found
  scanner->on_contact = [scanner] { scanner->Kill(); };
  EXPECT_EQ(scanner->CheckContacts(), 2);
  EXPECT_EQ(scanner->contacts, (std::vector<TSprite*>{first, second}));
  scanner->contacts.clear();
  EXPECT_EQ(scanner->CheckContacts(), 0);
  EXPECT_TRUE(scanner->contacts.empty());
}

TEST_F(Contacts, ASpriteWithoutAPictureNeverTouchesAPixelExactOne) {
  TProbe* player = Player(100, 100);
  auto* blank = new TSprite(&engine);
  blank->X = 100;
  blank->Y = 100;
  blank->Width = 40;
  blank->Height = 40;
  EXPECT_EQ(player->CheckContacts(), 0);
}

}  // namespace
