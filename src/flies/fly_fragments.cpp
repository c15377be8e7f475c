#include "app/call_trace.h"
#include "app/random_table.h"
#include "flies/fly_pool.h"

void FlyPool::scatterFragments(int32_t x, int32_t y, int32_t, int32_t n) {
    // TODO: create the type-6 fragment flies standing at their points, with
    // their actions and vertical speeds. The draws are the ones they take
    // from the shared table: the count, then a point and a speed each.
    app::traceCall("FlyPool::scatterFragments", x << 16 | (y & 0xFFFF));
    const int32_t count = gRandomTable.next() % 10 + 4 * n;
    for (int32_t i = 0; i < count; ++i) {
        gRandomTable.skip();
        gRandomTable.skip();
    }
}
