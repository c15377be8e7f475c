#pragma once
// Interface control sprites. For now only the 500 x 500 scratch image that
// the hit tests draw into and the masked blitters read their masks from
// (render target 2).
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int32_t SCRATCH_IMAGE_SIZE = 500;

class ControlGraphics {
public:
    uint16_t* scratch = nullptr;
    int32_t scratchWidthLimit = 0;
    int32_t scratchHeightLimit = 0;
    int32_t scratchPitch = 0;  // pixels per row of what was last drawn into the scratch image

    void allocScratchImage();
    // Pixels the scratch image holds (0 before it is allocated).
    int64_t scratchCapacity() const {
        return scratch == nullptr ? 0 : static_cast<int64_t>(scratchWidthLimit) * scratchHeightLimit;
    }

    void reset();

private:
    std::vector<uint16_t> scratchMemory_;
};

extern ControlGraphics gControlGraphics;
