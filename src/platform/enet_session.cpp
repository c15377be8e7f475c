// The network backend over ENet: the session is an ENet host and its
// client. The host hands out the player ids, itself first, and tells a
// client its id (and the host's) on a control channel of its own before
// anything else; the game's guaranteed messages go on the reliable channel,
// the unguaranteed ones on the unreliable channel.
#include <enet/enet.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <vector>

#include "platform/bytes.h"
#include "platform/netsession.h"

namespace platform {

namespace {

// ENet keeps order within a channel but not between channels, so an unguaranteed message can
// overtake a guaranteed one.
constexpr enet_uint8 RELIABLE_CHANNEL = 0;
constexpr enet_uint8 UNRELIABLE_CHANNEL = 1;
constexpr enet_uint8 CONTROL_CHANNEL = 2;
// Must stay one above the highest channel number; both sides create their hosts with it and the
// joiner connects with it.
constexpr size_t CHANNELS = 3;
// Control messages: u32 kind, then its words.
constexpr uint32_t CONTROL_WELCOME = 1;  // the host's id, then the joiner's
constexpr size_t WELCOME_BYTES = 12;
// The disconnect data of a machine turned away.
constexpr enet_uint32 REFUSED = 0x52454655u;
// The game's own watch notices a silent player after 10 s and drops it after
// 60 s: ENet gives up on a peer only after that.
constexpr enet_uint32 PEER_TIMEOUT_MINIMUM_MS = 65000;
constexpr enet_uint32 PEER_TIMEOUT_MAXIMUM_MS = 90000;
// Room for machines that are refused, so that they hear so at once
// instead of waiting out their join.
constexpr size_t EXTRA_PEERS = 2;
// Longest single wait inside the join and leave loops, so that their deadlines are checked again
// at least about this often.
constexpr uint32_t JOIN_SLICE_MS = 10;
// A leaving machine waits this long for its goodbyes to be taken.
constexpr uint32_t LEAVE_WAIT_MS = 200;

// A message waiting for enetReceive. A from of 0 marks one made by this machine itself in
// systemMessage.
struct Message {
    uint32_t from = 0;
    uint32_t to = 0;
    std::vector<uint8_t> bytes;
};

// Ties an ENet connection to a player id. The peer belongs to the ENet host and is not freed
// through this struct.
struct Player {
    ENetPeer* peer = nullptr;
    uint32_t id = 0;
};

// Uses the steady clock, so that a change of the system time cannot stretch or cut short a wait.
uint32_t elapsedSince(std::chrono::steady_clock::time_point start) {
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
}

bool startEnet() {
    // The static runs the start-up once per process and keeps its outcome, so a failed start is
    // not tried again. The shutdown is registered only after a success.
    static const bool started = [] {
        if (enet_initialize() != 0) return false;
        std::atexit(enet_deinitialize);
        return true;
    }();
    return started;
}

}  // namespace

// Everything one endpoint knows about its session, passed to the backend functions as their
// context. A null host means that no session is open, and an ownId of 0 that this machine has no
// player yet.
struct EnetEndpoint::State {
    ENetHost* host = nullptr;
    bool isHost = false;
    bool joiningAllowed = true;
    size_t maxClients = 0;
    uint32_t ownId = 0;
    uint32_t hostPlayerId = 0;
    // Counts up for the whole session and does not go back when a player leaves, so an id is not
    // handed to a second player.
    uint32_t nextId = NET_HOST_PLAYER_ID + 1;
    // Sent by enetJoin as the connect data. The host compares what arrives with NET_GAME_WORD, so
    // an endpoint given another word is refused.
    uint32_t word = NET_GAME_WORD;
    // The players this machine talks to: a host's welcomed clients, a
    // client's host.
    std::vector<Player> players;
    std::deque<Message> inbox;
    uint64_t sent = 0;
    uint64_t received = 0;

