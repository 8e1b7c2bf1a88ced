#pragma once
// Draining the main queue. Whoever owns the main thread drains it: tests and headless tools call
// these helpers, and an application event loop calls QMDispatchDrainMainQueue from its own turns.
// Every function here must be called on the main thread; elsewhere it does nothing and answers
// 0 or false.

#include <chrono>
#include <cstddef>
#include <functional>

// Runs the blocks on the main queue until it is empty, including blocks they submit.
// Returns how many ran.
std::size_t QMDispatchDrainMainQueue();

// Drains the main queue until done() answers true or the timeout passes. Returns done()'s last answer.
bool QMDispatchRunMainQueueUntil(const std::function<bool()>& done, std::chrono::nanoseconds timeout);

// Drains the main queue for the given time.
void QMDispatchRunMainQueueFor(std::chrono::nanoseconds duration);
