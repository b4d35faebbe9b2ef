# Entry points: `make run`, `make test`, `make bench`, `make fuzz`.
# Each first installs the Debian packages it needs (only those missing).

BUILD ?= build
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60
# Extra libFuzzer flags; CI passes a fixed -seed so its short runs repeat exactly.
FUZZ_FLAGS ?=
CMAKE_CONFIGURE = cmake -S . -G Ninja

.PHONY: all run test test-sanitize bench fuzz resources screenshots clean install uninstall

all:
	scripts/install-deps build test
	$(CMAKE_CONFIGURE) -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

run:
	scripts/install-deps build
	$(CMAKE_CONFIGURE) -B $(BUILD)-run -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVH_TESTS=OFF
	cmake --build $(BUILD)-run -j $(JOBS) --target vellumhoard vellumhoard-cli
	$(BUILD)-run/vellumhoard

test:
	scripts/install-deps build test
	$(CMAKE_CONFIGURE) -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# Every test again under AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize:
	scripts/install-deps build test
	$(CMAKE_CONFIGURE) -B $(BUILD)-asan -DCMAKE_BUILD_TYPE=Debug -DVH_SANITIZE=ON
	cmake --build $(BUILD)-asan -j $(JOBS)
	ctest --test-dir $(BUILD)-asan --output-on-failure -j $(JOBS)

BENCH_TREE ?= /tmp/vh-bench-tree

bench:
	scripts/install-deps build bench
	$(CMAKE_CONFIGURE) -B $(BUILD)-bench -DCMAKE_BUILD_TYPE=Release -DVH_TESTS=OFF -DVH_BENCH=ON
	cmake --build $(BUILD)-bench -j $(JOBS)
	$(BUILD)-bench/vh_bench
	$(BUILD)-bench/vh_list_bench 1000000
	$(BUILD)-bench/vh_dialog_bench
	$(BUILD)-bench/vh_large_catalog_bench 10000000
	$(BUILD)-bench/vh_browser_bench 3000000 100000
	$(BUILD)-bench/vh_find_bench
	[ -d $(BENCH_TREE) ] || python3 bench/gen_tree.py $(BENCH_TREE) 300000 42
	$(BUILD)-bench/vh_scan_bench $(BENCH_TREE) $(BUILD)-bench/walk_floor $(BUILD)-bench/vellumhoard-cli
	python3 bench/cli_bench.py $(BUILD)-bench/vellumhoard-cli

# Runs each fuzzer for FUZZ_SECONDS (make fuzz FUZZ_SECONDS=600).
fuzz:
	scripts/install-deps build fuzz
	CXX=clang++ $(CMAKE_CONFIGURE) -B $(BUILD)-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVH_TESTS=OFF -DVH_FUZZ=ON
	cmake --build $(BUILD)-fuzz -j $(JOBS) --target fuzz_catalog fuzz_appearance fuzz_date fuzz_cli_text fuzz_load_window fuzz_settings fuzz_name_index
	mkdir -p fuzz-corpus/catalog fuzz-corpus/appearance fuzz-corpus/date fuzz-corpus/cli_text fuzz-corpus/load_window fuzz-corpus/settings fuzz-corpus/name_index
	$(BUILD)-fuzz/fuzz_catalog -max_total_time=$(FUZZ_SECONDS) $(FUZZ_FLAGS) -max_len=8192 fuzz-corpus/catalog fuzz/seeds/catalog
	$(BUILD)-fuzz/fuzz_appearance -max_total_time=$(FUZZ_SECONDS) $(FUZZ_FLAGS) -max_len=16384 fuzz-corpus/appearance fuzz/seeds/appearance
	$(BUILD)-fuzz/fuzz_date -max_total_time=$(FUZZ_SECONDS) $(FUZZ_FLAGS) -max_len=512 fuzz-corpus/date fuzz/seeds/date
	$(BUILD)-fuzz/fuzz_cli_text -max_total_time=$(FUZZ_SECONDS) $(FUZZ_FLAGS) -max_len=4096 fuzz-corpus/cli_text fuzz/seeds/cli_text
	$(BUILD)-fuzz/fuzz_load_window -max_total_time=$(FUZZ_SECONDS) $(FUZZ_FLAGS) -max_len=4096 fuzz-corpus/load_window fuzz/seeds/load_window
	$(BUILD)-fuzz/fuzz_settings -max_total_time=$(FUZZ_SECONDS) $(FUZZ_FLAGS) -max_len=2048 fuzz-corpus/settings fuzz/seeds/settings
	$(BUILD)-fuzz/fuzz_name_index -max_total_time=$(FUZZ_SECONDS) $(FUZZ_FLAGS) -max_len=8192 fuzz-corpus/name_index fuzz/seeds/name_index

