/*
 * Makes a simulated printer misbehave on demand: SetFaults copies the switches into a new
 * immutable conduct and hands it to the model's SetConduct, and each override answers from that
 * copy. Changing a TSimFaults value afterwards affects nothing already set; only another SetFaults
 * call does.
 */
#include "ble/sim/testing/sim_faults.h"

#include <memory>

namespace {
constexpr size_t kOversized = 600;

class TFaultyConduct final : public TSimConduct {
public:
    explicit TFaultyConduct(const TSimFaults& faults) : FFaults(faults) {}
    bool RefusesDiscovery() const override { return FFaults.RefuseDiscovery; }
    bool IgnoresDiscovery() const override { return FFaults.IgnoreDiscovery; }
    bool RefusesWrites() const override { return FFaults.RefuseWrites; }
    bool RefusesNotify() const override { return FFaults.RefuseNotify; }
    bool NeverResumes() const override { return FFaults.NeverResume; }
    bool DropsAfter(int64_t bytesWritten) const override
    {
        // A limit of 0 drops at once, 100 drops once 100 or more bytes were written in all, and
        // any negative limit never drops.
        return FFaults.DropAfterBytes >= 0 && bytesWritten >= FFaults.DropAfterBytes;
    }
    std::vector<std::vector<uint8_t>> AfterStateReport() const override
    {
        if (!FFaults.MalformedNotifications)
            return {};
        // A frame cut short, and one far longer than any real notification.
        std::vector<uint8_t> big(kOversized, 0xAA);
        big[0] = 0x51;
        big[1] = 0x78;
        big[2] = 0xA3;
        return {{0x51, 0x78, 0xD3, 0x00}, big};
    }

private:
    const TSimFaults FFaults;
};
} // namespace

void SetFaults(TSimPrinterModel& printer, const TSimFaults& faults)
{
    printer.SetConduct(std::make_shared<TFaultyConduct>(faults));
}
