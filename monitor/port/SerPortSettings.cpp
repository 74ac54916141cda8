// The port's part of the settings file.
#include "monitor/port/SerPort.h"

#include "monitor/settings/PortItems.h"
#include "monitor/settings/SettingsStream.h"

namespace baudrill {

// The items and what loading makes of them are PortItems'; a loaded rate also applies to an
// open device at once, while the flow-control flags wait for the next Open. When the device
// refuses the rate, the device keeps it for the next Open.
void SerPort::Serialize(SettingsStream& stream)
{
    int baud = device_.Settings().baud;
    bool rtsCts = device_.Settings().rtsCts;
    bool xonXoff = device_.Settings().xonXoff;
    // Taken out and put back, stored as loaded: the destructor's FlushLog still finds the rows.
    int mode = send_.Mode();
    int slot = send_.Slot();
    std::vector<SendSlot> asciiSlots = send_.Slots(ModeAscii);
    std::vector<SendSlot> hexSlots = send_.Slots(ModeHex);
    std::vector<SendSlot> protoSlots = send_.Slots(ModeProto);
    std::vector<LogLine> rows = traffic_.TakeRows();
    PortItems{baud, rtsCts, xonXoff, mode, slot, asciiSlots, hexSlots, protoSlots, rows}.Serialize(stream);
    send_.Load(mode, slot, std::move(asciiSlots), std::move(hexSlots), std::move(protoSlots));
    traffic_.Load(std::move(rows));
    if (stream.IsLoading() && device_.LoadSettings(baud, rtsCts, xonXoff) && Shown())
        ShowSettings();
}

}  // namespace baudrill
