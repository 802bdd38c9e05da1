#pragma once
// The service's life after start-up: the wait for the configuration file,
// the connection with its back-off, and the loop of passes.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <chrono>

// The service's pauses. A test divides them all (DUESWATCH_TIME_DIVISOR in
// the environment) so that a run of the program takes milliseconds.
struct ServiceTimings {
    long long divisor = 1;

    void Sleep(long long milliseconds) const;
};

ServiceTimings TimingsFromEnvironment();

CString ConfigPath();
// TRUE when it has just connected (a new or changed connection text, or a
// connection dropped after a failed pass); FALSE when the connection stays.
// Returns only once connected.
BOOL ConnectDatabase(const CString& configPath, CString& lastConnection, const ServiceTimings& timings);
// The pause after the n-th failed attempt.
long long BackOffMilliseconds(int failures);

// Start delay, configuration wait and the service loop; never returns.
[[noreturn]] void RunService(const ServiceTimings& timings);
