// Effects the vegetation asks of the fly pool, until the flies' effects are
// built.
#include "app/call_trace.h"
#include "flies/fly_pool.h"

void FlyPool::spawnSmokePuffs(int32_t x, int32_t y, int32_t height, int32_t extra) {
    // TODO: the smoke puffs (type 70) and their draws, with the flies'
    // effects; until then the call is only reported.
    app::traceCall("FlyPool::spawnSmokePuffs", x * 10000 + y);
    (void)height;
    (void)extra;
}

void FlyPool::spawnType71Cloud(int32_t x, int32_t y, int32_t height, int32_t extra) {
    // TODO: the cloud of type-71 flies and their draws, with the flies'
    // effects; until then the call is only reported.
    app::traceCall("FlyPool::spawnType71Cloud", x * 10000 + y);
    (void)height;
    (void)extra;
}