    // The result points into players and is valid only until that vector changes. Null means a
    // peer that was not welcomed or has already been removed.
    Player* playerOf(ENetPeer* peer) {
        for (Player& p : players)
            if (p.peer == peer) return &p;
        return nullptr;
    }

    // Queues a notice in the same inbox as network messages, so the game reads it in order with
    // them. A destroyed player takes three words (type, 1, id); other types consist of the type
    // alone.
    void systemMessage(uint32_t type, uint32_t id) {
        Message m;
        m.to = ownId;
        ByteWriter w;
        w.u32(type);
        if (type == NET_SYSTEM_PLAYER_DESTROYED) {
            w.u32(1);  // a player, not a group
            w.u32(id);
        }
        m.bytes = w.buffer();
        inbox.push_back(std::move(m));
    }

    // Gives the joiner the next id and lists it as a player before telling it, so its messages are
    // accepted from then on. The flush sends the welcome now instead of at the next service call,
    // as the joiner is waiting against a deadline.
    void welcome(ENetPeer* peer) {
        const uint32_t id = nextId++;
        players.push_back({peer, id});
        uint8_t bytes[WELCOME_BYTES];
        SpanWriter w(bytes, sizeof bytes);
        w.u32(CONTROL_WELCOME);
        w.u32(ownId);
        w.u32(id);
        enet_peer_send(peer, CONTROL_CHANNEL, enet_packet_create(bytes, sizeof bytes, ENET_PACKET_FLAG_RELIABLE));
        enet_host_flush(host);
    }

    void onConnect(ENetPeer* peer, enet_uint32 data) {
        // Set on both sides, before a possible refusal. The 0 leaves ENet's own retry limit in
        // place; the two times replace its shorter defaults.
        enet_peer_timeout(peer, 0, PEER_TIMEOUT_MINIMUM_MS, PEER_TIMEOUT_MAXIMUM_MS);
        if (!isHost) return;  // the client's own connection: its welcome follows
        // Turns away a wrong word, a closed session or a full one: with maxClients 3, a fourth
        // client still gets a connection from the spare peers and is told REFUSED over it. The
        // immediate disconnect raises no event here, and none is needed, since the peer was not
        // listed.
        if (data != NET_GAME_WORD || !joiningAllowed || players.size() >= maxClients) {
            enet_peer_disconnect_now(peer, REFUSED);
            return;
        }
        welcome(peer);
    }

    void onReceive(ENetPeer* peer, enet_uint8 channel, const ENetPacket* packet) {
        if (channel == CONTROL_CHANNEL) {
            ByteReader r(packet->data, packet->dataLength);
            const uint32_t kind = r.u32();
            const uint32_t hostId = r.u32();
            const uint32_t yourId = r.u32();
            // Only a client still without an id takes a welcome, so a repeated one cannot change
            // its identity. The ids must differ and be nonzero, because 0 stands for no player.
            // Other control messages are dropped without reaching the game.
            if (!isHost && ownId == 0 && r.ok() && kind == CONTROL_WELCOME && hostId != 0 && yourId != 0 &&
                hostId != yourId) {
                ownId = yourId;
                hostPlayerId = hostId;
                players.push_back({peer, hostId});
            }
            return;
        }
        const Player* p = playerOf(peer);
        if (p == nullptr) return;  // not let in (yet)
        Message m;
        // The sender is taken from the connection the packet came in on, not from anything in its
        // contents.
        m.from = p->id;
        m.to = ownId;
        // The bytes are copied because the caller destroys the packet right after this returns.
        m.bytes.assign(packet->data, packet->data + packet->dataLength);
        received += packet->dataLength;
        inbox.push_back(std::move(m));
    }

