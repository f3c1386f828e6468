/*
 * Defines the thirty named driver and loader methods of MyLevelFactory with macros, and gathers
 * the drivers into a constant table indexed by level, then layer. Each driver builds its layer's
 * content rows and then loads that layer's static collisions. RunLayerDriver calls the table entry
 * through a member pointer on this factory, so BuildLevel can reach each named driver by index
 * alone.
 */
#include "game/levels/RVN_LevelTable.h"
#include "game/levels/RVN_MyLevelFactory.h"

// The drivers and loaders of the level layers under their own names. Every one of
// them does the same for its own level and layer, so they are written once here.
#define RVN_LAYER_OPERATIONS(level, layer)                                                                             \
    void MyLevelFactory::BuildLevel##level##Layer##layer()                                                             \
    {                                                                                                                  \
        BuildLayerContent(level, layer);                                                                               \
        LoadLevel##level##Layer##layer##Collisions();                                                                  \
    }                                                                                                                  \
    void MyLevelFactory::LoadLevel##level##Layer##layer##Collisions() { LoadLayerCollisions(level, layer); }
// Expands the three layers of one level; passed to RVN_FOR_EACH_LEVEL below, it yields sixty
// definitions for levels 0 to 9.
#define RVN_LEVEL_OPERATIONS(level)                                                                                    \
    RVN_LAYER_OPERATIONS(level, 0) RVN_LAYER_OPERATIONS(level, 1) RVN_LAYER_OPERATIONS(level, 2)

RVN_FOR_EACH_LEVEL(RVN_LEVEL_OPERATIONS)

namespace {

using LayerDriver = void (MyLevelFactory::*)();

// One braced row of three member pointers per level; the trailing comma lets ten expansions form a
// single initializer list.
#define RVN_LEVEL_DRIVERS(level)                                                                                       \
    {&MyLevelFactory::BuildLevel##level##Layer0, &MyLevelFactory::BuildLevel##level##Layer1,                           \
     &MyLevelFactory::BuildLevel##level##Layer2},

constexpr std::array<std::array<LayerDriver, kLayersPerLevel>, kLevelCount> kLayerDrivers = {
    {RVN_FOR_EACH_LEVEL(RVN_LEVEL_DRIVERS)}};

} // namespace

// BuildLevel passes only an index that CreateLevel has range-checked, and layers 0 to 2.
void MyLevelFactory::RunLayerDriver(std::size_t index, std::size_t layer)
{
    (this->*kLayerDrivers[index][layer])();
}
