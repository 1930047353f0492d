#include "worker/imaging/JpegCoefficients.h"

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include <jerror.h>

#include "worker/imaging/Codec.h"
#include "worker/imaging/JpegScans.h"

namespace imaging {

// One component's blocks: the coefficients read, packed a block after another, a mask of
// the other refined ones that are not zero, and a window of whole blocks for libjpeg to use.
// A scan touches only its own band of coefficients, so only those go in and out of the window;
// a first scan writes its band's values without reading what the window held there.
struct CompactCoefficients::Array {
    CoefficientUse use;
    JDIMENSION blocksPerRow = 0;
    JDIMENSION rows = 0;
    JDIMENSION maxAccess = 0;
    std::vector<int> readPositions;  // the positions of `use.read`, in their packed order
    // From the job's budget, in memory that stays untouched until a scan writes it; `nonzero`
    // holds a mask a block, when some refined coefficient is not read.
    std::vector<JCOEF, BudgetAllocator<JCOEF>> packed;
    std::vector<uint64_t, BudgetAllocator<uint64_t>> nonzero;
    std::vector<JCOEF> window;  // DCTSIZE2 coefficients a block
    std::vector<JBLOCKROW> windowRows;
    JDIMENSION windowStart = 0;
    JDIMENSION windowCount = 0;
    bool windowDirty = false;

    // The band in the window: its read coefficients (position, packed index) and flagged ones.
    uint64_t band = 0;
    std::vector<std::pair<int, int>> bandRead;
    std::vector<int> bandFlagged;
    uint64_t bandFlaggedMask = 0;

    uint64_t Flagged() const { return use.refined & ~use.read; }

    void SetBand(uint64_t coefficients) {
        if (coefficients == band && !bandRead.empty()) return;
        band = coefficients;
        bandRead.clear();
        bandFlagged.clear();
        for (size_t i = 0; i < readPositions.size(); ++i)
            if (band >> readPositions[i] & 1) bandRead.push_back({readPositions[i], int(i)});
        bandFlaggedMask = band & Flagged();
        for (uint64_t rest = bandFlaggedMask; rest; rest &= rest - 1)
            bandFlagged.push_back(std::countr_zero(rest));
    }

    JCOEF* WindowBlock(JDIMENSION r, JDIMENSION b) {
        return &window[(size_t(r) * blocksPerRow + b) * DCTSIZE2];
    }

    void Pack() {
        const size_t stride = readPositions.size();
        for (JDIMENSION r = 0; r < windowCount && windowStart + r < rows; ++r) {
            for (JDIMENSION b = 0; b < blocksPerRow; ++b) {
                const size_t block = size_t(windowStart + r) * blocksPerRow + b;
                const JCOEF* from = WindowBlock(r, b);
                JCOEF* to = &packed[block * stride];
                for (const auto& [position, index] : bandRead) to[index] = from[position];
                if (bandFlagged.empty()) continue;
                uint64_t mask = nonzero[block] & ~bandFlaggedMask;
                for (int position : bandFlagged) mask |= uint64_t(from[position] != 0) << position;
                nonzero[block] = mask;
            }
        }
    }

