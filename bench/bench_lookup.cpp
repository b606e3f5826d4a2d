// One full lookup run: conversion, band, width group and all sixteen assignments, against a
// view that does nothing with them.
#include "key_lookup.h"

#include <benchmark/benchmark.h>

namespace {

class NoOpView final : public vantrel::LookupView {
public:
    std::string diameterText() const override { return "50"; }
    std::string connectionText() const override { return "一般键联接"; }
    void setResult(vantrel::ResultField, std::string_view text) override {
        benchmark::DoNotOptimize(text.data());
    }
    void setFitCaption(vantrel::FitFrame, std::string_view caption) override {
        benchmark::DoNotOptimize(caption.data());
    }
    void showMessage(std::string_view message) override {
        benchmark::DoNotOptimize(message.data());
    }
};

void BM_LookupRun(benchmark::State& state) {
    NoOpView view;
    for (auto _ : state) {
        vantrel::runLookup(view);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LookupRun);

} // namespace

BENCHMARK_MAIN();
