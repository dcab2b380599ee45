# Thin driver over CMake.  `make demo` and `make test` are the quick start.
BUILD ?= build
ASAN_BUILD ?= build-sanitize
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# The Tcl to build for and run with is that of TCLSH (Debian's Tcl 8.6 when not
# given): make BUILD=build-tcl9 TCLSH=/opt/tcl9/bin/tclsh9.0 test.  A build
# folder is configured again for a tclsh or CMAKE_FLAGS given.
TCLSH ?= tclsh
ifneq ($(filter command line environment,$(origin TCLSH)),)
TCL_FLAGS = -DTCLSH=$(TCLSH)
endif
ifneq ($(filter command line environment,$(origin TCLSH) $(origin CMAKE_FLAGS)),)
.PHONY: $(BUILD)/CMakeCache.txt
endif

.PHONY: all prerequisites test demo sanitize install docs coverage fuzz bench format clean \
	tcl9 test-tcl9 sanitize-tcl9

all: prerequisites $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# The Debian packages the build, the tests and the examples need
# (.ci/prerequisites): installs what is missing when run as root, otherwise
# names the apt-get line to run and stops.
prerequisites:
	@.ci/prerequisites

$(BUILD)/CMakeCache.txt: | prerequisites
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(TCL_FLAGS) $(CMAKE_FLAGS)

test: all
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The demo needs the extension alone, not the test programs.
demo: prerequisites $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target tickmetrics
	TCLLIBPATH=$(CURDIR)/$(BUILD) $(TCLSH) examples/report.tcl examples/data/daily-sample.csv

# The whole test suite under AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize: prerequisites
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DTICKMETRICS_SANITIZE=ON $(TCL_FLAGS) $(CMAKE_FLAGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# A Tcl 9.0 with Tk, Thread, Img and tcllib, built from Debian trixie's
# sources under $(TCL9_ROOT) (once; about a minute), and the whole suite
# against it, plainly and under the sanitizers.  Nothing goes into the system.
TCL9_BUILD ?= build-tcl9
TCL9_ROOT ?= $(TCL9_BUILD)/tcl9
TCL9_TCLSH = $(abspath $(TCL9_ROOT))/prefix/bin/tclsh9.0

tcl9: prerequisites
	@.ci/prerequisites tcl9
	tests/tcl9.sh $(TCL9_ROOT)

test-tcl9: tcl9
	$(MAKE) test BUILD=$(TCL9_BUILD) TCLSH=$(TCL9_TCLSH)

sanitize-tcl9: tcl9
	$(MAKE) sanitize ASAN_BUILD=build-sanitize-tcl9 TCLSH=$(TCL9_TCLSH)

# PREFIX=/some/where installs elsewhere; DESTDIR works as usual.
install: all
	cmake --install $(BUILD) $(if $(PREFIX),--prefix $(PREFIX))

docs: all
	cmake --build $(BUILD) --target docs

coverage:
	tests/coverage.sh

fuzz:
	tests/fuzz/run.sh

bench:
	TCLSH=$(TCLSH) bench/run.sh

# Applies the sources' one style (.clang-format).
format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TCL9_BUILD) build-sanitize-tcl9