    void onDisconnect(ENetPeer* peer) {
        for (size_t i = 0; i < players.size(); ++i) {
            if (players[i].peer != peer) continue;
            // The id is copied out before the erase, which invalidates the entry. A peer that was
            // not listed, such as a refused one, falls through the loop without a notice.
            const uint32_t id = players[i].id;
            players.erase(players.begin() + static_cast<std::ptrdiff_t>(i));
            systemMessage(NET_SYSTEM_PLAYER_DESTROYED, id);
            if (!isHost && id == hostPlayerId) {
                // The host's machine has gone: this one plays on as the host.
                isHost = true;
                hostPlayerId = ownId;
                joiningAllowed = false;
                systemMessage(NET_SYSTEM_BECAME_HOST, 0);
            }
            return;
        }
    }

    // Takes every event ENet has, without waiting (or up to waitMs for the first).
    void pump(uint32_t waitMs = 0) {
        if (host == nullptr) return;
        ENetEvent event;
        while (enet_host_service(host, &event, waitMs) > 0) {
            // Only the first event may be waited for; the ones after it are taken if they are
            // already there. A result of 0 or an error ends the loop.
            waitMs = 0;
            switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT:
                onConnect(event.peer, event.data);
                break;
            case ENET_EVENT_TYPE_RECEIVE:
                onReceive(event.peer, event.channelID, event.packet);
                enet_packet_destroy(event.packet);
                break;
            case ENET_EVENT_TYPE_DISCONNECT:
                onDisconnect(event.peer);
                break;
            case ENET_EVENT_TYPE_NONE:
                break;
            }
            if (host == nullptr) return;
        }
    }

    void leaveEveryone() {
        if (host == nullptr) return;
        // The delayed disconnect lets packets already queued go out first. The loop below then
        // services the host until each peer has confirmed or LEAVE_WAIT_MS has passed, dropping
        // what still arrives.
        for (Player& p : players) enet_peer_disconnect_later(p.peer, 0);
        enet_host_flush(host);
        const auto start = std::chrono::steady_clock::now();
        ENetEvent event;
        while (!players.empty() && elapsedSince(start) < LEAVE_WAIT_MS &&
               enet_host_service(host, &event, JOIN_SLICE_MS) >= 0) {
            if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
                if (Player* p = playerOf(event.peer)) p->peer = nullptr;
                // Setting the peer to null marks the entry, and the erase removes it, so players
                // shrinks to those that have not confirmed and the loop can end early.
                std::erase_if(players, [](const Player& p) { return p.peer == nullptr; });
            } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                enet_packet_destroy(event.packet);
            }
        }
        // Those that did not confirm in time are told once more without waiting. The ENet host
        // itself stays open until close.
        for (Player& p : players) enet_peer_disconnect_now(p.peer, 0);
        players.clear();
    }

    // Returns the state to that of an unopened endpoint and may be called when nothing is open.
    // Unread messages are lost, while word and the traffic counters carry over to the next
    // session.
    void close() {
        if (host != nullptr) {
            for (Player& p : players) enet_peer_disconnect_now(p.peer, 0);
            enet_host_destroy(host);
        }
        host = nullptr;
        isHost = false;
        joiningAllowed = true;
        maxClients = 0;
        ownId = 0;
        hostPlayerId = 0;
        nextId = NET_HOST_PLAYER_ID + 1;
        players.clear();
        inbox.clear();
    }
};

