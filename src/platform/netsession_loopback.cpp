// Two machines in memory: the network backend's test double.
#include <cstring>

#include "platform/bytes.h"
#include "platform/netsession.h"

namespace platform {

namespace {

using Endpoint = LoopbackNetwork::Endpoint;

// Both ends must be open, exactly one must be host, and the client must have its id. The answer is
// the same from either end.
bool linked(const Endpoint& e) {
    const Endpoint& o = e.network->other(e.index);
    return e.open && o.open && e.isHost != o.isHost && (e.isHost ? o.id != 0 : e.id != 0);
}

// The other machine hears that this one is gone, and takes the session
// over when this was the host.
void tellOtherGone(Endpoint& e) {
    Endpoint& o = e.network->other(e.index);
    if (!linked(e)) return;
    // Sent while the link and the id still stand, since the message names the id that is going
    // away.
    e.network->systemMessage(o.index, NET_SYSTEM_PLAYER_DESTROYED, e.id);
    if (e.isHost) {
        // Set before the second message, so an onDeliver callback already sees the new host. With
        // two hosts the ends no longer count as linked.
        o.isHost = true;
        e.network->systemMessage(o.index, NET_SYSTEM_BECAME_HOST, 0);
    }
}

// The other end must be told first, because clearing open or id breaks the link that tellOtherGone
// tests. On an endpoint already closed no message goes out.
void leave(Endpoint& e) {
    tellOtherGone(e);
    e.open = false;
    e.isHost = false;
    e.id = 0;
    e.inbox.clear();
}

NetResult loopHost(void* context, const char*, uint16_t port, int32_t maxPlayers, uint16_t* boundPort) {
    auto& e = *static_cast<Endpoint*>(context);
    if (e.open || maxPlayers < 1) return NET_FAILED;
    e.open = true;
    e.isHost = true;
    // A session for one player opens but turns joiners away.
    e.joiningAllowed = maxPlayers > 1;
    e.id = NET_HOST_PLAYER_ID;
    e.port = port != 0 ? port : e.network->freePort;
    if (boundPort != nullptr) *boundPort = e.port;
    return NET_OK;
}

NetResult loopJoin(void* context, const char*, uint16_t port, uint32_t) {
    auto& e = *static_cast<Endpoint*>(context);
    Endpoint& o = e.network->other(e.index);
    if (e.open) return NET_FAILED;
    // Nothing waits here: a missing host or a wrong port gives the timeout result at once.
    // NET_REFUSED needs a host that is there but closed to joiners.
    if (!o.open || !o.isHost || o.port != port) return NET_TIMED_OUT;
    if (!o.joiningAllowed) return NET_REFUSED;
    e.open = true;
    e.isHost = false;
    e.id = NET_HOST_PLAYER_ID + 1;
    e.port = port;
    return NET_OK;
}

NetResult loopCreatePlayer(void* context, uint32_t* id) {
    auto& e = *static_cast<Endpoint*>(context);
    // The id was given out by loopHost or loopJoin, so repeated calls return the same one.
    if (!e.open) return NET_NOT_OPEN;
    *id = e.id;
    return NET_OK;
}

NetResult loopSend(void* context, uint32_t, uint32_t to, const uint8_t* data, size_t size, bool guaranteed) {
    auto& e = *static_cast<Endpoint*>(context);
    if (!e.open) return NET_NOT_OPEN;
    // With nobody linked, a message to all players succeeds with no recipients, while one to a
    // named player fails. Neither is counted as sent.
    if (!linked(e)) return to == NET_ALL_PLAYERS ? NET_OK : NET_FAILED;
    Endpoint& o = e.network->other(e.index);
    if (to != NET_ALL_PLAYERS && to != o.id) return NET_FAILED;
    // Counted before the drop below, so a dropped message shows in the sender's total but not in
    // the receiver's.
    e.sent += size;
    if (!guaranteed && e.network->dropUnguaranteed) return NET_OK;
    LoopbackNetwork::Message m;
    m.from = e.id;
    m.to = to;
    m.guaranteed = guaranteed;
    m.bytes.assign(data, data + size);
    e.network->deliver(o.index, std::move(m));
    return NET_OK;
}

NetResult loopReceive(void* context, uint32_t* from, uint32_t* to, uint8_t* buffer, size_t* size) {
    auto& e = *static_cast<Endpoint*>(context);
    if (e.inbox.empty()) return NET_NO_MESSAGES;
    const LoopbackNetwork::Message& m = e.inbox.front();
    // A 12-byte message and a 4-byte buffer give size 12 and leave the message queued, so the
    // caller can retry with more room.
    if (*size < m.bytes.size()) {
        *size = m.bytes.size();
        return NET_TOO_SMALL;
    }
    if (!m.bytes.empty()) std::memcpy(buffer, m.bytes.data(), m.bytes.size());
    *size = m.bytes.size();
    *from = m.from;
    *to = m.to;
    // System messages stay out of the traffic count. m refers into the inbox, so it must be read
    // before the pop.
    if (m.from != NET_SYSTEM_ID) e.received += m.bytes.size();
    e.inbox.pop_front();
    return NET_OK;
}

NetResult loopDestroyPlayer(void* context, uint32_t id) {
    auto& e = *static_cast<Endpoint*>(context);
    if (!e.open) return NET_NOT_OPEN;
    if (id == e.id) {
        leave(e);
        return NET_OK;
    }
    Endpoint& o = e.network->other(e.index);
    if (!linked(e) || id != o.id) return NET_FAILED;
    // The other machine is put out of the session: to it, this one is gone;
    // a client that puts its host out plays on alone.
    tellOtherGone(e);
    // Whichever end was host, both are now, and that breaks the link. Both stay open and keep
    // their ids.
    e.isHost = true;
    return NET_OK;
}

void loopCancel(void* context) {
    auto& e = *static_cast<Endpoint*>(context);
    ++e.cancels;
    std::deque<LoopbackNetwork::Message>& theirs = e.network->other(e.index).inbox;
    for (auto it = theirs.begin(); it != theirs.end();) {
        // The id test spares system messages: their sender is 0, which is also the id of a closed
        // endpoint. The sent total is not lowered.
        if (it->from == e.id && e.id != 0) it = theirs.erase(it);
        else ++it;
    }
}

void loopAllowJoining(void* context, bool allow) { static_cast<Endpoint*>(context)->joiningAllowed = allow; }

void loopClose(void* context) { leave(*static_cast<Endpoint*>(context)); }

uint32_t loopHostId(void* context) {
    auto& e = *static_cast<Endpoint*>(context);
    if (!e.open) return 0;
    if (e.isHost) return e.id;
    // A client whose host has left was made host itself and has returned its own id above.
    return linked(e) ? e.network->other(e.index).id : 0;
}

void loopTraffic(void* context, uint64_t* sent, uint64_t* received) {
    auto& e = *static_cast<Endpoint*>(context);
    if (sent != nullptr) *sent = e.sent;
    if (received != nullptr) *received = e.received;
}

}  // namespace

LoopbackNetwork::LoopbackNetwork() {
    for (int32_t i = 0; i < 2; ++i) {
        // The endpoints point back to this object, so it must stay where it was built.
        endpoints[i].network = this;
        endpoints[i].index = i;
    }
}

// The index must be 0 or 1. The table points into this object and stays usable after reset, which
// refills the endpoints in place.
NetBackend LoopbackNetwork::backend(int32_t index) {
    NetBackend b;
    b.context = &endpoints[index];
    b.host = loopHost;
    b.join = loopJoin;
    b.createPlayer = loopCreatePlayer;
    b.send = loopSend;
    b.receive = loopReceive;
    b.destroyPlayer = loopDestroyPlayer;
    b.cancelSends = loopCancel;
    b.allowJoining = loopAllowJoining;
    b.close = loopClose;
    b.hostId = loopHostId;
    b.traffic = loopTraffic;
    return b;
}

void LoopbackNetwork::reset() {
    dropUnguaranteed = false;
    for (int32_t i = 0; i < 2; ++i) {
        Endpoint& e = endpoints[i];
        // This wipes the back pointer and index too, so they are set again. Unlike disconnect, no
        // system message is sent; onDeliver and freePort are kept.
        e = Endpoint{};
        e.network = this;
        e.index = i;
    }
}

void LoopbackNetwork::disconnect(int32_t index) { leave(endpoints[index]); }

// Goes straight to deliver, past the link test, dropUnguaranteed and the sent count. The sender
// must be open for the message to carry a player's id, as a closed endpoint has id 0.
void LoopbackNetwork::inject(int32_t fromIndex, const std::vector<uint8_t>& bytes, bool guaranteed) {
    Message m;
    m.from = endpoints[fromIndex].id;
    m.to = other(fromIndex).id;
    m.guaranteed = guaranteed;
    m.bytes = bytes;
    deliver(1 - fromIndex, std::move(m));
}

// Unlike loopReceive, this leaves the received count alone.
bool LoopbackNetwork::take(int32_t index, Message* out) {
    std::deque<Message>& inbox = endpoints[index].inbox;
    if (inbox.empty()) return false;
    *out = std::move(inbox.front());
    inbox.pop_front();
    return true;
}

void LoopbackNetwork::deliver(int32_t toIndex, Message message) {
    endpoints[toIndex].inbox.push_back(std::move(message));
    // Called last, with the message already queued, so the callback can take it or send an answer,
    // which comes back through deliver.
    if (onDeliver != nullptr) onDeliver(onDeliverContext, toIndex);
}

void LoopbackNetwork::systemMessage(int32_t toIndex, uint32_t type, uint32_t id) {
    Message m;
    m.from = NET_SYSTEM_ID;
    m.to = endpoints[toIndex].id;
    ByteWriter w;
    w.u32(type);
    // A destroyed player's message is three words: type at byte 0, 1 at byte 4, id at byte 8. The
    // host message is the type alone.
    if (type == NET_SYSTEM_PLAYER_DESTROYED) {
        w.u32(1);  // a player, not a group
        w.u32(id);
    }
    m.bytes = w.buffer();
    deliver(toIndex, std::move(m));
}

}  // namespace platform
