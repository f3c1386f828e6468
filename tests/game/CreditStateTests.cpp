#include "core/Core_ClassRegistry.h"
#include "core/Core_MemoryFile.h"
#include "game/RVN_CreditState.h"
#include "tests/game/GameTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using CreditStateTest = GameTests::GameTest;

constexpr std::int32_t kWeek1 = 2;
constexpr std::int32_t kDevelopers = 11;

Core::SmartPointer<CreditState> MakeCredits()
{
    return Core::SmartPointer<CreditState>(static_cast<CreditState*>(Core::CreateObject("CreditState")));
}

// The page machine travels with the level's record, through the class registry as a
// saved level is read back; a record naming a page the machine lacks is dropped.
TEST_F(CreditStateTest, ThePageMachineTravelsWithTheLevelsRecord)
{
    const Core::SmartPointer<CreditState> credits = MakeCredits();
    credits->Update(0.0f); // enters the first page
    credits->GetPageMachine()->SetPending(kWeek1);
    credits->Update(0.0f);
    Core::MemoryFile saved;
    credits->Save(saved);
    std::vector<unsigned char> record(saved.GetData(), saved.GetData() + saved.GetSize());

    const Core::SmartPointer<CreditState> read = MakeCredits();
    Core::MemoryFile stream(record.data(), static_cast<std::uint32_t>(record.size()));
    read->Load(stream);
    EXPECT_FALSE(stream.HasError());
    EXPECT_EQ(read->GetPageMachine()->GetCurrent(), kWeek1);

    // The record ends with the time on the page, the current, pending and initial
    // page and the starting flag.
    const std::int32_t unknownPage = 16;
    std::memcpy(record.data() + record.size() - 13, &unknownPage, sizeof(unknownPage));
    const Core::SmartPointer<CreditState> damaged = MakeCredits();
    Core::MemoryFile damagedStream(record.data(), static_cast<std::uint32_t>(record.size()));
    damaged->Load(damagedStream);
    EXPECT_EQ(damaged->GetPageMachine()->GetCurrent(), kDevelopers);
    damaged->Update(0.0f);
}

} // namespace
