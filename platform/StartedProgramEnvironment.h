#pragma once
// The environment of the programs this one starts. What the program sets in its own environment
// for itself (the page engine's settings, which Qt and the engine read from there) must not
// reach them: a Qt program opened for an attachment would draw without OpenGL, and a browser the
// desktop's opener starts would run without its GPU or its sandbox.

#include <QByteArray>
#include <QProcessEnvironment>

namespace platform {

// Sets `name` to `value` in this process's environment for the program itself; the programs it
// starts get the value the user started it with, or no such variable when the user had none.
// Called before any other thread runs (the environment is not guarded).
void setOwnEnvironmentVariable(const char* name, const QByteArray& value);

// The environment for a program this one starts: this process's own, with each variable set
// through setOwnEnvironmentVariable as the user had it.
QProcessEnvironment startedProgramEnvironment();

} // namespace platform
