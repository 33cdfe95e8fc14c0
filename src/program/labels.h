#pragma once
// A form's fixed texts, painted in table order.
#include <span>
#include <string_view>

#include "platform/machine.h"

namespace kestrun {

struct Label {
    int row;
    int column;
    int colour;  // on 1
    std::string_view text;
};

void PaintLabels(Machine& machine, std::span<const Label> labels);

}  // namespace kestrun