# Installs both programs, the desktop entry and the icon (PREFIX, DESTDIR).
PREFIX ?= /usr/local
install:
	scripts/install-deps build
	$(CMAKE_CONFIGURE) -B $(BUILD)-run -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVH_TESTS=OFF
	cmake --build $(BUILD)-run -j $(JOBS) --target vellumhoard vellumhoard-cli
	DESTDIR=$(DESTDIR) cmake --install $(BUILD)-run --prefix $(PREFIX)
	-gtk-update-icon-cache -q -t $(DESTDIR)$(PREFIX)/share/icons/hicolor 2>/dev/null || true

uninstall:
	rm -f $(DESTDIR)$(PREFIX)/bin/vellumhoard $(DESTDIR)$(PREFIX)/bin/vellumhoard-cli
	rm -f $(DESTDIR)$(PREFIX)/share/applications/vellumhoard.desktop
	rm -f $(DESTDIR)$(PREFIX)/share/icons/hicolor/scalable/apps/vellumhoard.svg

clean:
	rm -rf $(BUILD) $(BUILD)-run $(BUILD)-asan $(BUILD)-bench $(BUILD)-fuzz

# Regenerates resources/data (fonts, icons, themes, window descriptions) with
# the tools, and the gallery pictures under docs/gallery.
FONTS = /usr/share/fonts/truetype
resources:
	scripts/install-deps build tools
	$(CMAKE_CONFIGURE) -B $(BUILD)-tools -DCMAKE_BUILD_TYPE=Release -DVH_TESTS=OFF -DVH_TOOLS=ON
	cmake --build $(BUILD)-tools -j $(JOBS) --target make_rez make_font make_appearance make_case_fold
	$(BUILD)-tools/make_rez resources/windows.txt resources/data/windows.rez
	$(BUILD)-tools/make_case_fold /usr/share/unicode/CaseFolding.txt resources/data/case_fold.inc
	$(BUILD)-tools/make_font resources/data/font1.fnt Ver $(FONTS)/dejavu/DejaVuSans.ttf:15:12
	$(BUILD)-tools/make_font resources/data/font2.fnt Vcn $(FONTS)/dejavu/DejaVuSansCondensed.ttf:12:10 $(FONTS)/dejavu/DejaVuSansCondensed.ttf:15:12
	$(BUILD)-tools/make_font resources/data/font3.fnt Lib $(FONTS)/liberation2/LiberationSans-Regular.ttf:15:13
	$(BUILD)-tools/make_font resources/data/font4.fnt Mon $(FONTS)/dejavu/DejaVuSansMono.ttf:12:10
	$(BUILD)-tools/make_appearance /usr/share/icons/Tango resources/data/default.qap resources/data/themes.bin
	cmake --build $(BUILD)-tools -j $(JOBS) --target gallery
	mkdir -p docs/gallery
	$(BUILD)-tools/gallery docs/gallery

# Pictures of the program's windows under Xvfb, and of the file dialogs from
# the headless back end, into docs/screenshots.
screenshots:
	scripts/install-deps build screenshots
	$(CMAKE_CONFIGURE) -B $(BUILD)-run -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVH_TESTS=OFF
	cmake --build $(BUILD)-run -j $(JOBS) --target vellumhoard vellumhoard-cli alert_demo
	tests/smoke/sdl_smoke.sh $(BUILD)-run docs/screenshots
	tests/smoke/sdl_app.sh $(BUILD)-run docs/screenshots
	tests/smoke/sdl_browse.sh $(BUILD)-run docs/screenshots
	tests/smoke/sdl_find.sh $(BUILD)-run docs/screenshots
	tests/smoke/sdl_settings.sh $(BUILD)-run docs/screenshots
	tests/smoke/app_screenshots.sh $(BUILD)-run docs/screenshots
	tests/smoke/sdl_typing.sh $(BUILD)-run docs/screenshots
	cmake --build $(BUILD)-run -j $(JOBS) --target dialog_screenshots
	$(BUILD)-run/dialog_screenshots docs/screenshots
	cmake --build $(BUILD)-run -j $(JOBS) --target export_screenshot
	$(BUILD)-run/export_screenshot docs/screenshots
