// Sending as bluetoothd really takes it: packets no longer than the MTU
// allows, and write commands answered when queued rather than sent, with the
// printer's pause still taking effect within a bounded number of packets.

#include "ble/sim/sim_mx_printer.h"
#include "ble/sim/sim_mxw_printer.h"
#include "ble/sim/testing/sim_faults.h"
#include "bluez_link_fixture.h"
#include "protocol/nimbo_protocol.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <iostream>
#include <thread>

namespace {

class BluezThroughput : public TBluezLinkFixture {
protected:
    // 20-byte packets over a radio far slower than the sender's D-Bus calls:
    // without a bound the sender would queue the whole job long before the
    // printer pauses.
    void SlowRadio()
    {
        TFakeBehaviour b;
        b.Mtu = 23;
        b.RadioIntervalMs = 2;
        Fake->SetBehaviour(b);
    }

    // The printer pauses once High bytes are buffered and stays paused until told.
    template <class TPrinter>
    static void PausesForGood(TPrinter& Printer, int64_t High)
    {
        Printer.SetBuffer(High, 0, 0);
        TSimFaults faults;
        faults.NeverResume = true;
        SetFaults(Printer, faults);
    }

    // Waits until Count stops growing: nothing queued is still on its way.
    void WaitUntilQuiet(const std::function<int64_t()>& Count)
    {
        int64_t last = -1;
        while (Count() != last) {
            last = Count();
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            Events.RunPending();
        }
    }

    // Lets the printer print faster than it receives, so it never pauses
    // again, and checks that the whole job arrives.
    template <class TPrinter>
    void ResumeAndCheck(TPrinter& Printer, const TNbMonoImage& Mono)
    {
        Printer.SetBuffer(1 << 30, 0, 1 << 20);
        Printer.Resume();
        const auto done = WaitDone();
        ASSERT_TRUE(done.first) << done.second;
        ASSERT_TRUE(Eventually([&] { return !Printer.Prints().empty(); }));
        EXPECT_TRUE(Printer.Prints().front().Raster.Dots == Mono.Dots);
    }
};

TEST_F(BluezThroughput, AtMtu23AThousandMillimetreLabelPrintsExactlyIn20BytePackets)
{
    TFakeBehaviour b;
    b.Mtu = 23;
    Fake->SetBehaviour(b);
    auto printer = std::make_shared<TSimMxPrinter>("MX10", "C0:FF:EE:00:00:10");
    ASSERT_TRUE(ConnectLink(Fake->AddPrinter(printer)));
    EXPECT_EQ(Link->Mtu(), 23);
    EXPECT_EQ(Link->PacketLimit(), 20);

    // 1000 mm at 8 dots per millimetre.
    const TNbMonoImage mono = Stripes(8000);
    const std::optional<TSimV5GPrint> received = PrintV5GAndReceive(*printer, mono);
    ASSERT_TRUE(received);
    const TSimV5GPrint& print = *received;
    EXPECT_EQ(print.Raster.Height, 8000);
    EXPECT_TRUE(print.Raster.Dots == mono.Dots);
    EXPECT_EQ(printer->FrameErrors(), 0);
    const std::vector<size_t> sizes = printer->PacketSizes(kSimUuidAe01);
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(*std::max_element(sizes.begin(), sizes.end()), 20u);
    EXPECT_EQ(LogCount("Paketgröße auf 20 Byte begrenzt (MTU 23)"), 1);
}

TEST_F(BluezThroughput, APauseStopsTheSenderWithinEightPacketsThoughBlueZQueuesWrites)
{
    SlowRadio();
    auto printer = std::make_shared<TSimMxPrinter>("MX10", "C0:FF:EE:00:00:10");
    PausesForGood(*printer, 4010);  // with the 201st packet
    ASSERT_TRUE(ConnectLink(Fake->AddPrinter(printer)));
    Link->SetPacketSize(20);

    const TNbMonoImage mono = Stripes(240);
    Link->PrintV5G(mono, TNbV5GParams::MX10());
    ASSERT_TRUE(RunUntil([&] { return printer->Paused(); }, 30000));
    WaitUntilQuiet([&] { return printer->PacketsWritten(); });
    const int overrun = printer->PacketsWhilePaused();
    RecordProperty("PacketsAfterPause", overrun);
    std::cout << "Pakete nach der Pause: " << overrun << "\n";
    // Whether any queued packet lands after the pause depends on where in its
    // group of eight the sender was when the pause came (0 is seen on an idle
    // machine); the promise is the upper bound.
    EXPECT_LE(overrun, 8);
    EXPECT_LT(printer->PacketsWritten(), 200 + 9);
    ResumeAndCheck(*printer, mono);
}

TEST_F(BluezThroughput, APauseStopsAV5XImageWithinEightPacketsThoughItsCharacteristicTakesOnlyCommands)
{
    SlowRadio();
    // The image characteristic AE03 takes write commands only.
    auto printer = std::make_shared<TSimMxwPrinter>("MXW01", "C0:FF:EE:00:00:01", true);
    PausesForGood(*printer, 4000);  // with the 200th packet
    ASSERT_TRUE(ConnectLink(Fake->AddPrinter(printer)));
    Link->SetPacketSize(20);

    const TNbMonoImage mono = Stripes(240);
    Link->PrintV5X(NbV5XBuildJob(mono, 93, 0));
    ASSERT_TRUE(RunUntil([&] { return printer->Paused(); }, 30000));
    WaitUntilQuiet([&] { return printer->BytesWritten(kSimUuidAe03); });
    const int overrun = printer->PacketsWhilePaused();
    RecordProperty("V5XPacketsAfterPause", overrun);
    std::cout << "V5X-Pakete nach der Pause: " << overrun << "\n";
    EXPECT_LE(overrun, 8);
    // Every eighth image packet is followed by a read that waits for the
    // printer's answer; the packets stay commands.
    const QStringList ae03 = Fake->WriteTypes().filter(QString(kSimUuidAe03));
    ASSERT_GE(ae03.size(), 18);
    for (qsizetype i = 0; i < 18; ++i)
        EXPECT_TRUE(ae03[i].endsWith((i + 1) % 9 == 0 ? " read" : " command")) << i << ": " << ae03[i].toStdString();
    ResumeAndCheck(*printer, mono);
}

} // namespace
