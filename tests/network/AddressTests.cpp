/*
 * Checks the network address value: how a host text and port are resolved and stored, byte access
 * to the IPv4 address, equality on IP and port alone, the handling of unresolvable and null hosts,
 * and the 16-byte wire form and its round trip.
 */
#include "network/Network_Address.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(Address, DottedHostAndPort)
{
    const Network::Address address("192.168.1.20", 5000);
    EXPECT_EQ(address.ToString(), Core::String("192.168.1.20 : 5000"));
    EXPECT_EQ(address.GetPort(), 5000);
    // Bytes are numbered 1 to 4 from the leftmost dotted part. Indices 0 and 5 fall outside that
    // range and read 0.
    EXPECT_EQ(address.GetByte(1), 192);
    EXPECT_EQ(address.GetByte(2), 168);
    EXPECT_EQ(address.GetByte(4), 20);
    EXPECT_EQ(address.GetByte(0), 0);
    EXPECT_EQ(address.GetByte(5), 0);
    EXPECT_EQ(address.GetSocketAddress().sin_family, AF_INET);
}

// Ports are unsigned 16-bit: the ephemeral ports above 32767 are kept.
TEST(Address, EveryPortIsStoredAsGiven)
{
    // 32768, 40000 and 65535 would turn negative if the port passed through a signed 16-bit value.
    for (std::uint16_t port : {0, 1, 32767, 32768, 40000, 65535}) {
        EXPECT_EQ(Network::Address("192.168.1.20", port).GetPort(), port);
    }
}

TEST(Address, EqualityIgnoresTheHostText)
{
    Network::Address named("localhost", 80);
    Network::Address dotted("127.0.0.1", 80);
    EXPECT_EQ(named.GetIP(), dotted.GetIP());
    EXPECT_TRUE(named == dotted);
    EXPECT_FALSE(named != dotted);
    // The host names differ while == still holds, because only the IP and the port are compared.
    EXPECT_NE(named.GetHostName(), dotted.GetHostName());
    EXPECT_TRUE(dotted != Network::Address("127.0.0.1", 81));
    EXPECT_TRUE(dotted != Network::Address("127.0.0.2", 80));
}

TEST(Address, UnknownAndNullHosts)
{
    const Network::Address unknown("no-such-host.invalid", 7);
    EXPECT_EQ(unknown.GetIP(), 0u);
    EXPECT_EQ(unknown.GetHostName(), Core::String("no-such-host.invalid"));

    Network::Address kept("10.1.2.3", 1);
    // Set with a null host clears the IP and takes the new port. It keeps the old host name until
    // UpdateHostName rewrites the name from the IP.
    kept.Set(nullptr, 9);
    EXPECT_EQ(kept.GetIP(), 0u);
    EXPECT_EQ(kept.GetPort(), 9);
    EXPECT_EQ(kept.GetHostName(), Core::String("10.1.2.3"));
    kept.UpdateHostName();
    EXPECT_EQ(kept.GetHostName(), Core::String("0.0.0.0"));
}

TEST(Address, WireFormIsFamilyPortAddressAndZeros)
{
    const Network::Address address("192.168.1.20", 5000);
    std::uint8_t wire[Network::Address::kWireSize];
    address.WriteWire(wire);
    // The family 2 in two bytes, then the port 5000 as 0x13, 0x88 with the high byte first (0x1388
    // = 5000), then the address bytes in dotted order, then eight zeros.
    const std::uint8_t expected[] = {2, 0, 0x13, 0x88, 192, 168, 1, 20, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(wire, expected, sizeof(expected)), 0);
    Network::Address read;
    ASSERT_TRUE(read.ReadWire(wire));
    EXPECT_EQ(read, address);
    wire[0] = 10;
    // A first byte other than the family makes ReadWire fail, and the failed read leaves the
    // earlier address in place.
    EXPECT_FALSE(read.ReadWire(wire));
    EXPECT_EQ(read, address);
}
