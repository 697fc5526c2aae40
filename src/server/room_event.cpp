#include "server/room_event.h"

namespace {
constexpr std::size_t kRoomHexBytes = 4;
}

std::string EventLine(const TRoomEvent& event) {
  return "room " + RoomHex(event.Room, kRoomHexBytes) + ": " + event.What +
         (event.Why.empty() ? "" : ", " + event.Why);
}

// Every string here is the server's own (a time, hexadecimal, fixed words): none needs
// escaping.
std::string EventJson(const TRoomEvent& event, std::string_view time) {
  std::string json = "{\"time\":\"" + std::string(time) + "\",\"room\":\"" +
                     RoomHex(event.Room, kRoomHexBytes) + "\",\"event\":\"" + event.What + "\"";
  if (!event.Why.empty()) json += ",\"why\":\"" + event.Why + "\"";
  return json + "}";
}
