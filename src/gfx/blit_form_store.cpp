// The image store's blit forms: made for every drawable 16-bit image when
// its set or picture is loaded, kept with the slot or picture, and gone
// with it, so that a form never outlives the stream it was made from.
#include <limits>

#include "gfx/blit_form.h"
#include "gfx/gfx_manager.h"
#include "gfx/picture_file.h"

namespace {

// Entries keep the count of a form's spans in 16 bits.
constexpr size_t MOST_ENTRY_CONTROLS = std::numeric_limits<uint16_t>::max();
constexpr int64_t NO_FORM = -1;

// The end counts: an image of no lines has a form of no bytes there.
bool within(const uint8_t* p, const std::vector<uint8_t>& v) {
    return p != nullptr && !v.empty() && p >= v.data() && p <= v.data() + v.size();
}

}  // namespace

void GfxManager::releaseSlotForms(int32_t slot) {
    SlotData& own = slotData_[static_cast<size_t>(slot)];
    if (!own.forms.empty()) {
        for (int32_t n = own.formFirst; n < own.formFirst + own.formCount; ++n) {
            if (n < 0 || n >= IMAGE_NUMBER_COUNT) continue;
            ImageEntry& e = gImageTables.images[n];
            if (!within(e.form, own.forms)) continue;
            e.form = nullptr;
            e.formControls = 0;
        }
    }
    std::vector<uint8_t>().swap(own.forms);
    own.formFirst = 0;
    own.formCount = 0;
}

void GfxManager::buildSlotForms(int32_t slot, int32_t first, int32_t count, const std::vector<ImageCopy>& plan) {
    releaseSlotForms(slot);
    SlotData& own = slotData_[static_cast<size_t>(slot)];
    std::vector<int64_t> at(static_cast<size_t>(count), NO_FORM);
    std::vector<uint16_t> controls(static_cast<size_t>(count), 0);
    for (int32_t k = 0; k < count; ++k) {
        const ImageEntry& e = gImageTables.images[first + k];
        if (!e.drawableAs(StreamEncoding::Colour16)) continue;
        // A repeated image shares its predecessor's stream, and so its form.
        if (k > 0 && plan[static_cast<size_t>(k)].repeat && gImageTables.images[first + k - 1].data == e.data) {
            at[static_cast<size_t>(k)] = at[static_cast<size_t>(k - 1)];
            controls[static_cast<size_t>(k)] = controls[static_cast<size_t>(k - 1)];
            continue;
        }
        const size_t before = own.forms.size();
        size_t c = 0;
        // A form larger than its stream, or with more spans than the entry
        // counts, is not kept: that image draws from its stream.
        if (appendBlitForm16(e.data, e.bytes, e.bytes, own.forms, &c) && c <= MOST_ENTRY_CONTROLS) {
            at[static_cast<size_t>(k)] = static_cast<int64_t>(before);
            controls[static_cast<size_t>(k)] = static_cast<uint16_t>(c);
        } else {
            own.forms.resize(before);
        }
    }
    own.forms.shrink_to_fit();
    own.formFirst = first;
    own.formCount = count;
    for (int32_t k = 0; k < count; ++k) {
        ImageEntry& e = gImageTables.images[first + k];
        const int64_t offset = at[static_cast<size_t>(k)];
        e.form = offset == NO_FORM ? nullptr : own.forms.data() + offset;
        e.formControls = offset == NO_FORM ? 0 : controls[static_cast<size_t>(k)];
    }
}

void GfxManager::buildPictureForm(int32_t picture) {
    std::vector<uint8_t>& form = pictureForms_[picture];
    form.clear();
    pictureFormControls_[picture] = 0;
    const StreamBytes s = pictureBytes(picture);
    size_t controls = 0;
    const size_t bytes = static_cast<size_t>(s.end - s.data);
    if (s.data != nullptr && appendBlitForm16(s.data, bytes, bytes, form, &controls)) {
        form.shrink_to_fit();
        pictureFormControls_[picture] = static_cast<uint32_t>(controls);
    } else {
        std::vector<uint8_t>().swap(form);
    }
}

GfxManager::FormMemory GfxManager::blitFormMemory() const {
    FormMemory m;
    for (const SlotData& own : slotData_) {
        m.formBytes += own.forms.size();
        // Repeated images share their predecessor's stream and form.
        const uint8_t* last = nullptr;
        for (int32_t n = own.formFirst; n < own.formFirst + own.formCount; ++n) {
            const ImageEntry& e = gImageTables.images[n];
            if (e.data == last) continue;
            last = e.data;
            if (!within(e.form, own.forms)) {
                if (e.drawableAs(StreamEncoding::Colour16)) ++m.imagesWithout;
                continue;
            }
            m.streamBytes += e.bytes;
            ++m.images;
        }
    }
    for (int32_t p = 0; p < PICTURE_RECORDS; ++p) {
        if (pictureForms_[p].empty()) continue;
        m.formBytes += pictureForms_[p].size();
        m.streamBytes += pictures[p].fileBytes - PICTURE_HEAD_BYTES;
        ++m.images;
    }
    return m;
}
