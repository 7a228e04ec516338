#pragma once
// Process-wide state that no scene owns (a manager's instance pointer,
// class-wide statuses) registers how to go back to its start, so one call puts
// all of it back: between tests, or before a second game in one process.
namespace yw::statics {

// Adds a reset; returns true so a file can register at load time.
bool add(void (*reset)());
// Runs every registered reset, in the order they were added.
void resetAll();

}  // namespace yw::statics
