/*
 * Builds ports on fake devices that write their own deletion into a shared PortLog, adds them to a
 * window's port list, and reads tab values and pane enablement. A RecordingPort uses the window
 * itself as its GUI and is wired to the window's six panes, so it behaves as a port the window
 * made. The log holds both each port's notes and its deletion, so a test can read the order in
 * which the window pumped and tore down its ports.
 */
#include "tests/support/gui/WindowTestSupport.h"

#include <QTabBar>

#include <cstdlib>
#include <initializer_list>
#include <filesystem>
#include <fstream>

#include "monitor/protocols/editor/ProtoDialog.h"
#include "monitor/window/MainWindow.h"
#include "monitor/window/PaneSetup.h"
#include "platform/FakeCommDevice.h"
#include "platform/SystemClock.h"

namespace baudrill::test {

namespace {

std::unique_ptr<SerialPort> FakeSerialPort()
{
    // Each call makes a new fake device on the system clock, owned by the returned SerialPort.
    return std::make_unique<SerialPort>(std::make_unique<platform::FakeCommDevice>(platform::SystemClock::Instance()));
}

}  // namespace

// The device name gets a "/dev/" prefix while `name` stays bare for log entries: "a" opens as
// "/dev/a" and logs as "a:...".
RecordingPort::RecordingPort(MainWindow& window, std::string name, PortLog& log)
    : SerPort(FakeSerialPort(), "/dev/" + name, &window, &window.logGrid, &window.settingsGroup, &window.sendGroup,
              &window.protoSendGroup, &window.asciiSendGroup, &window.hexSendGroup),
      name(std::move(name)), log(log)
{
}

RecordingPort::~RecordingPort()
{
    // theProtoDialog is read at deletion time, so an entry such as "a:deleted, editor alive" shows
    // the editor still existed when the port went.
    log.entries.push_back(name + (theProtoDialog ? ":deleted, editor alive" : ":deleted"));
}

RecordingPort& AddRecordingPort(MainWindow& window, const std::string& name, PortLog& log)
{
    auto port = std::make_unique<RecordingPort>(window, name, log);
    // The reference is taken before the move, which empties `port`; it stays valid only as long as
    // window.ports keeps the port.
    RecordingPort& added = *port;
    window.ports.Add(name, std::move(port));
    return added;
}

std::vector<std::string> TabValues(const QTabBar& bar)
{
    std::vector<std::string> values;
    for (int i = 0; i < bar.count(); ++i)
        values.push_back(TabValue(bar, i));
    return values;
}

bool AllGroupsEnabled(MainWindow& w, bool on)
{
    // Returns at the first pane that differs, so a mix of enabled and disabled panes gives false
    // for both values of `on`.
    for (QWidget* group : std::initializer_list<QWidget*>{&w.logGrid, &w.settingsGroup, &w.protoSendGroup,
                                                          &w.asciiSendGroup, &w.hexSendGroup, &w.sendGroup})
        if (group->isEnabled() != on)
            return false;
    return true;
}

}  // namespace baudrill::test
