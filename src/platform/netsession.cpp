/*
 * Keeps the process's network backend, a table of functions that starts as one opening nothing,
 * and lists the machine's IPv4 addresses. The null functions clear the results they are given and
 * report that no session is open, so callers can go through the table before a real backend is
 * installed.
 */
#include "platform/netsession.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace platform {

namespace {

NetResult nullHost(void*, const char*, uint16_t, int32_t, uint16_t* boundPort) {
    if (boundPort != nullptr) *boundPort = 0;
    return NET_NOT_OPEN;
}
NetResult nullJoin(void*, const char*, uint16_t, uint32_t) { return NET_NOT_OPEN; }
NetResult nullCreatePlayer(void*, uint32_t* id) {
    if (id != nullptr) *id = 0;
    return NET_NOT_OPEN;
}
NetResult nullSend(void*, uint32_t, uint32_t, const uint8_t*, size_t, bool) { return NET_NOT_OPEN; }
// An empty queue rather than NET_NOT_OPEN, so a receive loop ends here in the normal way.
NetResult nullReceive(void*, uint32_t*, uint32_t*, uint8_t*, size_t*) { return NET_NO_MESSAGES; }
NetResult nullDestroyPlayer(void*, uint32_t) { return NET_NOT_OPEN; }
void nullCancel(void*) {}
void nullAllowJoining(void*, bool) {}
void nullClose(void*) {}
uint32_t nullHostId(void*) { return 0; }
void nullTraffic(void*, uint64_t* sent, uint64_t* received) {
    if (sent != nullptr) *sent = 0;
    if (received != nullptr) *received = 0;
}

NetBackend gNetBackend = nullNetBackend();

}  // namespace

NetBackend nullNetBackend() {
    NetBackend b;
    b.host = nullHost;
    b.join = nullJoin;
    b.createPlayer = nullCreatePlayer;
    b.send = nullSend;
    b.receive = nullReceive;
    b.destroyPlayer = nullDestroyPlayer;
    b.cancelSends = nullCancel;
    b.allowJoining = nullAllowJoining;
    b.close = nullClose;
    b.hostId = nullHostId;
    b.traffic = nullTraffic;
    return b;
}

// The table is copied, but its context is still the caller's and must live as long as it is
// installed.
void installNetBackend(const NetBackend& backend) { gNetBackend = backend; }
const NetBackend& installedNetBackend() { return gNetBackend; }

int32_t localIpv4Addresses(uint32_t* out, int32_t most) {
    if (out == nullptr || most <= 0) return 0;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return 0;
    int32_t found = 0;
    for (const ifaddrs* a = list; a != nullptr && found < most; a = a->ifa_next) {
        // An interface without an address has a null ifa_addr, so that is tested before the
        // family.
        if (a->ifa_addr == nullptr || a->ifa_addr->sa_family != AF_INET) continue;
        const auto* in = reinterpret_cast<const sockaddr_in*>(a->ifa_addr);
        const uint32_t address = ntohl(in->sin_addr.s_addr);
        if ((address >> 24) == 127) continue;
        out[found++] = address;
    }
    freeifaddrs(list);
    return found;
}

}  // namespace platform
