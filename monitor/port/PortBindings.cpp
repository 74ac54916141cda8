/*
 * Connects a SerPort's pane widgets and grid callbacks to the port's handler methods. Every Qt
 * connection uses one PortBindings object as its context. That object is a child of the settings
 * pane and is found again by its object name, so deleting it drops all of the port's connections
 * at once. BindPortHandlers replaces the whole set this way and ReleasePortBindings removes it.
 * The grid's callbacks are plain members rather than signals: binding overwrites them, and
 * releasing clears them by hand. Every handler holds the port by reference, so the port's
 * destructor releases the bindings first.
 */
#include "monitor/port/PortBindings.h"

#include "monitor/grid/view/SerPortCtrl.h"
#include "monitor/layouts/WithAsciiLayout.h"
#include "monitor/layouts/WithHexLayout.h"
#include "monitor/layouts/WithProtoLayout.h"
#include "monitor/layouts/WithSendLayout.h"
#include "monitor/layouts/WithSettingsLayout.h"
#include "monitor/port/SerPort.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

namespace baudrill {

namespace {

// Current looks for this name among the settings pane's direct children only.
constexpr const char* BindingsName = "portBindings";

template <class Sender, class Signal, class Handler>
void Bind(PortBindings* bindings, Sender& sender, Signal signal, Handler handler)
{
    // With the bindings as the receiver, deleting them disconnects the handler.
    QObject::connect(&sender, signal, bindings, std::move(handler));
}

// A user's click (never a value set by code).
template <class Handler>
void OnClick(PortBindings* bindings, QAbstractButton& button, Handler handler)
{
    Bind(bindings, button, &QAbstractButton::clicked, std::move(handler));
}

void BindSettingsPane(PortBindings* b, SerPort& port, WithSettingsLayout& pane)
{
    OnClick(b, pane.statusButton, [&port] { port.OnStatusButton(); });
    // activated is emitted only for the user's choice, so SelectBaud in ShowSettings, which sets
    // the index from code, does not lead back into OnBaud.
    Bind(b, pane.settingBaud, &QComboBox::activated, [&port] { port.OnBaud(); });
    // Each radio option calls one int-taking member of SerPort with the value that option stands
    // for.
    const struct {
        QAbstractButton* option;
        void (SerPort::*handler)(int);
        int value;
    } options[] = {
        {&pane.settingParity0, &SerPort::OnParity, platform::ParityNone},
        {&pane.settingParity1, &SerPort::OnParity, platform::ParityEven},
        {&pane.settingParity2, &SerPort::OnParity, platform::ParityOdd},
        {&pane.settingStop0, &SerPort::OnStopBits, StopBitsOne},
        {&pane.settingStop1, &SerPort::OnStopBits, StopBitsOneAndHalf},
        {&pane.settingStop2, &SerPort::OnStopBits, StopBitsTwo},
        {&pane.settingWord0, &SerPort::OnWordLength, 8},
        {&pane.settingWord1, &SerPort::OnWordLength, 7},
        {&pane.settingWord2, &SerPort::OnWordLength, 6},
    };
    for (const auto& o : options)
        OnClick(b, *o.option, [&port, handler = o.handler, value = o.value] { (port.*handler)(value); });
    // Both line boxes call the same handler, which reads the state of the two boxes together.
    OnClick(b, pane.stateDTR, [&port] { port.OnLines(); });
    OnClick(b, pane.stateRTS, [&port] { port.OnLines(); });
    OnClick(b, pane.flowNone, [&port] { port.OnFlowNone(); });
    OnClick(b, pane.flowRTSCTS, [&port] { port.OnFlow(); });
    OnClick(b, pane.flowXONXOFF, [&port] { port.OnFlow(); });
}

void BindGrid(SerPort& port, SerPortCtrl& grid)
{
    // These are not Qt connections, so they outlive the bindings object until ReleasePortBindings
    // clears them.
    grid.WhenHeaderLayout = [&port] { port.OnGridHeaderLayout(); };
    grid.WhenLayout = [&port] { port.OnGridLayout(); };
    grid.WhenHover = [&port](QPoint p, quint32 keyFlags) { port.OnGridMouseMove(p, keyFlags); };
    grid.WhenLeftDouble = [&port] { port.ClearLog(); };
}

void BindEntry(PortBindings* b, SerPort& port, QLineEdit& entry, void (SerPort::*onEdit)())
{
    // textEdited comes only from the user's typing, not from setText; the member pointer picks the
    // handler of that entry's pane.
    Bind(b, entry, &QLineEdit::textEdited, [&port, onEdit] { (port.*onEdit)(); });
    Bind(b, entry, &QLineEdit::returnPressed, [&port] { port.SendNow(); });
}

void BindSendPanes(PortBindings* b, SerPort& port, WithSendLayout& send, WithAsciiLayout& ascii, WithHexLayout& hex,
                   WithProtoLayout& proto)
{
    OnClick(b, send.sendButton, [&port] { port.OnSendButton(); });
    OnClick(b, send.isRepeat, [&port] { port.OnRepeat(); });
    Bind(b, send.repeatPeriod, &IntSpinBox::dataChanged, [&port] { port.OnRepeatPeriod(); });

    BindEntry(b, port, ascii.entry, &SerPort::OnAsciiEntry);
    OnClick(b, ascii.attachButton, [&port] { port.AttachFile(SerPort::AttachAscii); });
    OnClick(b, ascii.isCR, [&port] { port.OnAsciiOptions(); });
    OnClick(b, ascii.isLF, [&port] { port.OnAsciiOptions(); });

    BindEntry(b, port, hex.entry, &SerPort::OnHexEntry);
    OnClick(b, hex.attachButton, [&port] { port.AttachFile(SerPort::AttachHex); });

    BindEntry(b, port, proto.entry, &SerPort::OnProtoEntry);
    Bind(b, proto.proto, &QComboBox::activated, [&port] { port.OnProtoSelect(); });
    Bind(b, proto.actionProto, &QComboBox::activated, [&port] { port.OnAnswerProtoSelect(); });
    // The casts give the initializer list one element type; the three protocol options share a
    // single handler.
    for (QAbstractButton* option :
         {static_cast<QAbstractButton*>(&proto.isParse), static_cast<QAbstractButton*>(&proto.isIgnoreStarting),
          static_cast<QAbstractButton*>(&proto.isDisplayHex)})
        OnClick(b, *option, [&port] { port.OnProtoOptions(); });
    OnClick(b, proto.isActionAnswer, [&port] { port.OnAnswerOption(); });
    Bind(b, proto.actionDelay, &IntSpinBox::dataChanged, [&port] { port.OnAnswerDelay(); });
}

}  // namespace

// owner records the port that made the bindings, so that ReleasePortBindings for any other port
// leaves them in place.
PortBindings::PortBindings(SerPort* owner, QObject* host) : QObject(host), owner(owner) { setObjectName(BindingsName); }

PortBindings* PortBindings::Current(QObject* host)
{
    // A null host gives null.
    return host ? host->findChild<PortBindings*>(BindingsName, Qt::FindDirectChildrenOnly) : nullptr;
}

void BindPortHandlers(SerPort& port)
{
    // Deleting the old object drops its connections; Qt allows this inside one of its slots.
    delete PortBindings::Current(port.settingsPane);
    auto* bindings = new PortBindings(&port, port.settingsPane);
    BindSettingsPane(bindings, port, *port.settingsPane);
    BindGrid(port, *port.grid);
    BindSendPanes(bindings, port, *port.sendPane, *port.asciiPane, *port.hexPane, *port.protoPane);
}

void ReleasePortBindings(SerPort& port)
{
    PortBindings* bindings = PortBindings::Current(port.settingsPane);
    // With no bindings, or bindings that another port made, the grid is left as it is.
    if (!bindings || bindings->owner != &port)
        return;
    delete bindings;
    SerPortCtrl& grid = *port.grid;
    // The grid callbacks capture the port, so they are cleared before it goes.
    grid.WhenHeaderLayout = nullptr;
    grid.WhenLayout = nullptr;
    grid.WhenHover = nullptr;
    grid.WhenLeftDouble = nullptr;
    grid.clearDisplays();
}

}  // namespace baudrill
