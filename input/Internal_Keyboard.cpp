/*
 * Implements the keyboard in its two modes. The hardware keyboard samples the platform's key array
 * on each Update and advances one ButtonState per virtual key. It lists the keys that are down or
 * just released for recording, and queues the presses the platform reported for TakeNextPress. The
 * detached keyboard never samples: its states come only from ImportState or SetFrameEvents. After
 * Clear, hardware updates are skipped until all keys are up or the wait count runs out.
 */
#include "input/Internal_Keyboard.h"

#include "pal/PAL_Keyboard.h"
#include "pal/PAL_PressLatch.h"

#include <algorithm>
#include <cstddef>

namespace Input {

namespace {

constexpr int kFirstNonMouseKey = 6;   // virtual keys and key codes below are mouse buttons and Cancel
constexpr int kLastSampledKey = 254;   // virtual key 255 is never sampled

Keyboard* mainKeyboard = nullptr;
// Room for one record per virtual key, which is the most one ExportState call can write.
KeyTransferRecord exportBuffer[PAL::kVirtualKeyCount];

// Characters of the punctuation keys from KEY_OEM_1 on: without and with Shift.
constexpr char kPunctuation[][2] = {
    {';', ':'}, {'=', '+'}, {',', '<'}, {'-', '_'}, {'.', '>'}, {'/', '?'},
    {'`', '~'}, {'[', '{'}, {'\\', '|'}, {']', '}'}, {'\'', '"'},
};

// Indexed by digit: KEY_0 + 1 with Shift gives kShiftedDigits[1], '!'.
constexpr char kShiftedDigits[] = ")!@#$%^&*(";

bool IsInRange(std::int32_t keyCode, std::int32_t first, std::int32_t last)
{
    return keyCode >= first && keyCode <= last;
}

// Characters that do not depend on Shift, Caps Lock or Num Lock.
char GetFixedChar(std::int32_t keyCode)
{
    switch (keyCode) {
    case KEY_TAB:
        return '\t';
    case KEY_RETURN:
        return '\n';
    case KEY_SPACE:
        return ' ';
    case KEY_MULTIPLY:
        return '*';
    case KEY_ADD:
        return '+';
    case KEY_SUBTRACT:
        return '-';
    case KEY_DIVIDE:
        return '/';
    default:
        return 0;
    }
}

} // namespace

// Presses latched before the keyboard existed are not its own.
KeyboardImp::KeyboardImp(Mode mode) : mode_(mode)
{
    if (IsHardware()) {
        PAL::ForgetLatchedPresses(PAL::PressReader::Keyboard);
    }
}

KeyboardImp::~KeyboardImp()
{
    // Only this keyboard's own entry is cleared. A detached keyboard never sets it.
    if (mainKeyboard == this) {
        mainKeyboard = nullptr;
    }
}

void KeyboardImp::Update()
{
    if (!IsHardware()) {
        return;
    }
    std::uint8_t keys[kStateCount] = {};
    PAL::PollKeyboardState(keys);
    PAL::TakeKeyPresses(platformPresses_);
    // Zeroed before the wait check, so after a skipped update DropPressesOfLastUpdate removes
    // nothing.
    pressesOfLastUpdate_ = 0;
    // A skipped update leaves states_ and the change lists untouched, so GetFrameEvents still
    // returns the last listed frame.
    if (waitingAfterClear_ && KeepWaiting(keys)) {
        return;
    }
    changedKeys_.clear();
    changedStates_.clear();
    // A key is listed while it is down and on the one update in which it comes up, so a held key
    // appears in every frame.
    for (int virtualKey = 0; virtualKey <= kLastSampledKey; ++virtualKey) {
        const bool isDown = (keys[virtualKey] & PAL::kKeyDownBit) != 0;
        ButtonState& state = states_[virtualKey];
        state.Advance(isDown);
        if (isDown || state.released != 0) {
            changedKeys_.push_back(static_cast<std::uint8_t>(virtualKey));
            changedStates_.push_back(state);
        }
    }
    // Queued in the platform's order. The count of accepted presses lets SetFrameEvents remove
    // exactly these when a recorded frame replaces this update.
    for (const std::uint8_t virtualKey : platformPresses_) {
        pressesOfLastUpdate_ += QueuePress(virtualKey) ? 1 : 0;
    }
}

bool KeyboardImp::KeepWaiting(const std::uint8_t (&keys)[kStateCount])
{
    // Example: with kMaxWaitUpdates at 120, updates 1 to 120 are skipped while any key is down.
    // The 121st ends the wait even if a key is still held.
    ++waitCounter_;
    const bool anyDown = std::any_of(keys, keys + kLastSampledKey + 1,
                                     [](std::uint8_t key) { return (key & PAL::kKeyDownBit) != 0; });
    if (waitCounter_ <= kMaxWaitUpdates && anyDown) {
        return true;
    }
    StopWaiting();
    return false;
}

bool KeyboardImp::HasFlag(std::int32_t keyCode, ButtonFlag flag) const
{
    // Codes outside 0 ... 195 give false before any table is read. Aliased codes read the same
    // state, so they answer alike.
    return IsInRange(keyCode, 0, kKeyCodeCount - 1) && states_[GetVirtualKey(keyCode)].*flag != 0;
}

bool KeyboardImp::IsPressed(std::int32_t keyCode)
{
    return HasFlag(keyCode, &ButtonState::pressed);
}

bool KeyboardImp::IsTriggered(std::int32_t keyCode)
{
    return HasFlag(keyCode, &ButtonState::triggered);
}

bool KeyboardImp::IsDown(std::int32_t keyCode)
{
    return HasFlag(keyCode, &ButtonState::down);
}

bool KeyboardImp::IsUp(std::int32_t keyCode)
{
    return HasFlag(keyCode, &ButtonState::released);
}

bool KeyboardImp::AnyKey()
{
    // Scans by virtual key from 6 to the end of states_, so mouse buttons and Cancel never count.
    return std::any_of(states_ + kFirstNonMouseKey, states_ + kStateCount,
                       [](const ButtonState& state) { return state.pressed != 0; });
}

bool KeyboardImp::FindLowestKey(ButtonFlag flag, std::int32_t& keyCode) const
{
    // Scans codes upward, so the first hit is the lowest code. An aliased key reports its lower
    // code because that code is met first.
    for (std::int32_t code = kFirstNonMouseKey; code < kKeyCodeCount; ++code) {
        if (HasFlag(code, flag)) {
            keyCode = code;
            return true;
        }
    }
    return false;
}

bool KeyboardImp::GetPressed(std::int32_t& keyCode)
{
    return FindLowestKey(&ButtonState::pressed, keyCode);
}

bool KeyboardImp::GetTriggered(std::int32_t& keyCode)
{
    return FindLowestKey(&ButtonState::triggered, keyCode);
}

char KeyboardImp::GetKeyAsChar(std::int32_t keyCode)
{
    // Only the left and right Shift keys are read here.
    const bool shift = IsPressed(KEY_LSHIFT) || IsPressed(KEY_RSHIFT);
    if (IsInRange(keyCode, KEY_0, KEY_9)) {
        const int digit = keyCode - KEY_0;
        return shift ? kShiftedDigits[digit] : static_cast<char>('0' + digit);
    }
    if (IsInRange(keyCode, KEY_A, KEY_Z)) {
        // Caps Lock inverts Shift: with both on, the letter is lower case.
        const bool upperCase = PAL::IsKeyToggled(PAL::VirtualKey::CapsLock) != shift;
        return static_cast<char>((upperCase ? 'A' : 'a') + (keyCode - KEY_A));
    }
    if (IsInRange(keyCode, KEY_NUMPAD0, KEY_NUMPAD9) || keyCode == KEY_DECIMAL) {
        // Without Num Lock, the pad digits and the decimal key type nothing.
        if (!PAL::IsKeyToggled(PAL::VirtualKey::NumLock)) {
            return 0;
        }
        return keyCode == KEY_DECIMAL ? '.' : static_cast<char>('0' + (keyCode - KEY_NUMPAD0));
    }
    if (IsInRange(keyCode, KEY_OEM_1, KEY_OEM_7)) {
        // The row comes from the offset and the column is 1 with Shift: KEY_OEM_2 with Shift gives
        // kPunctuation[5][1], '?'.
        return kPunctuation[keyCode - KEY_OEM_1][shift ? 1 : 0];
    }
    return GetFixedChar(keyCode);
}

void KeyboardImp::ClearStates()
{
    std::fill(std::begin(states_), std::end(states_), ButtonState());
}

void KeyboardImp::Clear()
{
    ClearStates();
    waitingPresses_.clear();
    pressesOfLastUpdate_ = 0;
    // The wait counter is not reset here, so a Clear during a wait keeps the count running.
    // StopWaiting zeroes it when the wait ends.
    waitingAfterClear_ = true;
}

void KeyboardImp::StopWaiting()
{
    waitingAfterClear_ = false;
    waitCounter_ = 0;
}

void KeyboardImp::ImportState(const KeyTransferRecord* records, std::uint32_t size)
{
    if (IsHardware()) {
        return;
    }
    // Each import starts from empty, so keys missing from the records read as clear. The wait flag
    // set by Clear is read only by Update, which a detached keyboard leaves at once.
    Clear();
    if (records == nullptr) {
        return;
    }
    // A trailing partial record is ignored: 30 bytes give 2 records.
    const std::uint32_t count = size / sizeof(KeyTransferRecord);
    for (std::uint32_t i = 0; i < count; ++i) {
        // A record naming a virtual key outside the state array is skipped.
        if (IsInRange(records[i].virtualKey, 0, kStateCount - 1)) {
            states_[records[i].virtualKey] = records[i].state;
        }
    }
}

void KeyboardImp::ExportState(const KeyTransferRecord*& records, std::uint32_t& size)
{
    records = nullptr;
    size = 0;
    if (!IsHardware()) {
        return;
    }
    std::uint32_t count = 0;
    for (int virtualKey = 0; virtualKey < kStateCount; ++virtualKey) {
        if (!states_[virtualKey].IsClear()) {
            // Each virtual key writes at most once, so count stays within kStateCount, the
            // buffer's size.
            exportBuffer[count++] = {states_[virtualKey], {0, 0, 0}, virtualKey};
        }
    }
    if (count != 0) {
        records = exportBuffer;
        // Example: three keys that are not clear give 36 bytes.
        size = count * static_cast<std::uint32_t>(sizeof(KeyTransferRecord));
    }
}

bool KeyboardImp::GetFrameEvents(std::vector<std::uint8_t>& keys, std::vector<ButtonState>& states)
{
    if (changedKeys_.empty()) {
        return false;
    }
    // Copied out, so the caller's lists survive the next update.
    keys = changedKeys_;
    states = changedStates_;
    return true;
}

void KeyboardImp::SetFrameEvents(const std::vector<std::uint8_t>& keys, const std::vector<ButtonState>& states)
{
    ClearStates();
    // Entries beyond the shorter of the two vectors are ignored.
    const std::size_t count = std::min(keys.size(), states.size());
    for (std::size_t i = 0; i < count; ++i) {
        states_[keys[i]] = states[i];
    }
    // Order matters. The presses the last update queued are removed before the frame's triggered
    // keys are added, so the frame's presses stand in for the live ones.
    DropPressesOfLastUpdate();
    QueueTriggeredKeys();
}

bool KeyboardImp::TakeNextPress(std::int32_t& keyCode)
{
    if (waitingPresses_.empty()) {
        return false;
    }
    keyCode = waitingPresses_.front();
    waitingPresses_.pop_front();
    return true;
}

bool KeyboardImp::QueuePress(std::uint8_t virtualKey)
{
    const int keyCode = GetKeyCode(virtualKey);
    // Virtual keys that no code names give -1. Like the mouse buttons below 6, they are refused. A
    // full queue refuses too, and callers count only accepted presses.
    if (keyCode < kFirstNonMouseKey || waitingPresses_.size() >= static_cast<std::size_t>(kMaxWaitingPresses)) {
        return false;
    }
    waitingPresses_.push_back(keyCode);
    return true;
}

void KeyboardImp::QueueTriggeredKeys()
{
    // Goes by virtual key, so a frame's presses are queued in key order, each as its lowest code.
    for (int virtualKey = 0; virtualKey < kStateCount; ++virtualKey) {
        if (states_[virtualKey].triggered != 0) {
            QueuePress(static_cast<std::uint8_t>(virtualKey));
        }
    }
}

void KeyboardImp::DropPressesOfLastUpdate()
{
    // Presses already taken cannot be dropped, and the min keeps the erase inside the queue.
    // Example: the update queued 3, then 2 were taken, leaving 1; only that 1 is removed from the
    // back.
    const std::size_t dropped = std::min(pressesOfLastUpdate_, waitingPresses_.size());
    waitingPresses_.erase(waitingPresses_.end() - static_cast<std::ptrdiff_t>(dropped), waitingPresses_.end());
    pressesOfLastUpdate_ = 0;
}

Core::SmartPointer<Keyboard> CreateMainKeyboard()
{
    // Each call replaces the stored main keyboard. An earlier one goes on existing but is no
    // longer returned by GetMainKeyboard.
    Core::SmartPointer<Keyboard> keyboard(new (__FILE__, __LINE__) KeyboardImp(KeyboardImp::MODE_HARDWARE));
    mainKeyboard = keyboard.Get();
    return keyboard;
}

Core::SmartPointer<Keyboard> CreateDetachedKeyboard()
{
    return Core::SmartPointer<Keyboard>(new (__FILE__, __LINE__) KeyboardImp(KeyboardImp::MODE_DETACHED));
}

Keyboard* GetMainKeyboard()
{
    return mainKeyboard;
}

} // namespace Input
