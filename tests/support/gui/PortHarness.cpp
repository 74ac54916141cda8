/*
 * Builds SerPort objects wired to one main window's shared panes and a recording GUI, over fake
 * comm devices on the system clock. It also reaches into a port's inner members (traffic_,
 * device_, send_) to set up state that a test needs without going through the port's own paths.
 * MakePort creates the fake device, keeps a raw pointer to it in `device`, and passes ownership
 * through a SerialPort to the port via MakePortOn. PumpUntil drives the port's queued work and the
 * Qt event loop together. The static helpers keep no state of their own; only `device` changes,
 * once per port made.
 */
#include "tests/support/gui/PortHarness.h"
#include "tests/support/WaitUntil.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPixmap>

#include <thread>

namespace baudrill::test {

// Every port this harness makes is wired to this one window, so ports made in one test share its
// panes and grid.
PortHarness::PortHarness() : window(LayoutZoom{1.0, 1.0}) {}

std::unique_ptr<SerPort> PortHarness::MakePort(const std::string& deviceName, bool openable)
{
    auto fake = std::make_unique<platform::FakeCommDevice>(platform::SystemClock::Instance());
    // The raw pointer stays valid only while the port that owns the device lives, and the next
    // MakePort overwrites it.
    device = fake.get();
    // The failure is set before the port exists, so even the port's first open attempt fails.
    if (!openable)
        fake->FailCall(platform::FakeCommDevice::Call::Open);
    return MakePortOn(std::make_unique<SerialPort>(std::move(fake)), deviceName);
}

std::unique_ptr<SerPort> PortHarness::MakePortOn(std::unique_ptr<SerialPort> serial, const std::string& deviceName)
{
    // Passing &gui routes the port's SelectSendMode and SelectProfile calls into gui.modes and
    // gui.profiles.
    return std::make_unique<SerPort>(std::move(serial), deviceName, &gui, &window.logGrid, &window.settingsGroup,
                                     &window.sendGroup, &window.protoSendGroup, &window.asciiSendGroup,
                                     &window.hexSendGroup);
}

bool PortHarness::PumpUntil(SerPort& port, const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    // Between checks of `done` it runs the port's queued notifications and then Qt events, so
    // widget updates those notifications post are applied too.
    return WaitUntil(done, limit, [&] {
        port.ProcessAll();
        QCoreApplication::processEvents();
    });
}

void PortHarness::SetRows(SerPort& port, std::vector<LogLine> rows) { port.traffic_.Load(std::move(rows)); }

void PortHarness::AddRows(SerPort& port, const std::vector<LogLine>& rows)
{
    // TakeRows empties the traffic, and the rows go back in with the new ones last: 3 held plus 2
    // given reload as 5, in that order.
    std::vector<LogLine> all = port.traffic_.TakeRows();
    all.insert(all.end(), rows.begin(), rows.end());
    port.traffic_.Load(std::move(all));
}

PortSettings& PortHarness::SettingsOf(SerPort& port) { return port.device_.settings_; }

void PortHarness::SetLineBits(SerPort& port, int bits) { port.device_.lineBits_ = bits; }

const SerialSettings& PortHarness::OpenedWith(const SerPort& port) { return port.device_.serialSettings_; }

bool PortHarness::OpenBehindThePort(SerPort& port)
{
    PortDevice& device = port.device_;
    // The stored rate is copied in before Open, so OpenedWith reports it; the other fields keep
    // whatever was last set.
    device.serialSettings_.baud = device.settings_.baud;
    // The lock is held from Open through SetOpen, so anything else taking the worker's lock sees
    // both steps or neither.
    const auto lock = device.worker_->LockPort();
    // A negative result leaves the worker unmarked and state_ unchanged.
    if (device.port_->Open(device.deviceName_.c_str(), &device.serialSettings_) < 0)
        return false;
    device.worker_->SetOpen(true);
    device.state_ = StateOpen;
    return true;
}

SendState& PortHarness::SendOf(SerPort& port) { return port.send_; }

void PortHarness::SetSending(SerPort& port, bool sending, std::optional<bool> repeating)
{
    port.send_.sending_ = sending;
    // Without a value, the repeat flag keeps what it had.
    if (repeating)
        port.send_.repeating_ = *repeating;
}

void PortHarness::SetOutput(SerPort& port, std::string bytes) { port.send_.output_ = std::move(bytes); }

bool PortHarness::ShowsImage(const QLabel& label, const QImage& image)
{
    // Both images are converted to ARGB32 so that a format difference alone never makes them
    // unequal; a label with no pixmap gives a null image, which counts as not shown.
    const QImage shown = label.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    return !shown.isNull() && shown == image.convertToFormat(QImage::Format_ARGB32);
}

}  // namespace baudrill::test
