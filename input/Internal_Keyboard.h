#pragma once

#include "input/Input_Keyboard.h"
#include "pal/PAL_Keyboard.h"

#include <cstddef>
#include <deque>

struct luaL_Reg;

namespace Input {

// The keyboard in one of two modes: the hardware keyboard samples the platform's
// whole-keyboard state; the detached keyboard is fed from replays or the network.
class KeyboardImp : public Keyboard {
public:
    enum Mode : std::int32_t {
        MODE_HARDWARE = 0,
        MODE_DETACHED = 1,
    };

    // Updates skipped at most while waiting for all keys to be up after a clear.
    static constexpr std::int32_t kMaxWaitUpdates = 120;
    // Key presses kept until taken, far more than anyone types ahead; later ones are dropped.
    static constexpr std::int32_t kMaxWaitingPresses = 64;

    explicit KeyboardImp(Mode mode);
    ~KeyboardImp() override;

    const char* GetScriptClassName() const override { return "KeyboardImp"; }
    // The script methods of "KeyboardImp", ending with an empty entry.
    static const luaL_Reg* ScriptMethods();

    void Update() override;
    bool IsPressed(std::int32_t keyCode) override;
    bool IsTriggered(std::int32_t keyCode) override;
    bool IsDown(std::int32_t keyCode) override;
    bool IsUp(std::int32_t keyCode) override;
    bool AnyKey() override;
    bool GetPressed(std::int32_t& keyCode) override;
    bool GetTriggered(std::int32_t& keyCode) override;
    char GetKeyAsChar(std::int32_t keyCode) override;
    void Clear() override;
    void StopWaiting() override;
    void ImportState(const KeyTransferRecord* records, std::uint32_t size) override;
    void ExportState(const KeyTransferRecord*& records, std::uint32_t& size) override;
    bool GetFrameEvents(std::vector<std::uint8_t>& keys, std::vector<ButtonState>& states) override;
    void SetFrameEvents(const std::vector<std::uint8_t>& keys, const std::vector<ButtonState>& states) override;
    void SetInterruptKey(std::int32_t keyCode) override { interruptKey_ = keyCode; }
    std::int32_t GetInterruptKey() override { return interruptKey_; }
    bool TakeNextPress(std::int32_t& keyCode) override;

private:
    // One state per virtual key.
    static constexpr int kStateCount = PAL::kVirtualKeyCount;

    bool IsHardware() const { return mode_ == MODE_HARDWARE; }
    // Counts a waiting update; true while the update is to be skipped.
    bool KeepWaiting(const std::uint8_t (&keys)[kStateCount]);
    bool HasFlag(std::int32_t keyCode, ButtonFlag flag) const;
    bool FindLowestKey(ButtonFlag flag, std::int32_t& keyCode) const;
    void ClearStates();
    // Keeps a press of the virtual key when it is a key (no mouse button) and there is room.
    bool QueuePress(std::uint8_t virtualKey);
    void QueueTriggeredKeys();
    // A recorded frame replaces the presses the last update added.
    void DropPressesOfLastUpdate();

    ButtonState states_[kStateCount];
    Mode mode_;
    std::vector<std::uint8_t> changedKeys_;
    std::vector<ButtonState> changedStates_;
    std::deque<std::int32_t> waitingPresses_;
    std::size_t pressesOfLastUpdate_ = 0;
    std::vector<std::uint8_t> platformPresses_;
    std::int32_t interruptKey_ = KEY_ESCAPE;
    std::int32_t waitCounter_ = 0;
    bool waitingAfterClear_ = true;
};

} // namespace Input
