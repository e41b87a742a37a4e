// Each benchmark file registers its cases from main, after the fixtures they
// need have been prepared (some pick their board by measuring).
#pragma once

namespace morvish::bench {

void registerBurstBenchmarks();
void registerLinkBenchmarks();
void registerReaderBenchmarks();
void registerWatchBenchmarks();

}  // namespace morvish::bench
