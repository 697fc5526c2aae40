#pragma once
// Messages to bytes and back. Decoding takes anything a network may bring: every
// length is checked against what is left and against its bound, every enumeration
// and flag against its values, and nothing may follow the message.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "netplay/messages.h"

std::vector<std::uint8_t> EncodeMessage(const TMessage& message);
// None for bytes that are not exactly one well-formed message.
std::optional<TMessage> DecodeMessage(std::span<const std::uint8_t> bytes);

// Whether the kind of message travels sealed (the first byte is the kind).
bool IsSealed(EMessage kind);
