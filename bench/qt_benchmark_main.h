// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main of a benchmark that draws on the real Qt canvas: a QApplication on the
// offscreen platform around the usual Google Benchmark run.

#include <QApplication>
#include <benchmark/benchmark.h>

#define ORBELO_QT_BENCHMARK_MAIN()                                                        \
  int main(int argc, char** argv) {                                                       \
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen"); \
    QApplication app(argc, argv);                                                         \
    benchmark::Initialize(&argc, argv);                                                   \
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;                     \
    benchmark::RunSpecifiedBenchmarks();                                                  \
    benchmark::Shutdown();                                                                \
    return 0;                                                                             \
  }
