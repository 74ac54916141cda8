/*
 * Keeps a vector of send slots for each mode, selected by mode_ and indexed by slot_, and the
 * bytes the send button sends. Rebuild encodes the current slot into output_. BeginSend turns
 * output_ into a request and marks a send running; SentRowArrived, SendDone, StopAsked and
 * DeviceClosed clear that mark. TakeAnswer replaces output_ with a composed frame, and Attach
 * appends file bytes to an entry.
 */
#include "monitor/send/SendState.h"

#include "monitor/send/AttachText.h"
#include "monitor/send/ProtoEncoder.h"
#include "monitor/send/SendEncoders.h"
#include "monitor/text/ByteText.h"

namespace baudrill {

// Each mode starts with SendSlotCount empty slots, so slot_ 0 indexes validly.
SendState::SendState() : asciiSlots_(SendSlotCount), hexSlots_(SendSlotCount), protoSlots_(SendSlotCount) {}

const std::vector<SendSlot>& SendState::Slots(int mode) const
{
    // Any mode other than PROTO or HEX selects the ASCII slots.
    return mode == ModeProto ? protoSlots_ : mode == ModeHex ? hexSlots_ : asciiSlots_;
}

std::vector<SendSlot>& SendState::Slots(int mode)
{
    return mode == ModeProto ? protoSlots_ : mode == ModeHex ? hexSlots_ : asciiSlots_;
}

// operator[] does not check, so slot_ must lie within the mode's vector.
SendSlot& SendState::SlotOf(int mode) { return Slots(mode)[static_cast<std::size_t>(slot_)]; }

const SendSlot& SendState::CurrentSlot() const { return Slots(mode_)[static_cast<std::size_t>(slot_)]; }

std::string SendState::Rebuild()
{
    // Cleared first, so the encoder writes into an empty output.
    output_.clear();
    const SendSlot& s = CurrentSlot();
    std::string preview;
    if (mode_ == ModeProto)
        EncodeProto(s.entry, s.protoId, output_, preview);
    else if (mode_ == ModeHex)
        EncodeHex(s.entry, output_, preview);
    else
        EncodeAscii(s.entry, s.isCR, s.isLF, output_, preview);
    return preview;
}

std::optional<SendRequest> SendState::BeginSend(bool open)
{
    // A closed device or empty output gives no request and leaves the running state as it is.
    if (!open || output_.empty())
        return std::nullopt;
    const SendSlot& s = CurrentSlot();
    sending_ = true;
    // Copied at the start, so a slot chosen later does not change whether this send repeats.
    repeating_ = s.isRepeat;
    return SendRequest{s.isRepeat, s.repeatPeriod, output_};
}

void SendState::SentRowArrived()
{
    // A repeating send stays running through its sent rows; only SendDone, a stop or a close ends
    // it.
    if (!repeating_)
        sending_ = false;
}

bool SendState::SendDone(unsigned send)
{
    // An end report whose number is not that of the send started last is ignored.
    if (send != runningSend_)
        return false;
    sending_ = false;
    return true;
}

bool SendState::TakeAnswer(ValueList values, const Uuid& answerId)
{
    const BNFarticle* protocol = FindProtocol(answerId);
    if (!protocol)
        return false;
    std::string bytes;
    // If the compose fails, output_ and the running state stay as they were.
    if (!ComposeFrame(*protocol, std::move(values), bytes))
        return false;
    output_ = std::move(bytes);
    sending_ = false;
    return true;
}

bool SendState::Attach(int kind, std::string_view bytes)
{
    // Appends whatever the current mode is; output_ is not rebuilt here, so call Rebuild to send
    // the new entry.
    if (kind == AttachAscii)
        SlotOf(ModeAscii).entry += AsciiEntryText(bytes);
    else if (kind == AttachHex)
        SlotOf(ModeHex).entry += SpacedHexText(bytes);
    else
        return false;
    return true;
}

void SendState::Load(int mode, int slot, std::vector<SendSlot> asciiSlots, std::vector<SendSlot> hexSlots,
                     std::vector<SendSlot> protoSlots)
{
    mode_ = mode;
    slot_ = slot;
    asciiSlots_ = std::move(asciiSlots);
    hexSlots_ = std::move(hexSlots);
    protoSlots_ = std::move(protoSlots);
}

}  // namespace baudrill
