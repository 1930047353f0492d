// The arithmetic of FitIntoBox: the factor is rounded to four decimals and the size times
// that factor is computed exactly, in ten-thousandths, before the one rounding to pixels.
#include <stdexcept>

#include "worker/resize/modResize.h"

namespace modResize {
namespace {

using Wide = __int128;

// numerator / denominator rounded to the nearest integer, ties to even.
Wide DivideRounded(Wide numerator, Wide denominator) {
    if (denominator < 0) numerator = -numerator, denominator = -denominator;
    Wide quotient = numerator / denominator;
    Wide remainder = numerator % denominator;
    if (remainder < 0) remainder += denominator, quotient -= 1;  // floor division
    const Wide twice = remainder * 2;
    if (twice > denominator || (twice == denominator && quotient % 2 != 0)) quotient += 1;
    return quotient;
}

// The factor target / source in ten-thousandths.
Wide Factor(int32_t target, int32_t source) {
    if (source == 0) throw std::domain_error("division by zero");
    return DivideRounded(Wide(target) * 10000, source);
}

int32_t Scaled(int32_t size, Wide factor) {
    const Wide result = DivideRounded(Wide(size) * factor, 10000);
    if (result < INT32_MIN || result > INT32_MAX) throw std::overflow_error("size overflow");
    return int32_t(result);
}

Size FitHeight(Size picture, Size box) {
    return {Scaled(picture.width, Factor(box.height, picture.height)), box.height};
}

Size FitWidth(Size picture, Size box) {
    return {box.width, Scaled(picture.height, Factor(box.width, picture.width))};
}

}  // namespace

Size FitSize(Size picture, Size box) {
    const int32_t w = picture.width, h = picture.height, mw = box.width, mh = box.height;
    if (w < mw && h < mh) return picture;
    if (h >= mh && w <= mw) return FitHeight(picture, box);
    if (h <= mh && w >= mw) return FitWidth(picture, box);
    if (mw <= mh) {
        const Size byHeight = FitHeight(picture, box);
        return byHeight.width > mw ? FitWidth(picture, box) : byHeight;
    }
    const Size byWidth = FitWidth(picture, box);
    return byWidth.height > mh ? FitHeight(picture, box) : byWidth;
}

}  // namespace modResize
