# The README's commands. `make play` and `make test` work on a fresh machine.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

.PHONY: setup build play test sanitize fuzz bench data clean

setup:
	@bash scripts/setup

build: setup
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

play: build
	cd data && ../$(BUILD)/kanatobi

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# All tests again under AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize: setup
	cmake -S . -B build-sanitize -DKANATOBI_SANITIZE=ON -DKANATOBI_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build build-sanitize -j $(JOBS)
	cd build-sanitize && ctest --output-on-failure -j $(JOBS)

# The word-list reader under libFuzzer (clang) for FUZZ_SECONDS; new inputs it
# finds go to build-fuzz/corpus, the committed cases are read from tests/hardening/corpus.
FUZZ_SECONDS ?= 60
fuzz: setup
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -DKANATOBI_FUZZ=ON -DKANATOBI_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build build-fuzz -j $(JOBS) --target word_list_fuzz
	mkdir -p build-fuzz/corpus
	build-fuzz/tests/hardening/word_list_fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=1024 \
	  -dict=tests/hardening/words.dict -artifact_prefix=build-fuzz/ -print_final_stats=1 \
	  build-fuzz/corpus tests/hardening/corpus

bench: build
	cmake --build $(BUILD) -j $(JOBS) --target bench_all
	cd $(BUILD) && cmake --build . --target run_bench

data:
	bash tools/make_data

clean:
	rm -rf $(BUILD) build-sanitize build-fuzz
