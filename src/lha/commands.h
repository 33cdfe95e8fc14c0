#pragma once
// The commands of the LHA program, one routine per group of letters.
#include "lha/context.h"

namespace lha {

void RunUpdate(Context& context);          // a, u, m, f
void RunDelete(Context& context);          // d
void RunExtract(Context& context);         // e, x, t, p
void RunList(Context& context);            // l, v
void RunSelfExtracting(Context& context);  // s

}  // namespace lha
