#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "grammar/Uuid.h"
#include "grammar/Value.h"
#include "monitor/send/SendMode.h"
#include "monitor/send/SendSlot.h"

namespace baudrill {

// What the worker is to write: `bytes` once, or every `periodMs` until stopped.
struct SendRequest {
    bool repeat = false;
    int periodMs = 0;
    std::string bytes;
};

// A port's send state: the profile slots of the three modes, the current mode and profile, the
// bytes the send button sends (`Output`) and whether a send started from the port runs. It
// decides; the port hands the requests to its worker and shows the outcome. GUI thread only,
// like the grammar EncodeProto and the answers use.
namespace test {
class PortHarness;
}

class SendState {
public:
    // The kinds of file attached: its bytes as ASCII entry text or as HEX entry text.
    static constexpr int AttachAscii = 0;
    static constexpr int AttachHex = 1;

    SendState();

    int Mode() const { return mode_; }
    void SetMode(int mode) { mode_ = mode; }
    int Slot() const { return slot_; }
    void SetSlot(int slot) { slot_ = slot; }

    // The slot of the current mode and profile; the current PROTO slot; the current profile's
    // slot of `mode`.
    SendSlot& CurrentSlot() { return SlotOf(mode_); }
    const SendSlot& CurrentSlot() const;
    SendSlot& CurrentProtoSlot() { return SlotOf(ModeProto); }
    SendSlot& SlotOf(int mode);
    const std::vector<SendSlot>& Slots(int mode) const;
    std::vector<SendSlot>& Slots(int mode);

    // Encodes the current slot's entry into `Output` afresh and gives its preview.
    std::string Rebuild();
    const std::string& Output() const { return output_; }
    bool IsSending() const { return sending_; }
    // A repeated send runs on the open device: its repeat option and period stay as they are.
    bool RepeatLocked(bool open) const { return open && sending_ && CurrentSlot().isRepeat; }
    // A single send runs: the send pane stays disabled until it ends.
    bool SingleSendRuns() const { return sending_ && !repeating_; }

    // The send button or Enter: what to hand the worker, or nothing when the device is not open
    // or there is nothing to send. A request marks the send running.
    std::optional<SendRequest> BeginSend(bool open);
    // The worker's number of the send just handed over.
    void Started(unsigned send) { runningSend_ = send; }
    unsigned RunningSend() const { return runningSend_; }
    // The user asked for a stop, or the device closed: the button reads "Send" at once, and a
    // send started after a reopen is not taken for this one.
    void StopAsked() { sending_ = false; }
    void DeviceClosed() { sending_ = false; }
    // A sent row came: it ends a single send. Whether the send repeats is the started send's,
    // not that of a slot chosen since.
    void SentRowArrived();
    // The worker's end of send `send`; false when it is that of an older send (a stop's report
    // can arrive after a new send has started), which changes nothing.
    bool SendDone(unsigned send);
    // An automatic answer: `values` composed by the protocol `answerId` become the output, and
    // a send still running no longer holds it back. False, with nothing changed, when there is
    // no such protocol or the compose fails.
    bool TakeAnswer(ValueList values, const Uuid& answerId);
    // Appends the entry text that stands for `bytes` to the current profile's ASCII or HEX slot,
    // whatever the mode; false for another kind.
    bool Attach(int kind, std::string_view bytes);

    // A repeated send answers nothing, and neither does a slot that does not decode.
    static bool CanAnswer(const SendSlot& slot) { return slot.isParse && !slot.isRepeat; }

    // The settings file's items, as loaded (already brought into range).
    void Load(int mode, int slot, std::vector<SendSlot> asciiSlots, std::vector<SendSlot> hexSlots,
              std::vector<SendSlot> protoSlots);

private:
    // The GUI tests start from a send that runs, or from other bytes to send.
    friend class test::PortHarness;

    int mode_ = ModeAscii;
    int slot_ = 0;
    std::vector<SendSlot> asciiSlots_, hexSlots_, protoSlots_;
    std::string output_;
    bool sending_ = false;
    bool repeating_ = false;    // the running send repeats (its slot may no longer be the current one)
    unsigned runningSend_ = 0;  // the worker's number of the send started last
};

}  // namespace baudrill
