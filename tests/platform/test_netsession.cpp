// The network backends: the loopback double's promises, which the network
// tests lean on, and the ENet backend itself on 127.0.0.1.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/bytes.h"
#include "platform/netsession.h"

namespace {

using platform::NetBackend;
using platform::NetResult;

// The defaults stand for "nothing came", which is what waitFor returns when its time runs out.
struct Received {
    NetResult result = platform::NET_NO_MESSAGES;
    uint32_t from = 0;
    std::vector<uint8_t> bytes;
};

// Takes one message without waiting. The bytes are cut to the message's length on NET_OK and are
// empty for every other result, so a caller has to look at result first.
Received receiveOne(const NetBackend& b, size_t room = 4096) {
    Received r;
    r.bytes.resize(room);
    uint32_t to = 0;
    // Goes in as the room available and comes back as the size of the message, or as the size
    // needed when the room was too small.
    size_t size = room;
    r.result = b.receive(b.context, &r.from, &to, r.bytes.data(), &size);
    r.bytes.resize(r.result == platform::NET_OK ? size : 0);
    // With NET_TOO_SMALL the from field is reused for the size needed: a 300-byte message offered
    // 100 bytes of room gives from == 300.
    if (r.result == platform::NET_TOO_SMALL) r.bytes.resize(0), r.from = static_cast<uint32_t>(size);
    return r;
}

// Reads a little-endian word at a byte offset. The offset must not exceed the size, because the
// subtraction is unsigned and would wrap; fewer than four bytes left give 0.
uint32_t u32At(const std::vector<uint8_t>& b, size_t at) {
    platform::ByteReader r(b.data() + at, b.size() - at);
    return r.u32();
}

TEST(LoopbackNetwork, GuaranteedMessagesKeepTheirOrderAndUnguaranteedOnesMayBeDropped) {
    platform::LoopbackNetwork net;
    const NetBackend host = net.backend(0);
    const NetBackend client = net.backend(1);
    uint16_t port = 0;
    ASSERT_EQ(host.host(host.context, "", 0, 2, &port), platform::NET_OK);
    EXPECT_EQ(port, net.freePort) << "port 0 takes a free one";
    EXPECT_EQ(client.join(client.context, "h", port + 1, 100), platform::NET_TIMED_OUT) << "nobody on that port";
    ASSERT_EQ(client.join(client.context, "h", port, 100), platform::NET_OK);
    uint32_t hostId = 0;
    uint32_t clientId = 0;
    // The host creates its player first and gets the fixed host id; the client's id only has to
    // differ from it.
    ASSERT_EQ(host.createPlayer(host.context, &hostId), platform::NET_OK);
    ASSERT_EQ(client.createPlayer(client.context, &clientId), platform::NET_OK);
    EXPECT_EQ(hostId, platform::NET_HOST_PLAYER_ID);
    EXPECT_NE(clientId, hostId);
    EXPECT_EQ(client.hostId(client.context), hostId);

    for (uint8_t i = 1; i <= 3; ++i) {
        const uint8_t b[] = {i};
        client.send(client.context, clientId, platform::NET_ALL_PLAYERS, b, 1, true);
        // Set between the two sends, so it is on for the unguaranteed message of round 2 only. The
        // rounds deliver 1 1, then 2, then 3 3.
        net.dropUnguaranteed = i == 2;
        client.send(client.context, clientId, hostId, b, 1, false);
    }
    std::vector<uint8_t> order;
    // Drains the queue until a receive gives anything but NET_OK, so the order check also proves
    // that nothing extra came.
    for (Received r = receiveOne(host); r.result == platform::NET_OK; r = receiveOne(host)) {
        EXPECT_EQ(r.from, clientId);
        order.push_back(r.bytes[0]);
    }
    // Guaranteed 1, 2, 3 in order; the unguaranteed 2 was dropped.
    EXPECT_EQ(order, (std::vector<uint8_t>{1, 1, 2, 3, 3}));
    uint64_t sent = 0;
    uint64_t received = 0;
    host.traffic(host.context, &sent, &received);
    // Three rounds of two sends make 6; the host counts only the 5 that reached it.
    EXPECT_EQ(received, 5u);
    client.traffic(client.context, &sent, &received);
    EXPECT_EQ(sent, 6u) << "a dropped message was sent all the same";

    // A message larger than the buffer stays first with the size it needs.
    const std::vector<uint8_t> large(300, 7);
    client.send(client.context, clientId, hostId, large.data(), large.size(), true);
    const Received small = receiveOne(host, 100);
    EXPECT_EQ(small.result, platform::NET_TOO_SMALL);
    EXPECT_EQ(small.from, 300u);
    // Room equal to the size is enough, and the failed attempt before has not used the message up.
    EXPECT_EQ(receiveOne(host, 300).bytes, large);
}

TEST(LoopbackNetwork, AMachineThatGoesIsReportedAndTheHostsDepartureMakesTheClientTheHost) {
    {
        // This half has a network of its own in an inner scope, so the second half starts with no
        // machines or messages left over.
        platform::LoopbackNetwork net;
        const NetBackend host = net.backend(0);
        const NetBackend client = net.backend(1);
        uint16_t port = 0;
        host.host(host.context, "", 2300, 2, &port);
        client.join(client.context, "h", 2300, 0);
        uint32_t clientId = 0;
        client.createPlayer(client.context, &clientId);
        // Closes without destroying its player first; the host must be told of the player all the
        // same.
        client.close(client.context);
        const Received r = receiveOne(host);
        ASSERT_EQ(r.result, platform::NET_OK);
        EXPECT_EQ(r.from, platform::NET_SYSTEM_ID);
        ASSERT_EQ(r.bytes.size(), platform::NET_PLAYER_DESTROYED_BYTES);
        // In a system message the kind is the word at offset 0, and for a destroyed player the id
        // is the word at offset 8.
        EXPECT_EQ(u32At(r.bytes, 0), platform::NET_SYSTEM_PLAYER_DESTROYED);
        EXPECT_EQ(u32At(r.bytes, 8), clientId);
        EXPECT_EQ(receiveOne(host).result, platform::NET_NO_MESSAGES) << "the host stays the host";
    }
    platform::LoopbackNetwork net;
    const NetBackend host = net.backend(0);
    const NetBackend client = net.backend(1);
    uint16_t port = 0;
    host.host(host.context, "", 2300, 2, &port);
    client.join(client.context, "h", 2300, 0);
    uint32_t clientId = 0;
    client.createPlayer(client.context, &clientId);
    // Cuts machine 0, the host, off from the network's side, without a close call by the host
    // itself.
    net.disconnect(0);
    const Received gone = receiveOne(client);
    ASSERT_EQ(gone.result, platform::NET_OK);
    EXPECT_EQ(u32At(gone.bytes, 0), platform::NET_SYSTEM_PLAYER_DESTROYED);
    EXPECT_EQ(u32At(gone.bytes, 8), platform::NET_HOST_PLAYER_ID);
    // The order matters: the client first learns that the host's player is gone, then that it is
    // the host now.
    const Received hostNow = receiveOne(client);
    ASSERT_EQ(hostNow.result, platform::NET_OK);
    EXPECT_EQ(hostNow.from, platform::NET_SYSTEM_ID);
    EXPECT_EQ(u32At(hostNow.bytes, 0), platform::NET_SYSTEM_BECAME_HOST);
    EXPECT_EQ(client.hostId(client.context), clientId) << "it plays on alone, as the host";
}

TEST(NullNetBackend, OpensNothingAndNothingArrives) {
    const NetBackend b = platform::nullNetBackend();
    // Starts at 1 to show that a failed host call sets the port to 0.
    uint16_t port = 1;
    EXPECT_EQ(b.host(b.context, "127.0.0.1", 0, 2, &port), platform::NET_NOT_OPEN);
    EXPECT_EQ(port, 0);
    EXPECT_EQ(b.join(b.context, "127.0.0.1", 2300, 10), platform::NET_NOT_OPEN);
    EXPECT_EQ(receiveOne(b).result, platform::NET_NO_MESSAGES);
}

// The ENet backend on 127.0.0.1. A join waits for the host to let it in,
// so each joining machine runs on a thread of its own while the test
// services the host; every wait is bounded.
class EnetSession : public ::testing::Test {
protected:
    static constexpr uint32_t JOIN_MS = 3000;
    // 600 polls with 5 ms of sleep between them come to 3000 ms, as long as JOIN_MS, so the host
    // is served for the whole time a join may take.
    static constexpr int32_t MOST_POLLS = 600;

