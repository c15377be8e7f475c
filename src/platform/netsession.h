#pragma once
// The network library behind two-player games: one session of a host and
// its client, players named by 32-bit ids that the host hands out (itself
// first), guaranteed messages that arrive in order and unguaranteed ones
// that may not arrive at all, and system messages (sender id 0) for a
// player that went away and for this machine becoming the host.
//
// A backend is a table of functions like the audio device and the URL
// opener. The game installs the ENet one; tests and fuzz targets keep the
// null one, which opens nothing, or a LoopbackNetwork endpoint, so that no
// test opens a socket it did not ask for.
//
//   uint16_t port = 0;
//   backend.host(backend.context, "127.0.0.1", 0, 2, &port);
//   uint32_t me = 0;
//   backend.createPlayer(backend.context, &me);
//   backend.send(backend.context, me, NET_ALL_PLAYERS, bytes, size, true);
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace platform {

enum NetResult : int32_t {
    NET_OK = 0,
    // The message is on its way: a success.
    NET_PENDING = 1,
    // Nothing waits: the end of a receive loop, not a failure.
    NET_NO_MESSAGES = 2,
    // The message waiting is larger than the buffer: the size needed is in
    // the size word, and the message stays first in line.
    NET_TOO_SMALL = 3,
    NET_FAILED = -1,
    // No session: nothing was opened, or it has been closed.
    NET_NOT_OPEN = -2,
    // The host turned this machine away (another program, a full or a
    // closed session), or nobody answered in time.
    NET_REFUSED = -3,
    NET_TIMED_OUT = -4,
};
constexpr bool netSucceeded(NetResult r) { return r == NET_OK || r == NET_PENDING; }

// Sender id of system messages; recipient id of a message to every player.
constexpr uint32_t NET_SYSTEM_ID = 0;
constexpr uint32_t NET_ALL_PLAYERS = 0;
// System message types, the first u32 of a system message.
constexpr uint32_t NET_SYSTEM_PLAYER_DESTROYED = 5;  // the destroyed player's id at byte 8
constexpr uint32_t NET_SYSTEM_BECAME_HOST = 0x101;
constexpr size_t NET_PLAYER_DESTROYED_BYTES = 12;
constexpr size_t NET_BECAME_HOST_BYTES = 4;
// The word a joining machine presents: only a machine of this game that
// presents it is let in.
constexpr uint32_t NET_GAME_WORD = 0x4E4D4252u;
constexpr int32_t NET_MAX_PLAYERS = 2;
// The host's own player id; its clients take the ids after it.
constexpr uint32_t NET_HOST_PLAYER_ID = 0x1001;

struct NetBackend {
    void* context = nullptr;
    // Opens a session on the address ("" every address) and port (0 picks a
    // free one) for at most maxPlayers players with this one; the port bound.
    NetResult (*host)(void* context, const char* bindAddress, uint16_t port, int32_t maxPlayers,
                      uint16_t* boundPort) = nullptr;
    // Joins the session of the host at the port, waiting at most timeoutMs
    // for the host to let this machine in.
    NetResult (*join)(void* context, const char* hostName, uint16_t port, uint32_t timeoutMs) = nullptr;
    // This machine's player id in the open session.
    NetResult (*createPlayer)(void* context, uint32_t* id) = nullptr;
    // To one id, or NET_ALL_PLAYERS for every player but this one.
    NetResult (*send)(void* context, uint32_t from, uint32_t to, const uint8_t* data, size_t size,
                      bool guaranteed) = nullptr;
    // The next message into the buffer; *size holds the buffer's size and
    // gets the message's (or, with NET_TOO_SMALL, the size needed).
    NetResult (*receive)(void* context, uint32_t* from, uint32_t* to, uint8_t* buffer, size_t* size) = nullptr;
    // Another player is disconnected; this machine's own id leaves the session.
    NetResult (*destroyPlayer)(void* context, uint32_t id) = nullptr;
    // Drops what this machine has sent and the peer has not taken yet.
    void (*cancelSends)(void* context) = nullptr;
    // Whether new machines may join (a session resumed from a save says no).
    void (*allowJoining)(void* context, bool allow) = nullptr;
    void (*close)(void* context) = nullptr;
    // The id of the session's host, 0 without a session.
    uint32_t (*hostId)(void* context) = nullptr;
    // The message bytes sent and received since the backend was made.
    void (*traffic)(void* context, uint64_t* sent, uint64_t* received) = nullptr;
};

// ENet over UDP (enet_session.cpp): one machine's endpoint; the backend
// it gives lives as long as the endpoint.
class EnetEndpoint {
public:
    EnetEndpoint();
    ~EnetEndpoint();
    EnetEndpoint(const EnetEndpoint&) = delete;
    EnetEndpoint& operator=(const EnetEndpoint&) = delete;
    NetBackend backend();
    // The word this endpoint presents when it joins (tests try others).
    void presentWord(uint32_t word);

    struct State;

private:
    State* state_;
};
// The process's own ENet endpoint: the game's backend.
NetBackend enetNetBackend();
// Opens nothing: every open fails with NET_NOT_OPEN and nothing arrives.
NetBackend nullNetBackend();
void installNetBackend(const NetBackend& backend);
const NetBackend& installedNetBackend();

// The machine's IPv4 addresses (host byte order), the first two of the
// system's interface list that are not loopback ones; the count found.
int32_t localIpv4Addresses(uint32_t* out, int32_t most);

// Two machines in memory, for tests: endpoint 0 and endpoint 1 each give a
// backend. Guaranteed messages arrive in order; unguaranteed ones are
// dropped while dropUnguaranteed is set; a closed or disconnected endpoint
// is reported to the other as the player destroyed, and, when it was the
// host, the other becomes the host. Nothing is ever put on a socket.
class LoopbackNetwork {
public:
    struct Message {
        uint32_t from = 0;
        uint32_t to = 0;
        bool guaranteed = true;
        std::vector<uint8_t> bytes;
    };
    struct Endpoint {
        LoopbackNetwork* network = nullptr;
        int32_t index = 0;
        bool open = false;
        bool isHost = false;
        bool joiningAllowed = true;
        uint32_t id = 0;
        uint16_t port = 0;
        std::deque<Message> inbox;
        uint64_t sent = 0;
        uint64_t received = 0;
        int32_t cancels = 0;
    };

    bool dropUnguaranteed = false;
    // Called after a message is put in an endpoint's inbox, so that a test
    // can play the other machine (answer it while the game waits).
    void (*onDeliver)(void* context, int32_t toIndex) = nullptr;
    void* onDeliverContext = nullptr;
    // The port a host on port 0 is given.
    uint16_t freePort = 40123;
    Endpoint endpoints[2];

    LoopbackNetwork();
    LoopbackNetwork(const LoopbackNetwork&) = delete;
    LoopbackNetwork& operator=(const LoopbackNetwork&) = delete;

    NetBackend backend(int32_t index);
    // Both endpoints closed and emptied, their counts back to 0.
    void reset();
    // The machine of the endpoint goes away without a word.
    void disconnect(int32_t index);
    // Puts bytes in the other endpoint's inbox as if this one sent them.
    void inject(int32_t fromIndex, const std::vector<uint8_t>& bytes, bool guaranteed = true);
    // Takes the oldest message waiting for the endpoint; false when none.
    bool take(int32_t index, Message* out);
    // The messages waiting for the endpoint.
    size_t waiting(int32_t index) const { return endpoints[index].inbox.size(); }

    void deliver(int32_t toIndex, Message message);
    void systemMessage(int32_t toIndex, uint32_t type, uint32_t id);
    Endpoint& other(int32_t index) { return endpoints[1 - index]; }
};

}  // namespace platform
