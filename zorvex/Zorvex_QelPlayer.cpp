/*
 * Builds session players and gives each one an id from a counter shared by every player. A
 * player's input is read from the game's main devices or from devices set on it. The player is
 * written to and read from the fixed-order network record, and exposed to scripts. WriteRecord and
 * ReadRecord must keep the same field order: id, host byte, address, name.
 */
#include "zorvex/Zorvex_QelPlayer.h"

#include "core/Core_ScriptObject.h"
#include "input/Input_Keyboard.h"
#include "input/Input_Mouse.h"
#include "zorvex/Zorvex_NetPayload.h"

#include <algorithm>
#include <climits>

namespace Zorvex {

namespace {

// Shared by every QelPlayer in the process, and never reset here.
std::int32_t playerIdCounter = 0;

} // namespace

QelPlayer::QelPlayer() = default;

QelPlayer::QelPlayer(lua_State*) : QelPlayer() {}

QelPlayer::~QelPlayer() = default;

// The flags are stored as bytes holding 0 or 1.
QelPlayer::QelPlayer(const Core::String& name, bool local, bool host, const Network::Address& address)
    : name_(name), local_(local ? 1 : 0), host_(host ? 1 : 0), address_(address)
{
}

void QelPlayer::AssignNewID()
{
    id_ = ++playerIdCounter;
}

Input::Keyboard* QelPlayer::GetKeyboard() const
{
    // Only a player that is both local and the host uses the game's main devices. Any other player
    // returns whatever SetInputDevices last gave it, which may be null.
    return IsLocal() && IsHost() ? Input::GetMainKeyboard() : keyboard_.Get();
}

Input::Mouse* QelPlayer::GetMouse() const
{
    return IsLocal() && IsHost() ? Input::GetMainMouse() : mouse_.Get();
}

void QelPlayer::SetInputDevices(const Core::SmartPointer<Input::Keyboard>& keyboard,
                                const Core::SmartPointer<Input::Mouse>& mouse)
{
    keyboard_ = keyboard;
    mouse_ = mouse;
}

std::int32_t QelPlayer::GetRecordSize() const
{
    // For example, the name "Ann" gives 21 + 3 + 1 = 25 bytes.
    return static_cast<std::int32_t>(kRecordHeaderSize + name_.Size() + 1);
}

void QelPlayer::WriteRecord(PayloadWriter& writer) const
{
    writer.WriteInt32(id_);
    writer.WriteByte(host_);
    writer.WriteAddress(address_);
    writer.WriteString(name_);
}

bool QelPlayer::ReadRecord(const std::uint8_t* source, std::uint32_t count)
{
    // The count is clamped to INT32_MAX so that the signed length handed to the reader never turns
    // negative.
    PayloadReader reader(source, static_cast<std::int32_t>(std::min<std::uint32_t>(count, INT32_MAX)));
    const std::int32_t id = reader.ReadInt32();
    const std::uint8_t host = reader.ReadByte();
    const Network::Address address = reader.ReadAddress();
    Core::String name = reader.ReadString(kMaxNameBytes);
    // Failure is checked once, after all the reads, and the fields below are assigned only when
    // they all succeeded.
    if (!reader.Ok()) {
        return false;
    }
    id_ = id;
    // Any nonzero host byte becomes 1.
    host_ = host != 0 ? 1 : 0;
    address_ = address;
    name_ = std::move(name);
    return true;
}

int QelPlayer::PushToScript(lua_State* state)
{
    return Core::PushScriptObject(state, this, GetScriptClassName());
}

} // namespace Zorvex
