#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "grammar/Uuid.h"
#include "grammar/Value.h"
#include "monitor/device/PortDevice.h"
#include "monitor/grid/DumpLayout.h"
#include "monitor/grid/view/CellDisplay.h"
#include "monitor/threads/SThread.h"
#include "monitor/traffic/LogLine.h"
#include "monitor/traffic/TrafficLog.h"
#include "monitor/send/SendMode.h"
#include "monitor/send/SendSlot.h"
#include "monitor/send/SendState.h"
#include "serial/SerialPort.h"
#include "serial/SerialSettings.h"

class QObject;
class QPoint;

namespace baudrill {

class MainGUI;
class SerPortCtrl;
class SettingsStream;
class WithAsciiLayout;
class WithHexLayout;
class WithProtoLayout;
class WithSendLayout;
class WithSettingsLayout;

namespace test {
class PortHarness;
}

// One port tab: the Qt-side binder of the port's parts, which decide without Qt: the device
// and its worker (PortDevice), the traffic log (TrafficLog), the send state (SendState) and the
// dump column's layout (DumpLayout). The port is also the queue its worker posts into; the
// main window empties it on the GUI thread. The panes and the log grid are shared by every
// port and owned by the main window: only the shown port (`Shown`) binds its handlers to them
// and fills them, and only the port touches them.
//
// The member code is split by concern: SerPort.cpp (device, settings pane, line display,
// Activate), SerPortTraffic.cpp (rows, decoding, answers), SerPortGrid.cpp (log grid),
// SerPortSend.cpp (send panes), SerPortSettings.cpp (settings file).
class SerPort : public SThread::Notifier {
public:
    // Device states.
    using DeviceState = baudrill::DeviceState;
    using enum DeviceState;
    // Send modes.
    using Mode = SendMode;
    using enum SendMode;

    // The cell displays of the log grid; each looks its rows up in the port and paints its own
    // column.
    class ColumnDisplay : public CellDisplay {
    public:
        explicit ColumnDisplay(const SerPort* port) : port(port) {}

    protected:
        const SerPort* port;
    };
    class Column0Display final : public ColumnDisplay {  // direction
    public:
        using ColumnDisplay::ColumnDisplay;
        void Paint(QPainter& painter, const QRect& cell, int row, const QColor& ink, const QColor& paper,
                   unsigned style) const override;
    };
    class Column1Display final : public ColumnDisplay {  // time
    public:
        using ColumnDisplay::ColumnDisplay;
        void Paint(QPainter& painter, const QRect& cell, int row, const QColor& ink, const QColor& paper,
                   unsigned style) const override;
    };
    class Column2Display final : public ColumnDisplay {  // protocol and values
    public:
        using ColumnDisplay::ColumnDisplay;
        void Paint(QPainter& painter, const QRect& cell, int row, const QColor& ink, const QColor& paper,
                   unsigned style) const override;
    };
    class Column3Display final : public ColumnDisplay {  // dump
    public:
        using ColumnDisplay::ColumnDisplay;
        void Paint(QPainter& painter, const QRect& cell, int row, const QColor& ink, const QColor& paper,
                   unsigned style) const override;
    };

    // Opens the device at once; one that cannot be opened leaves a closed port.
    SerPort(std::string deviceName, MainGUI* gui, SerPortCtrl* grid, WithSettingsLayout* settingsPane,
            WithSendLayout* sendPane, WithProtoLayout* protoPane, WithAsciiLayout* asciiPane, WithHexLayout* hexPane);
    // The same on a given device object (tests use a fake device and clock).
    SerPort(std::unique_ptr<SerialPort> device, std::string deviceName, MainGUI* gui, SerPortCtrl* grid,
            WithSettingsLayout* settingsPane, WithSendLayout* sendPane, WithProtoLayout* protoPane,
            WithAsciiLayout* asciiPane, WithHexLayout* hexPane);
    ~SerPort() override;

    // --- Device, settings pane, line display (SerPort.cpp) ---
    bool Open();
    bool Close();  // always true
    // Makes the shared controls show this port and binds its handlers to them, replacing
    // those of the port shown before.
    void Activate();
    // This port's tab is the selected one: only then may the port enable, fill or bind the
    // shared panes and the grid. The "+" tab keeps `active` but hides the port.
    bool Shown() const { return active && !hidden_; }
    bool Active() const { return active; }
    // The main window's tab handling: the port's tab is the selected one (or is no longer), and
    // the "+" tab hides every port while it is selected.
    void SetActive(bool on) { active = on; }
    void SetHidden(bool on) { hidden_ = on; }
    // The send-mode and profile tabs of the shown port: the bytes to send and the panes follow.
    void SetSendMode(int newMode);
    void SetProfile(int newSlot);
    void OnStatusButton();
    void OnBaud();
    void OnParity(int value);
    void OnWordLength(int value);
    void OnStopBits(int value);
    void OnFlow();
    void OnFlowNone();
    void OnLines();
    void ShowSettings();
    void ShowFlow();
    void ShowLineStatus();
    // Worker thread, inside the worker's lock.
    void OnLineStatus(int lines) override;
    // Only the end of the send started last counts: that of one it replaced is passed over.
    void OnSendDone(unsigned send) override;
    // The device went away: closed as switching it off does, shown as a failed open.
    void OnHangUp() override;
    // The open device refused a rate: one the user chose gives way to the rate in force, which
    // is shown again; one loaded from the settings file is kept for the next Open.
    void OnBaudRateRefused(int rate, int rateInForce) override;

