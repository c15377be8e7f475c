#include "content/cast_names.h"

namespace {

// Our own cast. Each name is also a folder name: lower case, no blanks.
const char* const kCastNames[CAST_COUNT] = {
    "none",
    "ardis", "bexley", "corwin", "dalia", "emrys",  // 1-5: the first three present the demo's hints
    "fenna", "galen", "hollis", "isolde", "jaro",
    "kestrel", "lorne", "marisol", "nico", "orla",
    "pell", "quill", "rhea", "soren", "tamsin",
    // 21-26: the visitors. Their names are also their kinds' sprite
    // folders and templates.
    "tourist_dad", "tourist_mum", "tourist_boy", "tourist_girl",
    "android",
    "fribulan",
};

}  // namespace

const char* castName(int32_t castIndex) {
    if (castIndex < 0 || castIndex >= CAST_COUNT) return nullptr;
    return kCastNames[castIndex];
}
