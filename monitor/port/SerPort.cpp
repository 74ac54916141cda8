// The port object: the device, the settings pane, the line display and Activate.
#include "monitor/port/SerPort.h"

#include "monitor/text/ProgramTexts.h"
#include "monitor/grid/view/SerPortCtrl.h"
#include "monitor/images/IMG.h"
#include "monitor/layouts/WithSendLayout.h"
#include "monitor/layouts/WithSettingsLayout.h"
#include "monitor/port/PortBindings.h"
#include "monitor/port/MainGUI.h"
#include "serial/LineFlags.h"

#include <QObject>
#include <QPixmap>
#include <QSignalBlocker>

#include <array>

namespace baudrill {

namespace {

// One radio group of the settings pane: the three options and the value each stands for.
struct OptionGroup {
    std::array<ButtonOption*, 3> options;
    std::array<int, 3> values;
};

// Sets exactly the option of `value`; a value of none of them leaves the group as it is.
void ShowGroup(const OptionGroup& group, int value)
{
    int chosen = -1;
    for (int i = 0; i < 3; ++i)
        if (group.values[static_cast<std::size_t>(i)] == value)
            chosen = i;
    if (chosen < 0)
        return;
    for (int i = 0; i < 3; ++i) {
        ButtonOption* option = group.options[static_cast<std::size_t>(i)];
        QSignalBlocker quiet(option);
        option->setChecked(i == chosen);
    }
}

void SetChecked(QAbstractButton& button, bool on)
{
    QSignalBlocker quiet(&button);
    button.setChecked(on);
}

// The rate of the selected baud entry (its value, else its text); 0 when none is selected.
int SelectedBaud(const DropList& list)
{
    if (list.currentIndex() < 0)
        return 0;
    bool ok = false;
    int rate = list.currentData().toInt(&ok);
    if (!ok)
        rate = list.currentText().toInt(&ok);
    return ok ? rate : 0;
}

void SelectBaud(DropList& list, int rate)
{
    int index = list.findData(rate);
    if (index < 0)
        index = list.findText(QString::number(rate));
    QSignalBlocker quiet(&list);
    list.setCurrentIndex(index);
}

}  // namespace

SerPort::SerPort(std::string deviceName, MainGUI* gui, SerPortCtrl* grid, WithSettingsLayout* settingsPane,
                 WithSendLayout* sendPane, WithProtoLayout* protoPane, WithAsciiLayout* asciiPane,
                 WithHexLayout* hexPane)
    : SerPort(std::make_unique<SerialPort>(), std::move(deviceName), gui, grid, settingsPane, sendPane, protoPane,
              asciiPane, hexPane)
{
}

SerPort::SerPort(std::unique_ptr<SerialPort> device, std::string deviceName, MainGUI* gui, SerPortCtrl* grid,
                 WithSettingsLayout* settingsPane, WithSendLayout* sendPane, WithProtoLayout* protoPane,
                 WithAsciiLayout* asciiPane, WithHexLayout* hexPane)
    : gui(gui), grid(grid), settingsPane(settingsPane), sendPane(sendPane), protoPane(protoPane), asciiPane(asciiPane),
      hexPane(hexPane), callbacks_(std::make_unique<QObject>()), device_(std::move(device), std::move(deviceName)),
      traffic_(device_.Clock(), StartTick, [this](const LogLine& row) { return HandOver(row); })
{
    SetWakeConsumer([this] { AskForRun(); });
    device_.Start(this, ReadTimeoutMs);
    Open();  // a device that cannot be opened leaves a closed port tab
}

SerPort::~SerPort()
{
    ReleasePortBindings(*this);
    active = false;
    if (device_.IsOpen())
        Close();
    device_.EndWorker();  // joined: nothing is posted any more
    // What the worker posted before it ended is kept: rows are added and logged, but nothing
    // is shown and no answer is sent.
    closing_ = true;
    ProcessAll();
    FlushLog();
    callbacks_.reset();  // drops a pending line display or delayed answer
}

bool SerPort::Open()
{
    if (device_.IsOpen())
        Close();
    if (device_.Open())
        return true;
    send_.DeviceClosed();  // as closing does
    return false;
}

bool SerPort::Close()
{
    device_.Close();
    send_.DeviceClosed();
    return true;
}

void SerPort::OnStatusButton()
{
    if (!Shown())
        return;
    if (settingsPane->statusButton.isChecked())
        Open();
    else
        Close();
    Activate();
}

void SerPort::AskForRun()
{
    if (runAsked_.exchange(true))
        return;
    QMetaObject::invokeMethod(
        callbacks_.get(),
        [this] {
            runAsked_ = false;
            ProcessAll();
        },
        Qt::QueuedConnection);
}

// The worker applies the rate when its current write ends, and posts a refusal back.
void SerPort::OnBaud() { device_.SetBaud(SelectedBaud(settingsPane->settingBaud)); }

void SerPort::OnBaudRateRefused(int rate, int rateInForce)
{
    if (!device_.TakeRefusal(rate, rateInForce))
        return;
    if (Shown() && !closing_)
        Activate();
}

void SerPort::OnParity(int value)
{
    device_.SetParity(value);
    Activate();
}

void SerPort::OnWordLength(int value)
{
    device_.SetWordLength(value);
    Activate();
}

void SerPort::OnStopBits(int value)
{
    device_.SetStopBits(value);
    Activate();
}

void SerPort::OnFlow()
{
    device_.SetFlow(settingsPane->flowRTSCTS.isChecked(), settingsPane->flowXONXOFF.isChecked());
    ShowFlow();
}

void SerPort::OnFlowNone()
{
    device_.SetFlow(false, false);
    ShowFlow();
}

void SerPort::OnLines()
{
    device_.SetOutputLines(settingsPane->stateDTR.isChecked(), settingsPane->stateRTS.isChecked());
}

void SerPort::ShowSettings()
{
    WithSettingsLayout& pane = *settingsPane;
    const PortSettings& settings = device_.Settings();
    SelectBaud(pane.settingBaud, settings.baud);
    ShowGroup({{&pane.settingWord0, &pane.settingWord1, &pane.settingWord2}, {8, 7, 6}}, settings.wordLength);
    ShowGroup(
        {{&pane.settingStop0, &pane.settingStop1, &pane.settingStop2}, {StopBitsOne, StopBitsOneAndHalf, StopBitsTwo}},
        settings.stopBits);
    ShowGroup({{&pane.settingParity0, &pane.settingParity2, &pane.settingParity1},
               {platform::ParityNone, platform::ParityOdd, platform::ParityEven}},
              settings.parity);
}

void SerPort::ShowFlow()
{
    if (!Shown() || device_.State() != StateClosed)
        return;
    WithSettingsLayout& pane = *settingsPane;
    const PortSettings& settings = device_.Settings();
    SetChecked(pane.flowNone, !settings.rtsCts && !settings.xonXoff);
    SetChecked(pane.flowRTSCTS, settings.rtsCts);
    SetChecked(pane.flowXONXOFF, settings.xonXoff);
}

void SerPort::ShowLineStatus()
{
    if (!Shown() || !device_.IsOpen())
        return;
    WithSettingsLayout& pane = *settingsPane;
    const int bits = device_.LineBits();
    const std::pair<ButtonOption*, int> indicators[] = {
        {&pane.stateDCD, LineFlags::Dcd}, {&pane.stateCTS, LineFlags::Cts},  {&pane.stateDSR, LineFlags::Dsr},
        {&pane.stateDTR, LineFlags::Dtr}, {&pane.stateRNG, LineFlags::Ring}, {&pane.stateRTS, LineFlags::Rts},
    };
    for (const auto& [indicator, bit] : indicators)
        SetChecked(*indicator, (bits & bit) != 0);
}

// Worker thread, inside the worker's lock: only atomics are touched here, and the display is
// a queued call on the GUI thread. A port hidden by the "+" tab still keeps the lines; they
// are shown once its tab is selected again.
void SerPort::OnLineStatus(int lines)
{
    if (!device_.NoteInputLines(lines, active))
        return;
    QMetaObject::invokeMethod(
        callbacks_.get(), [this] { ShowLineStatus(); }, Qt::QueuedConnection);
}

void SerPort::OnSendDone(unsigned send)
{
    // The worker reports the end of every send: a single send finished (even when its write
    // failed and no sent row came), a stop, or a close that ended a repeated send. A stop's
    // report can arrive after a new send has started (Stop, then Enter before the next pump):
    // it is not that send's end.
    if (!send_.SendDone(send))
        return;
    if (!Shown() || closing_)
        return;
    sendPane->setEnabled(true);
    ButtonOption& button = sendPane->sendButton;
    SetChecked(button, false);
    button.setText(SendCaption);
}

void SerPort::OnHangUp()
{
    // Posted before the user closed or reopened the device: the device now open is another.
    if (!device_.TakeHangUp())
        return;
    send_.DeviceClosed();
    if (Shown() && !closing_)
        Activate();
}

void SerPort::Activate()
{
    if (gui) {
        gui->SelectSendMode(send_.Mode());
        gui->SelectProfile(send_.Slot());
    }
    WithSettingsLayout& pane = *settingsPane;
    const bool open = device_.IsOpen();
    pane.statusLabel.setPixmap(QPixmap::fromImage(open ? IMG::on() : IMG::off()));
    SetChecked(pane.statusButton, open);
    for (QWidget* closedOnly : std::initializer_list<QWidget*>{
             &pane.parityLabel, &pane.stopBitsLabel, &pane.wordLabel, &pane.settingParity0, &pane.settingParity1,
             &pane.settingParity2, &pane.settingStop0, &pane.settingStop1, &pane.settingStop2, &pane.settingWord0,
             &pane.settingWord1, &pane.settingWord2, &pane.flowLabel, &pane.flowNone, &pane.flowRTSCTS,
             &pane.flowXONXOFF})
        closedOnly->setVisible(!open);
    for (QWidget* indicator : std::initializer_list<QWidget*>{&pane.stateDCD, &pane.stateCTS, &pane.stateDSR,
                                                              &pane.stateDTR, &pane.stateRNG, &pane.stateRTS})
        indicator->setVisible(open);
    pane.settingBaud.setEnabled(true);
    sendPane->sendButton.setEnabled(open);
    sendPane->sendButton.setText(SendCaption);
    // A single send that began before the port was last hidden still runs: the send pane
    // stays disabled until its end, as it was when the send started.
    if (send_.SingleSendRuns())
        sendPane->setEnabled(false);

    ShowSettings();
    BindPortHandlers(*this);

    RefreshGrid(true);
    UpdateSend(true);
    ShowLineStatus();
    ShowFlow();
}

}  // namespace baudrill
