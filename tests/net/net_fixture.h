#pragma once
// The network tests' set-up: this process is one machine, on endpoint 0 of
// a loopback network; the test plays the other machine on endpoint 1, with
// packets written byte by byte, and reads what this machine sent it. Time
// is a fake clock the test moves.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/netsession.h"

namespace net_test {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t HOST_ID = platform::NET_HOST_PLAYER_ID;
constexpr uint32_t CLIENT_ID = platform::NET_HOST_PLAYER_ID + 1;
constexpr int32_t PEER = 1;
constexpr int32_t PLAYER_NAME_FIELD = 250;

// Little-endian pieces of a packet.
void putU16(Bytes& b, uint32_t v);
void putU32(Bytes& b, uint32_t v);
void putTick(Bytes& b, int32_t tick);
// A text field of `size` bytes: the text, then NULs.
void putText(Bytes& b, const std::string& text, size_t size);

// A chore packet: the type, the due tick's low 24 bits, the parameters.
Bytes chorePacket(int32_t type, int32_t dueTick, const Bytes& parameters);
// The chore of the type with every field as the table packs it from words
// (and byte fields from `bytes`), as the peer would send it.
Bytes choreOf(int32_t type, int32_t dueTick, const std::vector<uint32_t>& words, const Bytes& bytes = {});
Bytes statusPacket(int32_t tick, int32_t lag);
Bytes pingPacket(uint8_t sequence);
Bytes pongPacket(uint8_t sequence);
// The two system messages as the backend gives them.
Bytes playerDestroyed(uint32_t id);

class NetTest : public ::testing::Test {
protected:
    platform::LoopbackNetwork net;
    platform::FakeClock clock;

    void SetUp() override;
    void TearDown() override;
    // A fresh process and network, for a table whose rows each start anew.
    void restart();

    // The text table with the default player name (section 74, string 48)
    // and the session's lines.
    static void loadTexts();

    // This machine hosts ("+host 2300") and the peer joins and is set up
    // as slot 2: its version and name ("Peer") are known.
    void hostWithPeer();
    // The peer hosts and this machine joins ("+connect h:2300") as slot 2,
    // the peer answering the handshake; the host's table, version and name
    // ("Host") are known.
    void joinPeer();
    // A game on both: state 14, running, at the tick.
    void inGame(int32_t tick);

    // A message from the peer, taken at once by this machine.
    void fromPeer(const Bytes& bytes, bool guaranteed = true);
    // Everything this machine has sent the peer since the last call.
    std::vector<platform::LoopbackNetwork::Message> sent();
    // The chore types among them, in order (status packets and pings left out).
    std::vector<int32_t> sentChoreTypes();

    // Set while the handshake of joinPeer is to be answered.
    bool answerJoin_ = false;
    static void answer(void* context, int32_t toIndex);
};

}  // namespace net_test