    // --- Traffic rows, decoding, automatic answers (SerPortTraffic.cpp) ---
    void OnReceive(std::string bytes, uint32_t tick, bool newRow) override;
    void OnSent(std::string bytes, uint32_t tick) override;
    // Hands the unlogged rows to the log writer.
    void FlushLog();
    // The rows, their decoding and their hand-over, to read.
    const TrafficLog& Traffic() const { return traffic_; }
    void ScheduleAnswer(std::vector<Value> values, Uuid answerId, int delayMs);
    void SendAnswer(std::vector<Value> values, Uuid answerId);

    // --- Log grid (SerPortGrid.cpp) ---
    void RefreshGrid(bool all);
    // Bytes per dump line for the dump column's width, and the heights of the rows that need
    // them, handed to the grid while shown.
    void UpdateBytesPerRow(bool all);
    void OnGridLayout();
    void OnGridHeaderLayout();
    void OnGridMouseMove(QPoint p, uint32_t keyFlags);
    void ClearLog();
    // The log grid's cell display of `column` (0 to 3), as the grid gets it while shown.
    const CellDisplay& Display(int column) const;

    // --- Send panes and send button (SerPortSend.cpp) ---
    void UpdateSend(bool loadEntry);
    void OnAsciiEntry();
    void OnHexEntry();
    void OnProtoEntry();
    void OnAsciiOptions();
    void OnProtoOptions();
    void OnAnswerOption();
    void OnAnswerDelay();
    void OnProtoSelect();
    void OnAnswerProtoSelect();
    void OnRepeat();
    void OnRepeatPeriod();
    // The kinds of file attached: its bytes as ASCII entry text or as HEX entry text.
    static constexpr int AttachAscii = SendState::AttachAscii;
    static constexpr int AttachHex = SendState::AttachHex;
    void AttachFile(int kind);
    // Appends the entry text that stands for `bytes` to the ASCII or HEX slot of the current
    // profile, whatever the mode, and shows it: the file's part of AttachFile.
    void AttachBytes(int kind, std::string_view bytes);
    void OnSendButton();
    void SendNow();
    void ProtocolsChanged();
    // The device, its settings, state and lines, to read.
    const PortDevice& Device() const { return device_; }
    // The dump column's layout and the byte under the mouse, to read.
    const DumpLayout& Dump() const { return dump_; }
    // The slots, the mode and profile, the bytes to send and the send run, to read.
    const SendState& Sends() const { return send_; }

    // --- Settings file (SerPortSettings.cpp) ---
    void Serialize(SettingsStream& stream);

    // The read time-out of the worker, ms.
    static constexpr int ReadTimeoutMs = 4;

private:
    // They bind this port's handlers to the shared panes and the grid, and release them.
    friend void BindPortHandlers(SerPort& port);
    friend void ReleasePortBindings(SerPort& port);
    // The GUI tests set rows, send states and device settings up behind the port's back.
    friend class test::PortHarness;

    // Hands the bytes to send to the worker when the device is open and there is something to
    // send; touches the button and the panes only when this port is the shown one.
    void StartSend();
    // The send button as the send state stands: pressed "Stop" while a send runs, else
    // released "Send". The grid's refresh shows it with every new row.
    void ShowSendState();
    // What the current PROTO slot and the mode say about decoding a row.
    DecodeSetup CurrentDecodeSetup();
    // Posts one row to the log writer; false while there is none.
    bool HandOver(const LogLine& row) const;
    // Any thread, when a post finds the queue empty: the GUI thread runs the queue as soon as
    // it can, rather than at the main window's next tick. One such run is pending at most.
    void AskForRun();

    // Fields, in the order of the design.
    std::atomic<bool> active{false};
    // Set by the main window while its "+" tab is selected: the panes show no port then, so
    // whatever this port does meanwhile (a send's end, a hang-up, an answer, new rows) leaves
    // them alone. GUI thread only.
    bool hidden_ = false;
    // Set by the destructor once the worker has ended: the notifications still queued add and
    // log their rows, but nothing is shown and no answer is sent.
    bool closing_ = false;
    MainGUI* gui;
    SerPortCtrl* grid;
    WithSettingsLayout* settingsPane;
    WithSendLayout* sendPane;
    WithProtoLayout* protoPane;
    WithAsciiLayout* asciiPane;
    WithHexLayout* hexPane;
    Column0Display column0{this};
    Column1Display column1{this};
    Column2Display column2{this};
    Column3Display column3{this};

    // Owner of the port's GUI-thread callbacks (the line display, delayed answers, the queue's
    // wake): deleting it drops every call still pending, so none reaches a port that is gone.
    std::unique_ptr<QObject> callbacks_;
    // A run of the queue has been asked of the GUI thread and has not begun yet.
    std::atomic<bool> runAsked_{false};

    PortDevice device_;
    TrafficLog traffic_;
    SendState send_;
    DumpLayout dump_;
};

}  // namespace baudrill
