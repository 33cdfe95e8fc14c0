#pragma once
// Case changes that touch the letters A-Z only, as DOS programs do: every
// other byte (digits, punctuation, code page 437 letters) stays as it is.
#include <string>

namespace kestrun {

std::string LowerCased(std::string text);
std::string UpperCased(std::string text);

}  // namespace kestrun
