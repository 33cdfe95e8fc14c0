#pragma once
// Holds back the signals that end the program (SIGTERM, SIGHUP, SIGINT,
// SIGQUIT) on this thread while alive. A thread started meanwhile inherits
// the mask and keeps them held for good, so such a signal always reaches a
// thread that can act on it at a point where its bookkeeping is whole.
#include <pthread.h>

#include <csignal>

namespace kestrun {

class EndingSignalsHeld {
public:
    EndingSignalsHeld() {
        sigset_t ending;
        sigemptyset(&ending);
        for (int signal : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) sigaddset(&ending, signal);
        pthread_sigmask(SIG_BLOCK, &ending, &previous_);
    }
    ~EndingSignalsHeld() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    EndingSignalsHeld(const EndingSignalsHeld&) = delete;
    EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

private:
    sigset_t previous_;
};

}  // namespace kestrun
