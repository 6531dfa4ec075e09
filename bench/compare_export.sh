#!/bin/bash
# Whole-export benchmark against the tool chain web-viewer users run for the same job:
# Pannellum's generate.py driving hugin's nona, on one synthetic 8192x4096 JPEG.
# Runs, one after the other: the peer set to our cube face and tile size (4096, 256),
# the peer with its own defaults (for reference), and vantora-export --pannellum of a
# one-scene tour, cold (no maps cached, no faces beside the image) and warm (maps
# cached, faces present). Prints wall time, CPU time and peak memory of each, and the
# ratios. A benchmark, not a test: it checks nothing.
#
#   bench/compare_export.sh [BUILD_DIR] [WORK_DIR]
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
work=${2:-$(mktemp -d "${TMPDIR:-/tmp}/vantora-compare.XXXXXX")}
mkdir -p "$work"
bench="$build/bench/bench_processing"
exporter="$build/bin/vantora-export"
python=/usr/bin/python3
nona=$(command -v nona || true)
generate=""
for candidate in "$build/npm/node_modules/pannellum/utils/multires/generate.py" \
                 "$(dirname "$0")/../node_modules/pannellum/utils/multires/generate.py"; do
    if [ -f "$candidate" ]; then generate=$candidate; break; fi
done

for need in "$bench" "$exporter"; do
    [ -x "$need" ] || { echo "missing $need: build the project first" >&2; exit 1; }
done
[ -n "$nona" ] || { echo "nona not found: install Debian's hugin-tools" >&2; exit 1; }
[ -n "$generate" ] || { echo "generate.py not found: the npm pannellum package is fetched by the build" >&2; exit 1; }
"$python" -c "import PIL" 2>/dev/null || { echo "Pillow missing: install Debian's python3-pil" >&2; exit 1; }

export QT_QPA_PLATFORM=offscreen
image="$work/pano.jpg"
"$bench" --make-panorama "$image" 8192 4096
"$bench" --make-project "$image" "$work/tour.vtp"

echo "compare_export: synthetic 8192x4096 JPEG ($(du -h "$image" | cut -f1)), $(nproc) processors"
echo "  versions: hugin-tools $(dpkg-query -W -f '${Version}' hugin-tools 2>/dev/null || echo '?')," \
     "pannellum $(sed -n 's/.*"version": *"\([^"]*\)".*/\1/p' "$(dirname "$generate")/../../package.json" | head -1)," \
     "Pillow $("$python" -c 'import PIL; print(PIL.__version__)')," \
     "vantora $(git -C "$(dirname "$0")" describe --always --dirty 2>/dev/null || echo '?')"

declare -A wall cpu peak
# measure NAME COMMAND...: runs the command under GNU time and keeps its figures.
measure() {
    local name=$1
    shift
    if ! /usr/bin/time -f "%e %U %S %M" -o "$work/time.txt" "$@" >"$work/$name.log" 2>&1; then
        echo "  $name failed; see $work/$name.log" >&2
        exit 1
    fi
    read -r w u s m <"$work/time.txt"
    wall[$name]=$w
    cpu[$name]=$(echo "$u + $s" | bc)
    peak[$name]=$((m / 1024))
    printf "  %-28s wall %8.2f s   cpu %8.2f s   peak %6d MiB\n" "$name" "${wall[$name]}" "${cpu[$name]}" "${peak[$name]}"
}

measure "peer (cube 4096, tile 256)" "$python" "$generate" -n "$nona" -c 4096 -s 256 -o "$work/peer" "$image"
measure "peer (its defaults)" "$python" "$generate" -n "$nona" -o "$work/peer-defaults" "$image"

export XDG_CACHE_HOME="$work/cache"
rm -rf "$XDG_CACHE_HOME" "$work/pano"
measure "vantora-export cold" "$exporter" --pannellum "$work/tour.vtp" "$work/out-cold"
measure "vantora-export warm" "$exporter" --pannellum "$work/tour.vtp" "$work/out-warm"

# The full-size build alone, for its peak memory: no faces, and the benchmark program
# keeps a map cache of its own, so the maps are built too.
rm -rf "$work/pano"
measure "full-size build, cold" "$bench" --full-build "$image"

peer="peer (cube 4096, tile 256)"
ratio() { echo "scale=3; $1 / $2" | bc; }
echo "  ratios to the peer at equal output (wall time, peak memory):"
echo "    cold: $(ratio "${wall[vantora-export cold]}" "${wall[$peer]}") x wall   [target <= 0.35]," \
     "$(ratio "${peak[vantora-export cold]}" "${peak[$peer]}") x memory"
echo "    warm: $(ratio "${wall[vantora-export warm]}" "${wall[$peer]}") x wall   [target <= 0.2]," \
     "$(ratio "${peak[vantora-export warm]}" "${peak[$peer]}") x memory"
echo "  full-size build of the 8192x4096 panorama: peak ${peak[full-size build, cold]} MiB   [target <= 600]" \
     "(bench_processing measures the 16384x8192 one)"
echo "  tiles: peer $(find "$work/peer" -name '*.jpg' | wc -l), ours $(find "$work/out-cold" -name '*.jpg' | wc -l) (with preview strips)"
echo "  work folder: $work"