namespace {

using State = EnetEndpoint::State;

// The state is filled in only after the socket is known to work, so a failure leaves the endpoint
// closed and free for another attempt. A null or empty bindAddress listens on every interface.
NetResult enetHost(void* context, const char* bindAddress, uint16_t port, int32_t maxPlayers, uint16_t* boundPort) {
    auto& s = *static_cast<State*>(context);
    if (s.host != nullptr || maxPlayers < 1 || !startEnet()) return NET_FAILED;
    ENetAddress address;
    address.host = ENET_HOST_ANY;
    address.port = port;
    if (bindAddress != nullptr && bindAddress[0] != '\0' && enet_address_set_host_ip(&address, bindAddress) != 0)
        return NET_FAILED;
    // maxPlayers includes the host: 4 players mean 3 clients and, with the spares, 5 ENet peers.
    const size_t clients = static_cast<size_t>(maxPlayers - 1);
    s.host = enet_host_create(&address, clients + EXTRA_PEERS, CHANNELS, 0, 0);
    if (s.host == nullptr) return NET_FAILED;
    ENetAddress bound;
    // The socket is asked for its port, because with port 0 the system picks one.
    if (enet_socket_get_address(s.host->socket, &bound) != 0) {
        s.close();
        return NET_FAILED;
    }
    if (boundPort != nullptr) *boundPort = bound.port;
    s.isHost = true;
    s.joiningAllowed = true;
    s.maxClients = clients;
    s.ownId = NET_HOST_PLAYER_ID;
    s.hostPlayerId = NET_HOST_PLAYER_ID;
    return NET_OK;
}

// Blocks until the welcome arrives, the host disconnects or timeoutMs runs out. Being connected is
// not enough: success means that onReceive has set ownId. Other outcomes close the endpoint again.
NetResult enetJoin(void* context, const char* hostName, uint16_t port, uint32_t timeoutMs) {
    auto& s = *static_cast<State*>(context);
    if (s.host != nullptr || hostName == nullptr || !startEnet()) return NET_FAILED;
    ENetAddress address;
    if (enet_address_set_host(&address, hostName) != 0) return NET_FAILED;
    address.port = port;
    s.host = enet_host_create(nullptr, 1, CHANNELS, 0, 0);
    if (s.host == nullptr) return NET_FAILED;
    ENetPeer* peer = enet_host_connect(s.host, &address, CHANNELS, s.word);
    if (peer == nullptr) {
        s.close();
        return NET_FAILED;
    }
    const auto start = std::chrono::steady_clock::now();
    bool refused = false;
    // Events are handled here and not through pump, because a disconnect before the welcome means
    // a refusal, and onDisconnect would find no player to report.
    while (s.ownId == 0 && !refused) {
        const uint32_t spent = elapsedSince(start);
        if (spent >= timeoutMs) break;
        ENetEvent event;
        // The last slice is cut to the time left: with a timeout of 25 ms and 20 spent, it waits
        // 5.
        const uint32_t slice = timeoutMs - spent < JOIN_SLICE_MS ? timeoutMs - spent : JOIN_SLICE_MS;
        if (enet_host_service(s.host, &event, slice) <= 0) continue;
        if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
            refused = true;
        } else if (event.type == ENET_EVENT_TYPE_CONNECT) {
            s.onConnect(event.peer, event.data);
        } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
            s.onReceive(event.peer, event.channelID, event.packet);
            enet_packet_destroy(event.packet);
        }
    }
    if (s.ownId != 0) return NET_OK;
    s.close();
    return refused ? NET_REFUSED : NET_TIMED_OUT;
}

NetResult enetCreatePlayer(void* context, uint32_t* id) {
    auto& s = *static_cast<State*>(context);
    // Creates nothing: the id was fixed when hosting began or the welcome came, and this hands it
    // out.
    if (s.host == nullptr || s.ownId == 0) return NET_NOT_OPEN;
    *id = s.ownId;
    return NET_OK;
}

// Sends to one listed player or to all of them. A client lists just the host, so its messages
// reach no other client directly, and this machine's own id is not found.
NetResult enetSend(void* context, uint32_t, uint32_t to, const uint8_t* data, size_t size, bool guaranteed) {
    auto& s = *static_cast<State*>(context);
    if (s.host == nullptr) return NET_NOT_OPEN;
    ENetPacket* packet = enet_packet_create(data, size, guaranteed ? ENET_PACKET_FLAG_RELIABLE : 0);
    if (packet == nullptr) return NET_FAILED;
    // A message to everyone succeeds even when nobody else is there.
    bool found = to == NET_ALL_PLAYERS;
    for (Player& p : s.players) {
        if (to != NET_ALL_PLAYERS && p.id != to) continue;
        found = true;
        // One packet is shared by its recipients, with ENet counting the references. The counter
        // grows per recipient: 100 bytes to 3 players add 300.
        if (enet_peer_send(p.peer, guaranteed ? RELIABLE_CHANNEL : UNRELIABLE_CHANNEL, packet) == 0) s.sent += size;
    }
    // If no peer took the packet, it still belongs to this function; otherwise ENet frees it after
    // the last use.
    if (packet->referenceCount == 0) enet_packet_destroy(packet);
    enet_host_flush(s.host);
    return found ? NET_OK : NET_FAILED;
}

