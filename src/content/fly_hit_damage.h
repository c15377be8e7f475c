#pragma once
// The damage a fly of a type does to what it hits, for the damage that
// goes by the type of the fly alone. Our own rows: a few of the shots and
// shells; a type not listed does no damage this way.
#include <cstdint>

struct FlyHitDamage {
    int16_t flyType;
    int16_t damage;
};

// The damage of a fly type, 0 for a type without a row.
int32_t flyHitDamage(int32_t flyType);
