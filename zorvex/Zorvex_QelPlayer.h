#pragma once

#include "core/Core_Object.h"
#include "core/Core_SmartPointer.h"
#include "core/Core_String.h"
#include "network/Network_Address.h"

#include <cstdint>

namespace Input {
class Keyboard;
class Mouse;
} // namespace Input

struct luaL_Reg;

namespace Zorvex {

class PayloadWriter;

// One participant of a network session: the host's own player or a client's.
// Every peer keeps all of them in its layer's all-players group. On the host
// each player carries a detached keyboard and mouse fed by that client's input
// messages, so objects it owns read "their" player's input.
class QelPlayer : public Core::Object {
public:
    // The player record: int32 id, byte host flag, 16-byte socket address, name
    // and its terminating zero.
    static constexpr std::uint32_t kRecordHeaderSize = 21;
    // The longest name a player may have, in bytes, wherever a record is read.
    static constexpr std::uint32_t kMaxNameBytes = 256;

    QelPlayer();
    // Script construction: reads nothing from the script; the same as the default.
    explicit QelPlayer(lua_State* state);
    QelPlayer(const Core::String& name, bool local, bool host, const Network::Address& address);
    ~QelPlayer() override;

    const Core::String& GetName() const { return name_; }
    std::int32_t GetID() const { return id_; }
    void SetID(std::int32_t id) { id_ = id; }
    // Takes the next id of the process-wide player counter (the first is 1).
    void AssignNewID();
    bool IsLocal() const { return local_ != 0; }
    bool IsHost() const { return host_ != 0; }
    const Network::Address& GetAddress() const { return address_; }
    void SetAddress(const Network::Address& address) { address_ = address; }
    bool IsSynchronised() const { return synchronised_ != 0; }
    void SetSynchronised() { synchronised_ = 1; }
    // Milliseconds; 0 until the host measured one.
    double GetPingTime() const { return pingTime_; }
    void SetPingTime(double milliseconds) { pingTime_ = milliseconds; }

    // The game's own devices for the host's own player; otherwise the replicated
    // ones (null on clients, and before the host gave the player any).
    Input::Keyboard* GetKeyboard() const;
    Input::Mouse* GetMouse() const;
    void SetInputDevices(const Core::SmartPointer<Input::Keyboard>& keyboard,
                         const Core::SmartPointer<Input::Mouse>& mouse);
    // The replicated keyboard alone (null on the host's own player's side too).
    Input::Keyboard* GetReplicatedKeyboard() const { return keyboard_.Get(); }

    // 22 + name length.
    std::int32_t GetRecordSize() const;
    // Appends the record (GetRecordSize bytes).
    void WriteRecord(PayloadWriter& writer) const;
    // Reads a record from the first count bytes: id, host flag, address (host text
    // rebuilt from the IPv4 address) and name. False, leaving the player unchanged,
    // when the record does not fit in count bytes, its name has no terminating
    // zero inside them or is longer than kMaxNameBytes, or its address is not IPv4.
    bool ReadRecord(const std::uint8_t* source, std::uint32_t count);

    int PushToScript(lua_State* state) override;
    // The script methods of "QelPlayer" (Zorvex_QelPlayerScript.cpp).
    static const luaL_Reg* ScriptMethods();
    const char* GetClassName() const override { return "Zorvex::QelPlayer"; }
    const char* GetScriptClassName() const override { return "QelPlayer"; }
    std::uint32_t GetSize() const override { return sizeof(QelPlayer); }

private:
    Core::SmartPointer<Input::Keyboard> keyboard_;
    Core::SmartPointer<Input::Mouse> mouse_;
    Core::String name_;
    std::int32_t id_ = 0;
    std::uint8_t local_ = 0;
    std::uint8_t host_ = 0;
    Network::Address address_;
    std::uint8_t synchronised_ = 0;
    double pingTime_ = 0.0;
};

} // namespace Zorvex
