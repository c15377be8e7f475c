#include "content/fly_hit_damage.h"

namespace {

constexpr FlyHitDamage ROWS[] = {
    {25, 40},   // a laser bolt
    {33, 60},   // spit and the fribulan's shot
    {44, 400},  // a missile
    {45, 20},   // fire
    {46, 150},  // a cluster shell
};

}  // namespace

int32_t flyHitDamage(int32_t flyType) {
    for (const FlyHitDamage& row : ROWS)
        if (row.flyType == flyType) return row.damage;
    return 0;
}
