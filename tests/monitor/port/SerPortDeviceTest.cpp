// The port's device, settings pane and line display, on ports over fake devices.

#include "monitor/images/IMG.h"
#include "monitor/port/PortBindings.h"
#include "serial/LineFlags.h"
#include "tests/support/gui/PortHarness.h"

#include <QCoreApplication>
#include <QPixmap>

#include <gtest/gtest.h>

namespace baudrill::test {
namespace {

using Call = platform::FakeCommDevice::Call;

// Fixture with one PortHarness per test. The harness supplies the main window whose settings pane
// every port shares, and the fake device behind each port it makes.
class SerPortDevice : public ::testing::Test {
protected:
    SerPortDevice()
    {
        // The baud list starts with these five rates, so ChooseBaud can find them by data. A rate
        // outside the list matches no entry, which RateNotInTheListSelectsNoEntry depends on.
        for (int rate : {9600, 19200, 38400, 57600, 115200})
            pane().settingBaud.addItem(QString::number(rate), rate);
    }

    WithSettingsLayout& pane() { return harness.window.settingsGroup; }

    // Makes the port the shown one, as the main window's tab handling does.
    static void Show(SerPort& port)
    {
        // The port is marked active before Activate runs. Tests that show a second port first
        // clear the active flag on the old one, the way a tab switch would.
        port.SetActive(true);
        // Activate fills the shared pane from this port's state and asks the GUI for its send mode
        // and profile, as ActivateAsksForTheSendModeAndProfile records.
        port.Activate();
    }

    void ChooseBaud(int rate)
    {
        const int index = pane().settingBaud.findData(rate);
        // An ASSERT in a void helper returns only from the helper. A rate missing from the list
        // therefore fails the test without emitting anything.
        ASSERT_GE(index, 0);
        pane().settingBaud.setCurrentIndex(index);
        // Qt emits activated only on a user's choice, never on setCurrentIndex, so the signal is
        // raised by hand to reach the port's handler.
        emit pane().settingBaud.activated(index);  // as the user's choice
    }

