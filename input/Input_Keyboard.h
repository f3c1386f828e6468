#pragma once

#include "core/Core_Object.h"
#include "core/Core_SmartPointer.h"
#include "input/Input_ButtonState.h"
#include "input/Input_KeyCodes.h"

#include <cstdint>
#include <vector>

namespace Input {

// One key's state exchanged with a remote peer: 12 bytes, little-endian.
struct KeyTransferRecord {
    ButtonState state;
    std::uint8_t padding[3] = {0, 0, 0};
    std::int32_t virtualKey = 0;
};

static_assert(sizeof(KeyTransferRecord) == 12, "peers exchange 12-byte key records");

// The polled keyboard. Callers name keys by engine key code (Input_KeyCodes.h);
// states are kept per virtual key. After a clear the keyboard stays silent until
// every key is up, so a key that ended one screen does not trigger the next.
class Keyboard : public Core::Object {
public:
    // Samples the whole keyboard (hardware keyboard only).
    virtual void Update() = 0;
    virtual bool IsPressed(std::int32_t keyCode) = 0;
    virtual bool IsTriggered(std::int32_t keyCode) = 0;
    virtual bool IsDown(std::int32_t keyCode) = 0;
    virtual bool IsUp(std::int32_t keyCode) = 0;
    // Some key other than the mouse buttons is pressed.
    virtual bool AnyKey() = 0;
    // The lowest pressed (triggered) key code from 6 on; false when there is none.
    virtual bool GetPressed(std::int32_t& keyCode) = 0;
    virtual bool GetTriggered(std::int32_t& keyCode) = 0;
    // The character the key types on a US layout, 0 for none.
    virtual char GetKeyAsChar(std::int32_t keyCode) = 0;
    // Forgets every key state and waits until all keys are up again.
    virtual void Clear() = 0;
    virtual void StopWaiting() = 0;
    // Takes a peer's key records (detached keyboard only); size is in bytes.
    virtual void ImportState(const KeyTransferRecord* records, std::uint32_t size) = 0;
    // Hands out a record for every key whose state is not clear (hardware keyboard
    // only; null and 0 when there is none). The buffer is shared and overwritten by
    // the next export.
    virtual void ExportState(const KeyTransferRecord*& records, std::uint32_t& size) = 0;
    // The virtual keys listed by the last update with their states; false when none.
    virtual bool GetFrameEvents(std::vector<std::uint8_t>& keys, std::vector<ButtonState>& states) = 0;
    // Replaces every key state with a recorded frame.
    virtual void SetFrameEvents(const std::vector<std::uint8_t>& keys, const std::vector<ButtonState>& states) = 0;
    // The key whose press stops a playing replay; Escape at construction.
    virtual void SetInterruptKey(std::int32_t keyCode) = 0;
    virtual std::int32_t GetInterruptKey() = 0;
    // Takes the oldest key press not taken yet (engine key code, from 6 on); false when
    // none waits. The hardware keyboard keeps every press the platform reported, in the
    // order they came, so that keys typed within one frame are all there; a recorded
    // frame adds the keys that went down in it, in key order, in place of the last
    // update's. A clear forgets them.
    virtual bool TakeNextPress(std::int32_t& keyCode) = 0;
};

// A new hardware keyboard, also stored as the main keyboard.
Core::SmartPointer<Keyboard> CreateMainKeyboard();
// A new detached keyboard, fed from replays or the network; not stored.
Core::SmartPointer<Keyboard> CreateDetachedKeyboard();
// The last main keyboard created (null before the first).
Keyboard* GetMainKeyboard();

} // namespace Input
