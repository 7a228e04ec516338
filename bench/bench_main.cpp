/*
 * Runs the benchmarks the command line selects, with log echo to stderr off.
 */
#include <benchmark/benchmark.h>

#include "engine/core/log.h"

int main(int argc, char** argv) {
  yw::log::setEchoToStderr(false);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
