// Device URIs of the queue: what cups-install writes, the backend reads.
#include "cups/cups_uri.h"

#include <gtest/gtest.h>

namespace {

TEST(CupsUriTest, WrittenUrisReadBack)
{
    TCupsDeviceUri real;
    real.Address = QStringLiteral("C0:FF:EE:00:00:10");
    // A space, an umlaut and an ampersand in Name must survive the round trip, so the written URI
    // has to escape them.
    real.Name = QStringLiteral("MXW01 Küche&Co");
    real.Protocol = TPrintProtocol::V5X;
    real.PacketSize = 100;
    const QString text = CupsUriText(real);
    // The address's colons become hyphens in the written URI, and the protocol is written in lower
    // case.
    EXPECT_TRUE(text.startsWith(QStringLiteral("pellwerk://C0-FF-EE-00-00-10?protocol=v5x"))) << text.toStdString();
    const TCupsDeviceUri back = ParseCupsUri(text);
    EXPECT_FALSE(back.Virtual);
    EXPECT_EQ(back.Address, real.Address);
    EXPECT_EQ(back.Name, real.Name);
    EXPECT_EQ(back.Protocol, TPrintProtocol::V5X);
    EXPECT_EQ(back.PacketSize, 100);
    EXPECT_FALSE(back.PauseMs.has_value());

    TCupsDeviceUri virt;
    virt.Virtual = true;
    virt.Name = QStringLiteral("MXW01");
    // A folder path with a space, & and ? must also survive as a query value.
    virt.Folder = QStringLiteral("/tmp/mit Leerzeichen/&?");
    const TCupsDeviceUri v = ParseCupsUri(CupsUriText(virt));
    EXPECT_TRUE(v.Virtual);
    EXPECT_EQ(v.Folder, virt.Folder);
    EXPECT_EQ(v.Protocol, TPrintProtocol::V5X);
}

TEST(CupsUriTest, ReadsWhatPeopleType)
{
    // The lower-case colon form is accepted and stored in upper case; with no protocol given, the
    // address is read as V5G.
    const TCupsDeviceUri colons = ParseCupsUri(QStringLiteral("pellwerk://c0:ff:ee:00:00:10"));
    EXPECT_EQ(colons.Address, QStringLiteral("C0:FF:EE:00:00:10"));
    EXPECT_EQ(colons.Protocol, TPrintProtocol::V5G);
    const TCupsDeviceUri virt = ParseCupsUri(QStringLiteral("pellwerk://virtual"));
    EXPECT_EQ(virt.Name, QStringLiteral("MX10"));
    EXPECT_EQ(virt.Folder, CupsDefaultVirtualFolder());
}

TEST(CupsUriTest, RefusesWhatIsNoPrinter)
{
    // Refused: another scheme, no host, a five-part address, an unknown protocol, a packet size of
    // 5, a pause that isn't a number, and an unknown key.
    for (const char* bad : {"ipp://C0-FF-EE-00-00-10", "pellwerk://", "pellwerk://C0-FF-EE-00-00",
                            "pellwerk://C0-FF-EE-00-00-10?protocol=v6", "pellwerk://virtual?packet=5",
                            "pellwerk://virtual?pause=x", "pellwerk://virtual?farbe=rot"})
        EXPECT_THROW(ParseCupsUri(QString::fromLatin1(bad)), std::runtime_error) << bad;
}

} // namespace