    // While a scan is read a flagged coefficient that is not zero comes back as 1, which is
    // all a refinement scan asks of it; for the IDCT the window holds the read ones only.
    void Unpack(bool scanning) {
        const size_t stride = readPositions.size();
        if (!scanning) std::memset(window.data(), 0, window.size() * sizeof(JCOEF));
        for (JDIMENSION r = 0; r < windowCount && windowStart + r < rows; ++r) {
            for (JDIMENSION b = 0; b < blocksPerRow; ++b) {
                const size_t block = size_t(windowStart + r) * blocksPerRow + b;
                JCOEF* to = WindowBlock(r, b);
                const JCOEF* from = &packed[block * stride];
                for (const auto& [position, index] : bandRead) to[position] = from[index];
                if (!scanning) continue;
                for (int position : bandFlagged) to[position] = JCOEF(nonzero[block] >> position & 1);
            }
        }
    }
};

namespace {

template <class Store>
Store* Owner(j_common_ptr cinfo) {
    return static_cast<Store*>(cinfo->client_data);
}

// Routes a (de)compressor's whole-image coefficient arrays to `store`'s functions, keeping
// libjpeg's own realize, in `realize`, for the arrays of other kinds.
void Route(j_common_ptr cinfo, void* store, void (*&realize)(j_common_ptr),
           decltype(jpeg_memory_mgr::request_virt_barray) request,
           decltype(jpeg_memory_mgr::realize_virt_arrays) realizeArrays,
           decltype(jpeg_memory_mgr::access_virt_barray) access) {
    cinfo->client_data = store;
    realize = cinfo->mem->realize_virt_arrays;
    cinfo->mem->request_virt_barray = request;
    cinfo->mem->realize_virt_arrays = realizeArrays;
    cinfo->mem->access_virt_barray = access;
}

[[noreturn]] void Fail(j_common_ptr cinfo, int code) {
    cinfo->err->msg_code = code;
    (*cinfo->err->error_exit)(cinfo);
    std::abort();  // error_exit never returns
}

}  // namespace

CompactCoefficients::CompactCoefficients(std::vector<CoefficientUse> componentUses)
    : uses(std::move(componentUses)) {}

CompactCoefficients::~CompactCoefficients() = default;

void CompactCoefficients::Install(jpeg_decompress_struct& cinfo) {
    Route(reinterpret_cast<j_common_ptr>(&cinfo), this, realize, Request, Realize, Access);
}

jvirt_barray_ptr CompactCoefficients::Request(j_common_ptr cinfo, int, boolean, JDIMENSION blocksPerRow,
                                              JDIMENSION rows, JDIMENSION maxAccess) {
    CompactCoefficients* self = Owner<CompactCoefficients>(cinfo);
    // The coefficient controller asks for one array per component, in the frame's order.
    if (self->arrays.size() >= self->uses.size()) Fail(cinfo, JERR_BAD_VIRTUAL_ACCESS);
    Array* array = nullptr;
    try {
        self->arrays.push_back(std::make_unique<Array>());
        array = self->arrays.back().get();
    } catch (const std::bad_alloc&) {
        Fail(cinfo, JERR_OUT_OF_MEMORY);
    }
    array->use = self->uses[self->arrays.size() - 1];
    array->use.read |= 1;  // every scale reads the DC
    array->blocksPerRow = blocksPerRow;
    array->rows = rows;
    array->maxAccess = maxAccess;
    return reinterpret_cast<jvirt_barray_ptr>(array);
}

void CompactCoefficients::Realize(j_common_ptr cinfo) {
    CompactCoefficients* self = Owner<CompactCoefficients>(cinfo);
    self->realize(cinfo);
    uint64_t bytes = 0;
    for (const auto& array : self->arrays) {
        const uint64_t blocks = uint64_t(array->blocksPerRow) * array->rows;
        const int read = std::popcount(array->use.read);
        bytes += blocks * (read * sizeof(JCOEF) + (array->Flagged() ? sizeof(uint64_t) : 0)) +
            uint64_t(array->maxAccess) * array->blocksPerRow * sizeof(JBLOCK);
    }
    if (bytes > RemainingMemory()) Fail(cinfo, JERR_OUT_OF_MEMORY);
    try {
        for (const auto& array : self->arrays) {
            const size_t blocks = size_t(array->blocksPerRow) * array->rows;
            for (uint64_t rest = array->use.read; rest; rest &= rest - 1)
                array->readPositions.push_back(std::countr_zero(rest));
            array->packed.resize(blocks * array->readPositions.size());
            if (array->Flagged()) array->nonzero.resize(blocks);
            array->window.resize(size_t(array->maxAccess) * array->blocksPerRow * DCTSIZE2);
            array->windowRows.resize(array->maxAccess);
            for (JDIMENSION r = 0; r < array->maxAccess; ++r)
                array->windowRows[r] =
                    reinterpret_cast<JBLOCKROW>(&array->window[size_t(r) * array->blocksPerRow * DCTSIZE2]);
        }
    } catch (const std::bad_alloc&) {
        Fail(cinfo, JERR_OUT_OF_MEMORY);
    }
}

JBLOCKARRAY CompactCoefficients::Access(j_common_ptr cinfo, jvirt_barray_ptr handle, JDIMENSION start,
                                        JDIMENSION count, boolean writable) {
    Array& array = *reinterpret_cast<Array*>(handle);
    if (count > array.maxAccess || start + count > array.rows || array.windowRows.empty())
        Fail(cinfo, JERR_BAD_VIRTUAL_ACCESS);
    if (array.windowDirty) array.Pack();
    // While scans are read the window holds the current scan's band; the output wants all.
    const j_decompress_ptr decompress = reinterpret_cast<j_decompress_ptr>(cinfo);
    array.SetBand(writable ? BandCoefficients(decompress->Ss, decompress->Se) : ~uint64_t{0});
    array.windowStart = start;
    array.windowCount = count;
    array.Unpack(writable);
    array.windowDirty = writable;
    return array.windowRows.data();
}

// One component's blocks, row after row, and a pointer to each row for libjpeg.
struct WholeCoefficients::Array {
    JDIMENSION blocksPerRow = 0;
    JDIMENSION rows = 0;
    JBLOCK* blocks = nullptr;
    size_t bytes = 0;
    std::vector<JBLOCKROW> rowStarts;

