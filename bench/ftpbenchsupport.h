#pragma once

#include <QTemporaryDir>

// What the upload benchmarks share.
namespace kestrova::bench {

// The folder of the local data sets and the test server's root, each made once for the run.
QTemporaryDir& LocalRoot();
QTemporaryDir& RemoteRoot();

// benchmark::Initialize with the benchmarks taking turns, each `repetitions` times, so that a
// change in the machine's load falls on all of them; arguments given on the command line come
// later and win.
void InitializeTakingTurns(int argc, char** argv, int repetitions);

} // namespace kestrova::bench
