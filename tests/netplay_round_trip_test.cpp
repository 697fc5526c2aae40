// The round trip read from acknowledgements: the time from a frame's input going out
// first to the other side saying it has it, smoothed, and nothing from acknowledgements
// of nothing new.
#include <gtest/gtest.h>

#include "netplay/round_trip.h"

namespace {

TEST(RoundTrip, FromAFramesFirstSendingToItsAcknowledgementSmoothed) {
  TRoundTrip trip;
  EXPECT_FALSE(trip.Milliseconds());
  trip.Sent(1, 1000);
  trip.Sent(1, 1016);  // sent again: the first time counts
  trip.Sent(2, 1016);
  trip.Acknowledged(0, 1050);  // nothing of this side's yet
  EXPECT_FALSE(trip.Milliseconds());
  trip.Acknowledged(1, 1100);
  EXPECT_EQ(trip.Milliseconds(), 100);
  trip.Acknowledged(1, 1120);  // the same again: no new sample
  EXPECT_EQ(trip.Milliseconds(), 100);
  trip.Acknowledged(2, 1130);
  trip.Sent(2, 1140);  // all acknowledged, and nothing new to send: still not a first sending
  trip.Acknowledged(2, 1150);
  EXPECT_EQ(trip.Milliseconds(), 102) << "frame 1 sent at 1016, acknowledged at 1130; not 10 ms";
  trip.Sent(3, 1032);
  trip.Sent(4, 1048);
  trip.Acknowledged(4, 1228);  // frame 3's acknowledgement lost: frame 4's counts, 180 ms
  EXPECT_EQ(trip.Milliseconds(), 112) << "an eighth of the way from 102 to 180";
}

TEST(RoundTrip, ASilentSideIsRememberedBoundedly) {
  TRoundTrip trip;
  for (int frame = 1; frame <= 10000; ++frame) trip.Sent(frame, frame * 16);
  trip.Acknowledged(10000, 10000 * 16 + 40);
  EXPECT_EQ(trip.Milliseconds(), 40);
  trip.Acknowledged(5, 200000);  // long forgotten
  EXPECT_EQ(trip.Milliseconds(), 40);
}

}  // namespace
