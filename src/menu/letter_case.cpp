/*
 * Shifts ASCII letters between cases in a copy, without asking the locale; length and the caller's
 * string stay unchanged.
 */
#include "menu/letter_case.h"

namespace kestrun {

std::string LowerCased(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string UpperCased(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

}  // namespace kestrun
