# One command each: `make` builds, `make test` runs every test, `make demo` shows both directions on
# samples/, `make run` opens the window. test, demo and run install what is missing first.
BUILD := build
WINBUILD := build-windows
VERSION := $(shell grep -o 'TransTavelinoItaca VERSION [0-9.]*' CMakeLists.txt | cut -d' ' -f3)
SETUP := $(BUILD)/release/TransTavelinoItaca-$(VERSION)-setup.exe
DEB := $(BUILD)/release/transtavelinoitaca_$(VERSION)_$(shell dpkg --print-architecture 2>/dev/null).deb
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

FUZZ_SECONDS ?= 60
FUZZ_RUNS ?= 10000
FUZZ_TARGETS := dbf centre soluc

.PHONY: all build deps test windows release demo run bench compare-builds sanitize fuzz-build fuzz fuzz-replay clean

all: build

deps:
	@scripts/install-deps

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -G "Unix Makefiles"

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j$(JOBS)

# The Linux tests, then the Windows build's under Wine (among them: both builds write the same bytes).
test: deps
	@$(MAKE) --no-print-directory build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)
	@$(MAKE) --no-print-directory windows
	cd $(WINBUILD) && ctest --output-on-failure -j$(JOBS)

# The Windows build: the core, the batch tool and the tests cross-built with MinGW-w64 into
# $(WINBUILD)/bin/, over libxml2 and GoogleTest built once for MinGW into $(WINBUILD)/deps/.
windows: deps
	@scripts/build-windows-deps $(WINBUILD)/deps
	@[ -f $(WINBUILD)/CMakeCache.txt ] || cmake -S . -B $(WINBUILD) -G "Unix Makefiles" \
	    -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DTTI_WINDOWS_DEPS=$(CURDIR)/$(WINBUILD)/deps \
	    -DTTI_LINUX_BIN=$(CURDIR)/$(BUILD)/bin
	cmake --build $(WINBUILD) -j$(JOBS)

# The Linux package (CPack) and the Windows installer (NSIS), each with its test: dpkg -i, the installed
# batch tool on samples/, dpkg --purge; a silent install under Wine, the same, a silent uninstall. Each
# test checks that nothing of ours is left behind.
release: deps
	@$(MAKE) --no-print-directory build windows
	mkdir -p $(BUILD)/release
	cd $(BUILD) && cpack -G DEB -B $(CURDIR)/$(BUILD)/cpack >/dev/null
	mv $(BUILD)/cpack/$(notdir $(DEB)) $(DEB)
	tests/packaging/deb_test $(DEB) $(BUILD)/bin samples
	makensis -V2 -DVERSION=$(VERSION) -DBINDIR=$(CURDIR)/$(WINBUILD)/bin -DOUTFILE=$(CURDIR)/$(SETUP) \
	    -DICON=$(CURDIR)/$(WINBUILD)/packaging/windows/resources/icons/transtavelinoitaca.ico \
	    $(if $(wildcard $(WINBUILD)/bin/ITACA.chm),-DHELPFILE=$(CURDIR)/$(WINBUILD)/bin/ITACA.chm \
	        -DVALENCIANHELPFILE=$(CURDIR)/$(WINBUILD)/bin/ITACA-va.chm) \
	    packaging/windows/installer.nsi
	tests/packaging/windows_installer_test $(SETUP) $(BUILD)/bin samples

demo: deps
	@$(MAKE) --no-print-directory build
	@scripts/demo

run: deps
	@$(MAKE) --no-print-directory build
	$(BUILD)/bin/TransTavelinoItaca

# Both directions on synthetic schools of sizes 1 and 10 beside the floor (libxml2's SAX2 parse with empty
# handlers) and xmllint parsing the same documents: instructions (callgrind), wall time and peak memory,
# and their ratios to both (see bench/).
bench: deps
	@$(MAKE) --no-print-directory build
	$(BUILD)/bin/benchmark $(BUILD)/bin/generate_centre $(BUILD)/bin/generate_soluc \
	    $(BUILD)/bin/TransTavelinoItaca-batch $(BUILD)/bin/parse_floor

# What this tree writes against what BASE writes, on generated schools and SOLUCs (see bench/compare_builds):
# for a change that should not alter outputs. `make compare-builds BASE=<commit>`.
compare-builds: deps
	@[ -n "$(BASE)" ] || { echo "uso: make compare-builds BASE=<commit>"; exit 2; }
	@$(MAKE) --no-print-directory build
	bench/compare_builds $(BASE)

# The engine's tests under AddressSanitizer and UndefinedBehaviorSanitizer, in a build of their own.
sanitize: deps
	cmake -S . -B $(BUILD)-sanitize -G "Unix Makefiles" -DTTI_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
	cmake --build $(BUILD)-sanitize -j$(JOBS)
	cd $(BUILD)-sanitize && LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp ctest --output-on-failure -j$(JOBS)

# libFuzzer targets (fuzz/), in a clang build of their own. `make fuzz` runs each for FUZZ_SECONDS, growing
# a working corpus in $(BUILD)-fuzz/corpus/ from the seeds in fuzz/corpus/; what it finds is left as
# crash-* files in the current folder, and it prints each target's final coverage and statistics (the whole
# log is $(BUILD)-fuzz/fuzz-<target>.log). `make fuzz-replay` (CI) replays the committed corpora and then runs
# each target for FUZZ_RUNS inputs with a fixed seed, so that it does the same on every machine.
fuzz-build: deps
	cmake -S . -B $(BUILD)-fuzz -G "Unix Makefiles" -DTTI_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(BUILD)-fuzz -j$(JOBS)

fuzz: fuzz-build
	@for t in $(FUZZ_TARGETS); do \
	    mkdir -p $(BUILD)-fuzz/corpus/$$t; \
	    echo "== fuzz_$$t for $(FUZZ_SECONDS) s"; \
	    $(BUILD)-fuzz/bin/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	        $(BUILD)-fuzz/corpus/$$t fuzz/corpus/$$t >$(BUILD)-fuzz/fuzz-$$t.log 2>&1; status=$$?; \
	    grep -E '^#[0-9]+[[:space:]]+DONE|^Done|^stat::' $(BUILD)-fuzz/fuzz-$$t.log; \
	    [ $$status -eq 0 ] || { grep -v '^aviso' $(BUILD)-fuzz/fuzz-$$t.log | tail -40; exit 1; }; \
	done

fuzz-replay: fuzz-build
	@for t in $(FUZZ_TARGETS); do \
	    echo "== fuzz_$$t: the committed corpus, then $(FUZZ_RUNS) inputs"; \
	    $(BUILD)-fuzz/bin/fuzz_$$t fuzz/corpus/$$t/* >/dev/null 2>$(BUILD)-fuzz/replay-$$t.log \
	        || { cat $(BUILD)-fuzz/replay-$$t.log; exit 1; }; \
	    rm -rf $(BUILD)-fuzz/replay-corpus; mkdir -p $(BUILD)-fuzz/replay-corpus; \
	    $(BUILD)-fuzz/bin/fuzz_$$t -runs=$(FUZZ_RUNS) -seed=1 $(BUILD)-fuzz/replay-corpus fuzz/corpus/$$t \
	        >/dev/null 2>$(BUILD)-fuzz/replay-$$t.log || { tail -40 $(BUILD)-fuzz/replay-$$t.log; exit 1; }; \
	    grep '^Done' $(BUILD)-fuzz/replay-$$t.log; \
	done

clean:
	rm -rf $(BUILD) $(BUILD)-sanitize $(BUILD)-fuzz $(WINBUILD)
