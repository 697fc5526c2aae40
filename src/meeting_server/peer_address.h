#pragma once
// What the server needs of a client's TCP socket: its address's prefix (the group its
// limits count by), and the socket options that keep one client from holding much of
// the kernel's memory.
#include <sys/socket.h>

#include <string>

// The prefix of a peer's address (server/address_prefix.h): of `peer` as accept gave it,
// or of the socket's own peer.
std::string PeerPrefix(const sockaddr_storage& peer, int ipv4_bits);
std::string PeerPrefix(int socket, int ipv4_bits);

// Caps what the kernel keeps for the socket's sending: a game sends little, and a
// client that does not read would otherwise let the kernel grow it to megabytes.
void CapSendBuffer(int socket);
// Makes closing the socket drop what the kernel still holds for it, with a reset,
// instead of keeping it for a client that does not read.
void DiscardOnClose(int socket);
