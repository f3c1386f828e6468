// Seeds: two circle objects that meet in a pass, beside a static circle and a static
// segment, then a copy, a removal and another pass.

#include "fuzz/support/OperationSeeds.h"

namespace CollisionOperationsSeeds {

using FuzzSeeds::OperationBytes;

enum Operation : std::uint8_t {
    SetGrid = 1,
    AddDynamic = 2,
    AddCircle = 3,
    AddSegment = 4,
    Remove = 5,
    SetPosition = 6,
    Pass = 14,
    AddCopy = 15,
};

// One frame: a square of half-size 5 with a circle of radius 5 and a hot spot.
OperationBytes Actor()
{
    OperationBytes ops;
    ops.Byte(0).Byte(0).Wholes({5, -5, 5, -5}).Byte(0).Byte(2);
    ops.Byte(0).Wholes({0, 0, 5}).Int32(1).Byte(0);
    ops.Byte(2).Wholes({0, 5}).Byte(0);
    return ops;
}

OperationBytes Meeting()
{
    OperationBytes ops = Actor();
    ops.Byte(SetGrid).Index(0).Wholes({-100, -100}).Int32(200).Int32(200).Int32(50);
    ops.Byte(AddDynamic).Byte(0).Byte(0).Byte(0).Byte(0).Byte(0).Wholes({-20, 0});
    ops.Byte(AddDynamic).Byte(0).Byte(0).Byte(0).Byte(0).Byte(0).Wholes({20, 0});
    ops.Byte(AddCircle).Wholes({0, 30, 10}).Byte(0).Byte(0);
    ops.Byte(AddSegment).Wholes({-50, -20, 50, -20}).Byte(0).Byte(0);
    ops.Byte(SetPosition).Index(0).Wholes({10, 0});
    ops.Byte(SetPosition).Index(1).Wholes({-10, 0});
    ops.Byte(Pass).Fraction(1);
    return ops;
}

std::vector<FuzzSeeds::Seed> MakeSeeds()
{
    OperationBytes more = Meeting();
    more.Byte(AddCopy).Index(0).Wholes({0, -10}).Byte(Remove).Index(1).Byte(SetPosition).Index(4).Wholes({0, 20});
    more.Byte(Pass).Fraction(1);
    return {{"meeting", Meeting().Get()}, {"copy-and-remove", more.Get()}};
}

} // namespace CollisionOperationsSeeds

QUIVALA_FUZZ_SEEDS(collision_operations, CollisionOperationsSeeds::MakeSeeds)
