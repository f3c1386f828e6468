#include "core/Core_ClassRegistry.h"
#include "core/Core_Object.h"
#include "core/Core_SmartPointer.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class Counted : public Core::Object {
public:
    explicit Counted(int* destroyed = nullptr) : destroyed_(destroyed) {}
    ~Counted() override
    {
        if (destroyed_ != nullptr) {
            ++*destroyed_;
        }
    }
    const char* GetClassName() const override { return "Tests::Counted"; }
    std::uint32_t GetSize() const override { return sizeof(Counted); }

private:
    int* destroyed_;
};

} // namespace

QEL_REGISTER_CLASS(Counted, "Tests::Counted")

TEST(SmartPointer, CountsReferencesAndDeletesOnLastRelease)
{
    int destroyed = 0;
    auto* object = new (__FILE__, __LINE__) Counted(&destroyed);
    EXPECT_EQ(object->GetReferenceCount(), 0);
    {
        Core::SmartPointer<Counted> first(object);
        Core::SmartPointer<Counted> second(first);
        EXPECT_EQ(object->GetReferenceCount(), 2);
        second = first;
        first = first;
        EXPECT_EQ(object->GetReferenceCount(), 2);
        second = nullptr;
        EXPECT_EQ(object->GetReferenceCount(), 1);
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 1);
    Core::SmartPointer<Counted> empty(nullptr);
    EXPECT_FALSE(empty);
}

TEST(Object, CopyStartsWithCountZero)
{
    Counted original;
    for (int i = 0; i < 5; ++i) {
        original.AddRef();
    }
    Counted copy(original);
    EXPECT_EQ(copy.GetReferenceCount(), 0);
}

TEST(ClassRegistry, CreatesByNameAndKeepsFirstRegistration)
{
    Core::SmartPointer<Core::Object> object(Core::CreateObject("Tests::Counted"));
    ASSERT_TRUE(object);
    EXPECT_STREQ(object->GetClassName(), "Tests::Counted");
    EXPECT_EQ(object->GetReferenceCount(), 1);

    Core::SmartPointer<Core::Object> plain(Core::CreateObject("Object"));
    ASSERT_TRUE(plain);
    EXPECT_STREQ(plain->GetClassName(), "Object");

    EXPECT_EQ(Core::CreateObject("No::SuchClass"), nullptr);

    Core::ClassRegistrar second("Tests::Counted", []() -> Core::Object* { return nullptr; });
    Core::SmartPointer<Core::Object> again(Core::CreateObject("Tests::Counted"));
    EXPECT_TRUE(again);
}
