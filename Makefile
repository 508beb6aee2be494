# The README's commands. `make play` and `make test` work on a fresh machine.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

.PHONY: setup build play test sanitize bench data clean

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

bench: build
	cmake --build $(BUILD) -j $(JOBS) --target bench_all
	cd $(BUILD) && cmake --build . --target run_bench

data:
	bash tools/make_data

clean:
	rm -rf $(BUILD) build-sanitize
