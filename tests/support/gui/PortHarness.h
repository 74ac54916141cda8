#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "monitor/layouts/WithMainLayout.h"
#include "monitor/port/SerPort.h"
#include "monitor/port/MainGUI.h"
#include "platform/FakeCommDevice.h"
#include "platform/SystemClock.h"

namespace baudrill::test {

// Records what a port asks of the main window.
class RecordingGui final : public MainGUI {
public:
    void SelectSendMode(int mode) override { modes.push_back(mode); }
    void SelectProfile(int slot) override { profiles.push_back(slot); }

    std::vector<int> modes;
    std::vector<int> profiles;
};

// The shared panes and grid of a main window, and ports made on fake devices that run on the
// system clock (the worker polls every few milliseconds, as on a real line). Make it inside a
// test that has the GUI test environment.
class PortHarness {
public:
    PortHarness();

    // A port on a new fake device, which stays reachable through `device` (the port owns it).
    // With `openable` false the device refuses to open, as a missing one does.
    std::unique_ptr<SerPort> MakePort(const std::string& deviceName = "/dev/ttyFAKE0", bool openable = true);
    // A port on the given device object (a real device, say); `device` is left as it was.
    std::unique_ptr<SerPort> MakePortOn(std::unique_ptr<SerialPort> serial, const std::string& deviceName);

    // Runs the port's queued notifications, as the main window's timer does, until `done` holds
    // or ten seconds of real time have passed; true when it held.
    static bool PumpUntil(SerPort& port, const std::function<bool()>& done,
                          std::chrono::milliseconds limit = std::chrono::seconds(10));
    // Replaces the port's rows, as loading the settings file does but with the rows' flags
    // kept as given; or adds rows after those it has.
    static void SetRows(SerPort& port, std::vector<LogLine> rows);
    static void AddRows(SerPort& port, const std::vector<LogLine>& rows);
    // The port's line settings, set behind its back (reading goes through Device).
    static PortSettings& SettingsOf(SerPort& port);
    static void SetLineBits(SerPort& port, int bits);
    // What the last Open handed to the device.
    static const SerialSettings& OpenedWith(const SerPort& port);
    // Opens the device under the worker's lock as the port does, with the stored rate, but
    // leaves the rest of the port (its send state, the panes) alone.
    static bool OpenBehindThePort(SerPort& port);
    // The port's send state, to set slots, mode and profile up (reading goes through Sends).
    static SendState& SendOf(SerPort& port);
    // As if a send had started or ended (and, when given, whether it repeats), or as if the
    // output held `bytes`.
    static void SetSending(SerPort& port, bool sending, std::optional<bool> repeating = std::nullopt);
    static void SetOutput(SerPort& port, std::string bytes);
    // Whether `label` shows `image` (the status image, say).
    static bool ShowsImage(const QLabel& label, const QImage& image);

    WithMainLayout window;
    RecordingGui gui;
    platform::FakeCommDevice* device = nullptr;  // of the port made last
};

}  // namespace baudrill::test