    ~Array() {
        if (blocks) FreeBlock(blocks, bytes);
    }
};

WholeCoefficients::WholeCoefficients() = default;

WholeCoefficients::~WholeCoefficients() = default;

void WholeCoefficients::Install(jpeg_decompress_struct& cinfo) {
    Route(reinterpret_cast<j_common_ptr>(&cinfo), this, realize, Request, Realize, Access);
}

void WholeCoefficients::Install(jpeg_compress_struct& cinfo) {
    Route(reinterpret_cast<j_common_ptr>(&cinfo), this, realize, Request, Realize, Access);
}

jvirt_barray_ptr WholeCoefficients::Request(j_common_ptr cinfo, int, boolean, JDIMENSION blocksPerRow,
                                            JDIMENSION rows, JDIMENSION) {
    WholeCoefficients* self = Owner<WholeCoefficients>(cinfo);
    try {
        self->arrays.push_back(std::make_unique<Array>());
    } catch (const std::bad_alloc&) {
        Fail(cinfo, JERR_OUT_OF_MEMORY);
    }
    Array* array = self->arrays.back().get();
    array->blocksPerRow = blocksPerRow;
    array->rows = rows;
    return reinterpret_cast<jvirt_barray_ptr>(array);
}

void WholeCoefficients::Realize(j_common_ptr cinfo) {
    WholeCoefficients* self = Owner<WholeCoefficients>(cinfo);
    self->realize(cinfo);
    for (const auto& array : self->arrays) {
        const uint64_t blocks = uint64_t(array->blocksPerRow) * array->rows;
        if (blocks > SIZE_MAX / sizeof(JBLOCK)) Fail(cinfo, JERR_OUT_OF_MEMORY);
        array->bytes = size_t(blocks) * sizeof(JBLOCK);
        // It reads as zero, as a progressive picture's first scans need.
        array->blocks = static_cast<JBLOCK*>(ZeroedBlock(array->bytes));
        if (!array->blocks) Fail(cinfo, JERR_OUT_OF_MEMORY);
        try {
            array->rowStarts.resize(array->rows);
        } catch (const std::bad_alloc&) {
            Fail(cinfo, JERR_OUT_OF_MEMORY);
        }
        for (JDIMENSION r = 0; r < array->rows; ++r)
            array->rowStarts[r] = array->blocks + size_t(r) * array->blocksPerRow;
    }
}

JBLOCKARRAY WholeCoefficients::Access(j_common_ptr cinfo, jvirt_barray_ptr handle, JDIMENSION start,
                                      JDIMENSION count, boolean) {
    Array& array = *reinterpret_cast<Array*>(handle);
    if (start + count > array.rows || array.rowStarts.empty()) Fail(cinfo, JERR_BAD_VIRTUAL_ACCESS);
    return &array.rowStarts[start];
}

}  // namespace imaging