NetResult enetReceive(void* context, uint32_t* from, uint32_t* to, uint8_t* buffer, size_t* size) {
    auto& s = *static_cast<State*>(context);
    // Apart from joining and leaving, this is where the connection is serviced, so it must be
    // called regularly even when no message is expected: joins, departures and acknowledgements
    // are handled here.
    s.pump();
    if (s.inbox.empty()) return NET_NO_MESSAGES;
    const Message& m = s.inbox.front();
    // The message stays at the front and size tells the room it needs, so the caller can repeat
    // the call with a larger buffer.
    if (*size < m.bytes.size()) {
        *size = m.bytes.size();
        return NET_TOO_SMALL;
    }
    if (!m.bytes.empty()) std::memcpy(buffer, m.bytes.data(), m.bytes.size());
    *size = m.bytes.size();
    *from = m.from;
    *to = m.to;
    s.inbox.pop_front();
    return NET_OK;
}

NetResult enetDestroyPlayer(void* context, uint32_t id) {
    auto& s = *static_cast<State*>(context);
    if (s.host == nullptr) return NET_NOT_OPEN;
    // Removing the own player means leaving the session; the endpoint stays open until enetClose.
    if (id == s.ownId) {
        s.leaveEveryone();
        return NET_OK;
    }
    for (size_t i = 0; i < s.players.size(); ++i) {
        if (s.players[i].id != id) continue;
        // This disconnect raises no local event, so the entry is erased here and no
        // player-destroyed notice is queued for the caller.
        enet_peer_disconnect_now(s.players[i].peer, 0);
        s.players.erase(s.players.begin() + static_cast<std::ptrdiff_t>(i));
        return NET_OK;
    }
    return NET_FAILED;
}

// Every send is handed to the socket at once: nothing waits here to be taken back.
void enetCancel(void*) {}

void enetAllowJoining(void* context, bool allow) { static_cast<State*>(context)->joiningAllowed = allow; }

void enetClose(void* context) { static_cast<State*>(context)->close(); }

uint32_t enetHostId(void* context) {
    const auto& s = *static_cast<State*>(context);
    return s.host != nullptr ? s.hostPlayerId : 0;
}

void enetTraffic(void* context, uint64_t* sent, uint64_t* received) {
    const auto& s = *static_cast<State*>(context);
    if (sent != nullptr) *sent = s.sent;
    if (received != nullptr) *received = s.received;
}

}  // namespace

EnetEndpoint::EnetEndpoint() : state_(new State) {}

EnetEndpoint::~EnetEndpoint() {
    state_->close();
    delete state_;
}

// Read when a join starts, so it must be set before that.
void EnetEndpoint::presentWord(uint32_t word) { state_->word = word; }

NetBackend EnetEndpoint::backend() {
    NetBackend b;
    // The table points at this endpoint's state, so the endpoint must outlive the table and its
    // copies.
    b.context = state_;
    b.host = enetHost;
    b.join = enetJoin;
    b.createPlayer = enetCreatePlayer;
    b.send = enetSend;
    b.receive = enetReceive;
    b.destroyPlayer = enetDestroyPlayer;
    b.cancelSends = enetCancel;
    b.allowJoining = enetAllowJoining;
    b.close = enetClose;
    b.hostId = enetHostId;
    b.traffic = enetTraffic;
    return b;
}

NetBackend enetNetBackend() {
    // One endpoint serves every caller, so the returned tables share a single session.
    static EnetEndpoint endpoint;
    return endpoint.backend();
}

}  // namespace platform
