/*
 * Ties each easing curve's text to its number through a specialisation of EnumNames.
 */
#pragma once
// Ease as an editor field: the scene files name a curve as the tween code does ("OutBack").

#include "platform/serialize/FieldVisitor.h"
#include "platform/tween/Ease.h"

namespace platform {

template <>
struct EnumNames<Ease> {
    // Each number is the enumerator's value in Ease: OutBack has 26 curves before it, so it is 26.
    static constexpr EnumEntry entries[] = {
        {"Linear", 0},      {"InSine", 1},     {"OutSine", 2},     {"InOutSine", 3},   {"InQuad", 4},
        {"OutQuad", 5},     {"InOutQuad", 6},  {"InCubic", 7},     {"OutCubic", 8},    {"InOutCubic", 9},
        {"InQuart", 10},    {"OutQuart", 11},  {"InOutQuart", 12}, {"InQuint", 13},    {"OutQuint", 14},
        {"InOutQuint", 15}, {"InExpo", 16},    {"OutExpo", 17},    {"InOutExpo", 18},  {"InCirc", 19},
        {"OutCirc", 20},    {"InOutCirc", 21}, {"InElastic", 22},  {"OutElastic", 23}, {"InOutElastic", 24},
        {"InBack", 25},     {"OutBack", 26},   {"InOutBack", 27},  {"InBounce", 28},   {"OutBounce", 29},
        {"InOutBounce", 30}};
};
// A curve inserted before InOutBounce would make it 31 and stop the build; one added after it
// would not, so extend the table and this line together.
static_assert(static_cast<int>(Ease::InOutBounce) == 30, "EnumNames<Ease> lists every curve in order");

}  // namespace platform
