#pragma once
// How the archiver fails, from the decoders up to the commands: one type,
// returned by a step that can fail (nothing when it did not) and thrown
// where a failure cannot be returned, from inside a ByteSink that cannot
// write. Its text is what the user reads.
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>

namespace lha {

enum class FailureKind {
    Corrupt,      // data or a header that its method or level does not allow
    Truncated,    // data or a header that ends early
    Unsupported,  // a method not known
    System,       // a system call failed; error() gives its errno
    Refused,      // a request that cannot be done: a bad switch, a name too long for the level
};

class Failure : public std::runtime_error {
public:
    Failure(FailureKind kind, const std::string& message, int error = 0)
        : std::runtime_error(message), kind_(kind), error_(error) {}
    // A failed system call, in the words of strerror().
    static Failure OfErrno(int error);

    FailureKind kind() const { return kind_; }
    int error() const { return error_; }
    std::string message() const { return what(); }

private:
    FailureKind kind_;
    int error_;
};

inline Failure Failure::OfErrno(int error) { return {FailureKind::System, std::strerror(error), error}; }

// A request that cannot be done, in the words given.
inline Failure Refusal(const std::string& text) { return {FailureKind::Refused, text}; }

// What a step that can fail gives: the failure, or nothing.
using Outcome = std::optional<Failure>;

}  // namespace lha