    platform::EnetEndpoint hostEnd;
    // Members are initialised in the order declared, so hostEnd has to stay above this line.
    NetBackend host = hostEnd.backend();
    uint16_t port = 0;

    // Joins on a second thread while this one keeps receiving on the host, which is what lets the
    // host answer. The port must already be set by a host call. The loop ends when the join
    // returns or the polls run out.
    NetResult joinWhileHostServes(const NetBackend& joiner) {
        // Atomic because both threads use it during the loop. The plain result is read only after
        // the thread has been joined, which makes the write to it visible.
        std::atomic<bool> done{false};
        NetResult result = platform::NET_FAILED;
        std::thread t([&] {
            result = joiner.join(joiner.context, "127.0.0.1", port, JOIN_MS);
            done = true;
        });
        for (int32_t i = 0; i < MOST_POLLS && !done; ++i) {
            // A message taken here goes into pending_, so a later waitFor on the host will not see
            // it.
            pending_.push_back(receiveOne(host));
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        t.join();
        return result;
    }

    // Polls until a message comes, at most MOST_POLLS times 5 ms.
    Received waitFor(const NetBackend& b) {
        for (int32_t i = 0; i < MOST_POLLS; ++i) {
            Received r = receiveOne(b);
            // Errors are returned at once as well; only an empty queue keeps the wait going.
            if (r.result != platform::NET_NO_MESSAGES) return r;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Carries NET_NO_MESSAGES, so a wait that ran out fails the caller's check for NET_OK.
        return {};
    }

    std::vector<Received> pending_;
};

TEST_F(EnetSession, HostJoinMessagesARefusedThirdMachineAndTheDepartures) {
    ASSERT_EQ(host.host(host.context, "127.0.0.1", 0, 2, &port), platform::NET_OK);
    ASSERT_NE(port, 0) << "port 0 binds a free one";
    uint32_t hostId = 0;
    ASSERT_EQ(host.createPlayer(host.context, &hostId), platform::NET_OK);

    platform::EnetEndpoint clientEnd;
    const NetBackend client = clientEnd.backend();
    ASSERT_EQ(joinWhileHostServes(client), platform::NET_OK);
    uint32_t clientId = 0;
    ASSERT_EQ(client.createPlayer(client.context, &clientId), platform::NET_OK);
    EXPECT_NE(clientId, hostId);
    EXPECT_EQ(client.hostId(client.context), hostId);

    const uint8_t sure[] = {2, 0, 0, 0};
    // Differs from the other payload in length and content, so the checks below can tell the two
    // messages apart.
    const uint8_t maybe[] = {0, 9, 0, 0, 0};
    ASSERT_EQ(client.send(client.context, clientId, platform::NET_ALL_PLAYERS, sure, sizeof sure, true),
              platform::NET_OK);
    ASSERT_EQ(client.send(client.context, clientId, hostId, maybe, sizeof maybe, false), platform::NET_OK);
    const Received first = waitFor(host);
    ASSERT_EQ(first.result, platform::NET_OK);
    EXPECT_EQ(first.from, clientId);
    EXPECT_EQ(first.bytes, std::vector<uint8_t>(sure, sure + sizeof sure));
    // On the loopback interface nothing is lost: the unguaranteed one comes too.
    const Received second = waitFor(host);
    ASSERT_EQ(second.result, platform::NET_OK);
    EXPECT_EQ(second.bytes, std::vector<uint8_t>(maybe, maybe + sizeof maybe));

    // A third machine is turned away, at once.
    platform::EnetEndpoint thirdEnd;
    // The session was opened for 2, and host and client fill it. NET_REFUSED instead of
    // NET_TIMED_OUT shows that the host answered.
    EXPECT_EQ(joinWhileHostServes(thirdEnd.backend()), platform::NET_REFUSED);

    // The client leaves: the host hears of it with the client's id.
    client.destroyPlayer(client.context, clientId);
    client.close(client.context);
    const Received left = waitFor(host);
    ASSERT_EQ(left.result, platform::NET_OK);
    EXPECT_EQ(left.from, platform::NET_SYSTEM_ID);
    // Checked before the reads below, since the id at offset 8 needs the full message.
    ASSERT_GE(left.bytes.size(), platform::NET_PLAYER_DESTROYED_BYTES);
    EXPECT_EQ(u32At(left.bytes, 0), platform::NET_SYSTEM_PLAYER_DESTROYED);
    EXPECT_EQ(u32At(left.bytes, 8), clientId);

    // Another client; this time the host goes, and the client becomes it.
    platform::EnetEndpoint againEnd;
    const NetBackend again = againEnd.backend();
    // The first client's departure has freed its place, so the same session on the same port takes
    // a new one.
    ASSERT_EQ(joinWhileHostServes(again), platform::NET_OK);
    uint32_t againId = 0;
    again.createPlayer(again.context, &againId);
    host.destroyPlayer(host.context, hostId);
    host.close(host.context);
    const Received hostGone = waitFor(again);
    ASSERT_EQ(hostGone.result, platform::NET_OK);
    EXPECT_EQ(u32At(hostGone.bytes, 0), platform::NET_SYSTEM_PLAYER_DESTROYED);
    EXPECT_EQ(u32At(hostGone.bytes, 8), hostId);
    // The same two messages in the same order as the loopback double gives, so tests built on the
    // double match this backend here.
    const Received becameHost = waitFor(again);
    ASSERT_EQ(becameHost.result, platform::NET_OK);
    EXPECT_EQ(u32At(becameHost.bytes, 0), platform::NET_SYSTEM_BECAME_HOST);
    EXPECT_EQ(again.hostId(again.context), againId);
}

TEST_F(EnetSession, AMachineWithoutTheGamesWordOrToAClosedSessionIsRefused) {
    ASSERT_EQ(host.host(host.context, "127.0.0.1", 0, 2, &port), platform::NET_OK);
    platform::EnetEndpoint strangerEnd;
    // Off by one from the word the host expects, with everything else as in a join that works.
    strangerEnd.presentWord(platform::NET_GAME_WORD + 1);
    EXPECT_EQ(joinWhileHostServes(strangerEnd.backend()), platform::NET_REFUSED);
    host.allowJoining(host.context, false);
    platform::EnetEndpoint clientEnd;
    EXPECT_EQ(joinWhileHostServes(clientEnd.backend()), platform::NET_REFUSED);
    host.allowJoining(host.context, true);
    // A new endpoint for each attempt. This join also shows that the refused machines did not keep
    // the one free place in a session of 2.
    platform::EnetEndpoint laterEnd;
    EXPECT_EQ(joinWhileHostServes(laterEnd.backend()), platform::NET_OK);
}

}  // namespace
