#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "monitor/send/SendSlot.h"
#include "monitor/settings/PortItems.h"
#include "monitor/settings/SettingsStream.h"
#include "monitor/settings/WindowItems.h"
#include "monitor/text/ProgramTexts.h"
#include "monitor/traffic/LogLine.h"

namespace baudrill::test {

// The fields of a port that the settings file holds, with the values of a port tab just made.
struct RecordedPort {
    int baud = 9600;
    bool rtsCts = false;
    bool xonXoff = false;
    int mode = 1;  // ASCII
    int slot = 0;
    std::vector<SendSlot> asciiSlots = std::vector<SendSlot>(SendSlotCount);
    std::vector<SendSlot> hexSlots = std::vector<SendSlot>(SendSlotCount);
    std::vector<SendSlot> protoSlots = std::vector<SendSlot>(SendSlotCount);
    std::vector<LogLine> rows;

    PortItems Items() { return {baud, rtsCts, xonXoff, mode, slot, asciiSlots, hexSlots, protoSlots, rows}; }
    friend bool operator==(const RecordedPort&, const RecordedPort&) = default;
};

// Header-only, so the settings fuzzer (built without the test libraries) shares it.
// A window's settings without a window: its items and its ports, stored and loaded in the order
// of MainWindow::Serialize.
struct RecordedSettings {
    std::string version = VersionText;
    std::vector<std::string> names;
    std::vector<RecordedPort> ports;

    void Serialize(SettingsStream& stream)
    {
        WindowItems window{version};
        window.portNames = names;
        const int count = window.Serialize(stream);
        if (stream.IsLoading()) {
            names = window.portNames;
            ports.resize(static_cast<std::size_t>(std::max(count, 0)));
        }
        for (RecordedPort& port : ports)
            port.Items().Serialize(stream);
    }
};

}  // namespace baudrill::test
