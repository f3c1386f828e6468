/*
 * Checks that values given to a sprite's Lua network hooks cross a synchronisation record intact.
 * SetSent stores the values, the sender's NetworkSyncSend hook saves them into a record, and the
 * record's bytes are copied into a separate reading. The receiver's NetworkSyncReceive hook then
 * loads them, and Report returns them. SetUp writes the script before making the sprites, because
 * each sprite runs it as it is made. Outside the hooks, saving and loading give back nothing and
 * no stream is attached.
 */
#include "tests/zorvex/ScriptBindingFixture.h"

#include "zorvex/Zorvex_NetworkFile.h"
#include "zorvex/Zorvex_Sprite.h"

namespace ZorvexTests {
namespace {

using Zorvex::Sprite;

// Two sprites running one script that adds values to their synchronisation records
// and keeps the values it reads back.
class NetworkDataScriptTests : public ScriptBindingFixture {
protected:
    void SetUp() override
    {
        ScriptBindingFixture::SetUp();
        // When the fixture skipped the test, no script is written and sender and receiver stay
        // null.
        if (IsSkipped()) {
            return;
        }
        // pack keeps the argument count in n so that nils survive the table. unpack(sent, 1,
        // sent.n) then passes exactly that many values back out.
        WriteScript("SyncProbe.lua", R"(
local function pack(...) return { n = select('#', ...), ... } end
function SetSent(...) sent = pack(...) end
function NetworkSyncSend() self:SaveNetworkData(unpack(sent, 1, sent.n)) end
function NetworkSyncReceive() got = pack(self:LoadNetworkData()) end
function Report() return got.n, got[1], got[2] end
)");
        sender = MakeScripted("sender");
        receiver = MakeScripted("receiver");
    }

    Sprite* MakeScripted(const char* name)
    {
        auto* sprite = QEL_NEW Sprite(State());
        sprite->SetScript("SyncProbe.lua");
        sprite->RunScript(false);
        Front().AddGameObject(sprite);
        SetGlobal(name, sprite);
        return sprite;
    }

    Sprite* sender = nullptr;
    Sprite* receiver = nullptr;
};

TEST_F(NetworkDataScriptTests, TheReceiversHookReadsWhatTheSendersHookWrote)
{
    for (int tick = 1; tick <= 3; ++tick) {
        // A new record and reading are made each tick, so tick 3's reading holds only tick 3's
        // values.
        Run("sender:ObjectFunction('SetSent', 0, " + std::to_string(tick) + ", 'x')");
        Zorvex::NetworkFile record;
        sender->NetworkSyncSend(record);
        Zorvex::NetworkFile reading(record.GetData(), record.GetSize());
        receiver->NetworkSyncReceive(reading);
        EXPECT_FALSE(reading.HasError());
        EXPECT_EQ(reading.GetRemaining(), 0u) << "the block sits inside the record and is read whole";
        // Report returns got.n, got[1] and got[2], so on tick 3 the receiver must show "2 3 x":
        // two values, tick and 'x', were loaded.
        EXPECT_EQ(Results("return receiver:ObjectFunction('Report', 3)"), "2 " + std::to_string(tick) + " x");
    }
}

TEST_F(NetworkDataScriptTests, OutsideTheNetworkHooksNothingIsWrittenOrRead)
{
    EXPECT_EQ(Results("return sender:SaveNetworkData(1, 2)"), "");
    EXPECT_EQ(Results("return sender:LoadNetworkData()"), "");
    EXPECT_EQ(sender->GetNetworkDataStream(), nullptr);
}

} // namespace
} // namespace ZorvexTests