    PortHarness harness;
};

TEST_F(SerPortDevice, MissingDeviceGivesAClosedTabThatStatusButtonRetries)
{
    // With false, this port starts closed and its device refuses to open until ClearFailures is
    // called, as the steps below show.
    auto port = harness.MakePort("/dev/ttyGONE", false);
    platform::FakeCommDevice* device = harness.device;
    EXPECT_EQ(port->Device().State(), SerPort::StateClosed);
    Show(*port);
    EXPECT_TRUE(PortHarness::ShowsImage(pane().statusLabel, IMG::off()));
    EXPECT_FALSE(pane().statusButton.isChecked());
    EXPECT_FALSE(harness.window.sendGroup.sendButton.isEnabled());
    // While the port is closed, the stop-bit options are visible and the line indicators are
    // hidden. Opening swaps the two.
    EXPECT_FALSE(pane().settingStop0.isHidden());
    EXPECT_TRUE(pane().stateDTR.isHidden());

    // The device still fails, so the click leaves the port closed and the button unpressed instead
    // of showing a half-open state.
    pane().statusButton.click();  // still missing
    EXPECT_EQ(port->Device().State(), SerPort::StateClosed);
    EXPECT_FALSE(pane().statusButton.isChecked());

    device->ClearFailures();  // the device is plugged in
    pane().statusButton.click();
    EXPECT_EQ(port->Device().State(), SerPort::StateOpen);
    EXPECT_TRUE(device->IsOpen());
    EXPECT_EQ(device->OpenedPath(), "/dev/ttyGONE");
    EXPECT_TRUE(PortHarness::ShowsImage(pane().statusLabel, IMG::on()));
    EXPECT_TRUE(pane().statusButton.isChecked());
    EXPECT_TRUE(harness.window.sendGroup.sendButton.isEnabled());
    EXPECT_TRUE(pane().settingStop0.isHidden());
    EXPECT_FALSE(pane().stateDTR.isHidden());

    // A click on an open port closes it, which also closes the fake device.
    pane().statusButton.click();
    EXPECT_EQ(port->Device().State(), SerPort::StateClosed);
    EXPECT_FALSE(device->IsOpen());
}

TEST_F(SerPortDevice, OptionGroupsActAsRadioButtons)
{
    auto port = harness.MakePort("/dev/ttyFAKE0", false);
    Show(*port);
    EXPECT_TRUE(pane().settingStop0.isChecked());
    pane().settingStop1.click();  // "1.5"
    // The stop-bit setting is stored as a number: 1 for one bit, 2 for two bits, and 3 for the
    // "1.5" option.
    EXPECT_EQ(port->Device().Settings().stopBits, 3);
    EXPECT_TRUE(pane().settingStop1.isChecked());
    EXPECT_FALSE(pane().settingStop0.isChecked());
    EXPECT_FALSE(pane().settingStop2.isChecked());
    // Clicking the option that is already set does not clear it, so exactly one stop-bit option
    // stays checked.
    pane().settingStop1.click();  // clicking the set option leaves it set
    EXPECT_TRUE(pane().settingStop1.isChecked());

    pane().settingParity1.click();  // "even"
    pane().settingWord2.click();
    // The "even" parity option is stored as 2, and the third word-length option as 6 bits.
    EXPECT_EQ(port->Device().Settings().parity, 2);
    EXPECT_EQ(port->Device().Settings().wordLength, 6);
    EXPECT_TRUE(pane().settingParity1.isChecked());
    EXPECT_FALSE(pane().settingParity0.isChecked());

    harness.device->ClearFailures();
    pane().settingWord0.click();
    ASSERT_TRUE(port->Open());
    // The device layer opens "1.5" with one stop bit.
    EXPECT_EQ(harness.device->State().stopBits, platform::OneStopBit);
    EXPECT_EQ(harness.device->State().parity, platform::ParityEven);
    // The port keeps the 3 it was opened with, even though the device was given one stop bit.
    EXPECT_EQ(test::PortHarness::OpenedWith(*port).stopBits, 3);
}

TEST_F(SerPortDevice, BaudRateAppliesAtOnceWhenOpenAndAtTheNextOpenWhenClosed)
{
    auto port = harness.MakePort();
    platform::FakeCommDevice* device = harness.device;
    Show(*port);
    EXPECT_EQ(pane().settingBaud.currentData().toInt(), 9600);
    ChooseBaud(19200);
    EXPECT_EQ(port->Device().Settings().baud, 19200);
    // Settings change at once, but the device gets the rate through the worker, so the test pumps
    // events until the fake reports it.
    EXPECT_TRUE(PortHarness::PumpUntil(*port, [&] { return device->State().baudRate == 19200; }));

    port->Close();
    ChooseBaud(57600);
    EXPECT_EQ(port->Device().Settings().baud, 57600);
    // While the port is closed, only the stored setting changes. The device keeps 19200 until the
    // next Open applies 57600.
    EXPECT_EQ(device->State().baudRate, 19200);
    ASSERT_TRUE(port->Open());
    EXPECT_EQ(device->State().baudRate, 57600);
}

TEST_F(SerPortDevice, RefusedRateKeepsAndShowsTheOldOne)
{
    auto port = harness.MakePort();
    Show(*port);
    ChooseBaud(19200);
    ASSERT_TRUE(PortHarness::PumpUntil(*port, [&] { return harness.device->State().baudRate == 19200; }));
    // The fake is made to refuse SetState, so the worker's attempt to apply 38400 fails.
    harness.device->FailCall(Call::SetState, 1);
    ChooseBaud(38400);
    // Handed to the worker; its refusal comes back through the port's queue.
    EXPECT_TRUE(PortHarness::PumpUntil(*port, [&] { return port->Device().Settings().baud == 19200; }));
    EXPECT_EQ(harness.device->State().baudRate, 19200);
    // After the refusal, the combo box is set back to the rate still in force.
    EXPECT_EQ(pane().settingBaud.currentData().toInt(), 19200);
}

TEST_F(SerPortDevice, NoRateSelectedIsIgnored)
{
    auto port = harness.MakePort();
    Show(*port);
    // Both an empty selection (index -1) and a rate of 0 are ignored. The setting and the device
    // stay at 9600.
    pane().settingBaud.setCurrentIndex(-1);
    emit pane().settingBaud.activated(-1);
    EXPECT_EQ(port->Device().Settings().baud, 9600);
    pane().settingBaud.addItem("0", 0);
    ChooseBaud(0);
    EXPECT_EQ(port->Device().Settings().baud, 9600);
    EXPECT_EQ(harness.device->State().baudRate, 9600);
}

TEST_F(SerPortDevice, RateNotInTheListSelectsNoEntry)
{
    auto port = harness.MakePort();
    // The rate is written straight into the settings before the port is shown, so the combo box
    // has no matching entry.
    test::PortHarness::SettingsOf(*port).baud = 4321;
    Show(*port);
    EXPECT_EQ(pane().settingBaud.currentIndex(), -1);
}

TEST_F(SerPortDevice, DtrAndRtsClicksDriveTheLines)
{
    auto port = harness.MakePort();
    platform::FakeCommDevice* device = harness.device;
    Show(*port);
    // Opened without handshake: both lines up, and the indicators say so.
    EXPECT_EQ(port->Device().LineBits() & (LineFlags::Dtr | LineFlags::Rts), LineFlags::Dtr | LineFlags::Rts);
    EXPECT_TRUE(pane().stateDTR.isChecked());
    EXPECT_TRUE(pane().stateRTS.isChecked());

    // Each click is applied by the worker. The helper pumps events until both fake lines match the
    // expected pair.
    auto linesAre = [&](bool dtr, bool rts) {
        return PortHarness::PumpUntil(*port, [&] { return device->Dtr() == dtr && device->Rts() == rts; });
    };
    pane().stateDTR.click();
    EXPECT_TRUE(linesAre(false, true));
    pane().stateRTS.click();
    EXPECT_TRUE(linesAre(false, false));
    pane().stateDTR.click();
    EXPECT_TRUE(linesAre(true, false));
    // After three clicks, DTR is back up and RTS stays down, and the stored bits agree.
    EXPECT_EQ(port->Device().LineBits() & (LineFlags::Dtr | LineFlags::Rts), LineFlags::Dtr);
}

TEST_F(SerPortDevice, OutputBitsFollowTheLinesAsOpened)
{
    auto port = harness.MakePort();
    // The bits are cleared first, so only what Open raises shows afterwards.
    test::PortHarness::SetLineBits(*port, 0);
    test::PortHarness::SettingsOf(*port).rtsCts = true;  // handshake: RTS is the driver's, only DTR is raised
    ASSERT_TRUE(port->Open());
    EXPECT_EQ(port->Device().LineBits() & (LineFlags::Dtr | LineFlags::Rts), LineFlags::Dtr);
}

TEST_F(SerPortDevice, LineChangesAreStoredOnlyWhileShown)
{
    auto port = harness.MakePort();
    Show(*port);
    // The worker reports its first reading (no input lines) once; let that pass, so that only
    // the test reports from here on.
    ASSERT_TRUE(PortHarness::PumpUntil(*port, [&] { return harness.device->CallCount(Call::GetModemStatus) >= 2; }));
    // The output bits are kept aside. Each input report below must leave them unchanged.
    const int outputs = port->Device().LineBits() & (LineFlags::Dtr | LineFlags::Rts);
    port->OnLineStatus(LineFlags::Cts);
    ASSERT_TRUE(PortHarness::PumpUntil(*port, [&] { return pane().stateCTS.isChecked(); }));
    EXPECT_EQ(port->Device().LineBits(), outputs | LineFlags::Cts);

    // An inactive port drops line reports instead of storing them. Both the DSR/DCD report and the
    // failed reading (-1) leave the bits as they were.
    port->SetActive(false);  // another tab is selected
    port->OnLineStatus(LineFlags::Dsr | LineFlags::Dcd);
    EXPECT_EQ(port->Device().LineBits(), outputs | LineFlags::Cts);
    port->OnLineStatus(-1);  // a failed reading changes nothing either
    Show(*port);
    // Showing the port again draws the stored bits: CTS is still set, and DSR is not, because its
    // report was dropped.
    EXPECT_TRUE(pane().stateCTS.isChecked());
    EXPECT_FALSE(pane().stateDSR.isChecked());

    port->OnLineStatus(-1);
    EXPECT_EQ(port->Device().LineBits(), outputs | LineFlags::Cts);
    // Each report replaces every input bit. Ring arrives and CTS is gone.
    port->OnLineStatus(LineFlags::Ring);  // the input bits are replaced, the outputs kept
    EXPECT_EQ(port->Device().LineBits(), outputs | LineFlags::Ring);
}

TEST_F(SerPortDevice, WorkerReportsTheInputLines)
{
    auto port = harness.MakePort();
    Show(*port);
    // The fake's modem status is changed, and the worker's polling reports it to the pane.
    harness.device->SetModemStatus(platform::ModemCtsOn | platform::ModemRingOn);
    EXPECT_TRUE(
        PortHarness::PumpUntil(*port, [&] { return pane().stateCTS.isChecked() && pane().stateRNG.isChecked(); }));
    EXPECT_FALSE(pane().stateDCD.isChecked());
}

TEST_F(SerPortDevice, FlowOptions)
{
    auto port = harness.MakePort("/dev/ttyFAKE0", false);
    Show(*port);
    EXPECT_TRUE(pane().flowNone.isChecked());
    // RTS/CTS and XON/XOFF are separate toggles. Setting either one clears "none".
    pane().flowRTSCTS.click();
    pane().flowXONXOFF.click();
    EXPECT_TRUE(port->Device().Settings().rtsCts);
    EXPECT_TRUE(port->Device().Settings().xonXoff);
    EXPECT_FALSE(pane().flowNone.isChecked());
    pane().flowXONXOFF.click();
    EXPECT_FALSE(port->Device().Settings().xonXoff);
    EXPECT_FALSE(pane().flowNone.isChecked());
    // XON/XOFF is set again so that choosing "none" below has both flags to clear.
    pane().flowXONXOFF.click();

    pane().flowNone.click();
    EXPECT_FALSE(port->Device().Settings().rtsCts);
    EXPECT_FALSE(port->Device().Settings().xonXoff);
    EXPECT_TRUE(pane().flowNone.isChecked());
    EXPECT_FALSE(pane().flowRTSCTS.isChecked());
    EXPECT_FALSE(pane().flowXONXOFF.isChecked());
    pane().flowNone.click();  // stays set
    EXPECT_TRUE(pane().flowNone.isChecked());
}

TEST_F(SerPortDevice, ActivateAsksForTheSendModeAndProfile)
{
    auto port = harness.MakePort();
    test::PortHarness::SendOf(*port).SetMode(SerPort::ModeHex);
    test::PortHarness::SendOf(*port).SetSlot(4);
    Show(*port);
    // One recorded request each shows that Activate asked for the mode and the profile exactly
    // once.
    EXPECT_EQ(harness.gui.modes, std::vector<int>{SerPort::ModeHex});
    EXPECT_EQ(harness.gui.profiles, std::vector<int>{4});
}

TEST_F(SerPortDevice, OnlyTheShownPortsHandlersAreBound)
{
    auto first = harness.MakePort("/dev/ttyA", false);
    auto second = harness.MakePort("/dev/ttyB", false);
    Show(*first);
    first->SetActive(false);
    Show(*second);
    // The pane's stop-bit handler now acts only on the second port. The first keeps its default of
    // 1.
    pane().settingStop2.click();
    EXPECT_EQ(second->Device().Settings().stopBits, 2);
    EXPECT_EQ(first->Device().Settings().stopBits, 1);
    EXPECT_TRUE(static_cast<bool>(harness.window.logGrid.WhenLayout));

    // The shown port goes: nothing of it stays bound.
    second.reset();
    // Destroying the shown port removes its bindings from the pane and clears the grid's
    // callbacks. A later click reaches no port.
    EXPECT_EQ(PortBindings::Current(&pane()), nullptr);
    EXPECT_FALSE(static_cast<bool>(harness.window.logGrid.WhenLayout));
    EXPECT_FALSE(static_cast<bool>(harness.window.logGrid.WhenLeftDouble));
    pane().settingStop0.click();
    EXPECT_EQ(first->Device().Settings().stopBits, 1);

    // A port that is not the shown one leaves the bindings alone when it goes.
    Show(*first);
    auto third = harness.MakePort("/dev/ttyC", false);
    // This port was never shown, so destroying it leaves the first port's bindings in place.
    third.reset();
    pane().settingStop2.click();
    EXPECT_EQ(first->Device().Settings().stopBits, 2);
}

TEST_F(SerPortDevice, SendDoneReleasesTheButton)
{
    auto port = harness.MakePort();
    Show(*port);
    ButtonOption& button = harness.window.sendGroup.sendButton;
    // The shared send button and group are put into the state they have during a send.
    button.setChecked(true);
    button.setText("Stop");
    harness.window.sendGroup.setEnabled(false);
    test::PortHarness::SetSending(*port, true);
    // OnSendDone for the running send resets the button to "Send", enables the group again and
    // ends the sending state.
    port->OnSendDone(port->Sends().RunningSend());
    EXPECT_FALSE(button.isChecked());
    EXPECT_EQ(button.text(), "Send");
    EXPECT_TRUE(harness.window.sendGroup.isEnabled());
    EXPECT_FALSE(port->Sends().IsSending());  // a single send that wrote nothing does not stay "sending"

    // A repeated send ended by closing the device is over too, or the port would stay
    // "sending" with nothing running.
    test::PortHarness::SetSending(*port, true, true);
    // The port is no longer shown, so the shared button must keep whatever state the visible port
    // gave it.
    port->SetActive(false);
    button.setChecked(true);
    port->OnSendDone(port->Sends().RunningSend());
    EXPECT_FALSE(port->Sends().IsSending());
    EXPECT_TRUE(button.isChecked());  // not shown: the shared button is not touched
}

}  // namespace
}  // namespace baudrill::test
