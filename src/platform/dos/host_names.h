#pragma once
#include <string>
#include <string_view>

namespace kestrun {

// Between the host's names (UTF-8, as its directories hold them) and this
// DOS's (code page 437). A character the code page has is that character:
// "café.txt" is "caf" 82h ".txt". Whatever a DOS name cannot hold (a
// character outside the code page, a control character, one of " * ? < > |
// : \, a byte that is not UTF-8) is written as its code in hexadecimal
// between two 0FEh characters ("■", as the code page draws it): "日.txt" is
// "■65E5■.txt", the byte FFh "■xFF■", and "■" itself "■■". Every host name
// has one DOS name and comes back from it unchanged.

// The DOS name of one host name.
std::string DosNameOf(std::string_view hostName);

// The host name, or host text, that a DOS name or text stands for: the
// inverse of DosNameOf. ASCII stays as it is, so a whole path converts
// too. A "■" that begins no code stands for itself.
std::string HostNameOf(std::string_view dosText);

// A name an entry of a host directory can have: no "/", no NUL, not "." or "..".
bool IsUsableHostName(std::string_view name);

// Host text (a path, a report) for the DOS's screen: converted as names
// are, except that ASCII, controls and separators included, stays as it is.
std::string DosTextOf(std::string_view hostText);

}  // namespace kestrun
