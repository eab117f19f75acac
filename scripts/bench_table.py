"""Prints the table of scripts/bench.sh from Google Benchmark's JSON output."""
import json
import re
import sys

SIZES = (1000, 10000, 100000)
GROWTH_LIMIT = 11.0
INSTRUCTIONS_LIMIT = 1.2
# Each XML path and the pugixml floor doing the same XML work on the same bytes.
FLOORS = {
    "BM_DocumentSaveToXML": "BM_DocumentXMLPrintFloor",
    "BM_ServerStoreSave": "BM_ServerStorePrintFloor",
    "BM_ServerStoreLoad": "BM_ServerStoreParseFloor",
    "BM_SubsectionsSaveToXML": "BM_SubsectionsXMLPrintFloor",
    "BM_FieldsSaveToXML": "BM_FieldsXMLPrintFloor",
    "BM_LayoutDocumentSaveToXML": "BM_LayoutDocumentXMLPrintFloor",
    "BM_BuildAttributeElement10MB": "BM_PugixmlPrint10MB",
    "BM_ReadAttributeElement10MB": "BM_PugixmlParse10MB",
}
TO_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


def load(paths):
    """Milliseconds per iteration by benchmark name and size (None for a benchmark without one),
    and the context of the first run."""
    context, times = None, {}
    for path in paths:
        with open(path) as stream:
            report = json.load(stream)
        context = context or report.get("context", {})
        add_runs(report, times)
    return context or {}, times


def add_runs(report, times):
    """Each run's time; where a benchmark was repeated, the median of its repetitions."""
    runs = [run for run in report["benchmarks"] if not run.get("error_occurred")]
    medians = [run for run in runs if run.get("aggregate_name") == "median"]
    for run in medians or [run for run in runs if run.get("run_type") == "iteration"]:
        name = run.get("run_name", run["name"]) if medians else run["name"]
        match = re.fullmatch(r"(\w+?)(?:/(\d+))?", name.split("/min_time")[0].split("/repeats")[0])
        if not match:
            continue
        size = int(match.group(2)) if match.group(2) else None
        times.setdefault(match.group(1), {})[size] = run["real_time"] * TO_MS[run["time_unit"]]


def cell_time(ms):
    return "" if ms is None else (f"{ms:.3g} ms" if ms >= 0.01 else f"{ms * 1000:.3g} µs")


def cell_growth(times, small, large):
    if not times.get(small) or times.get(large) is None:
        return ""
    growth = times[large] / times[small]
    return f"**{growth:.1f} ⚠**" if growth > GROWTH_LIMIT else f"{growth:.1f}"


def cell_share(times, floor_times):
    if not floor_times:
        return ""
    shares = [f"{100 * floor_times[size] / times[size]:.0f} %"
              for size in (SIZES if None not in times else (None,))
              if times.get(size) and floor_times.get(size) is not None]
    return " / ".join(shares)


def load_ratios(path):
    """The instruction ratio by case name, from the lines "name ratio" of scripts/bench.sh."""
    ratios = {}
    if path:
        with open(path) as stream:
            for line in stream:
                parts = line.split()
                if len(parts) == 2:
                    ratios[parts[0]] = parts[1]
    return ratios


def cell_ratio(ratio):
    if ratio is None:
        return ""
    try:
        return f"**{ratio} ⚠**" if float(ratio) > INSTRUCTIONS_LIMIT else ratio
    except ValueError:
        return ratio


def sized_cases(paths):
    """Each case with a size, and its two largest sizes: what scripts/bench.sh counts."""
    _, times = load(paths)
    for name in sorted(times):
        sizes = sorted(size for size in times[name] if size is not None)
        if len(sizes) >= 2:
            print(name, sizes[-2], sizes[-1])


def main(paths, ratios_path=None):
    context, times = load(paths)
    ratios = load_ratios(ratios_path)
    print(f"Machine: {context.get('num_cpus', '?')} × {context.get('mhz_per_cpu', '?')} MHz, "
          f"load average {', '.join(f'{x:.1f}' for x in context.get('load_avg', []))}, "
          f"{context.get('date', '')}")
    print()
    print("| benchmark | 1k | 10k | 100k | growth 1k→10k | growth 10k→100k | share of pugixml floor "
          "| instructions per item, growth |")
    print("|---|---|---|---|---|---|---|---|")
    for name in sorted(times, key=lambda n: (n.startswith("BM_Pugixml") or n.endswith("Floor"), n)):
        by_size = times[name]
        floor = times.get(FLOORS.get(name, ""), {})
        if None in by_size:
            print(f"| {name} | {cell_time(by_size[None])} (one size) | | | | | {cell_share(by_size, floor)} | |")
            continue
        print(f"| {name} | " + " | ".join(cell_time(by_size.get(size)) for size in SIZES) +
              f" | {cell_growth(by_size, 1000, 10000)} | {cell_growth(by_size, 10000, 100000)} | "
              f"{cell_share(by_size, floor)} | {cell_ratio(ratios.get(name))} |")


if __name__ == "__main__":
    args = sys.argv[1:]
    if args and args[0] == "--sized-cases":
        sized_cases(args[1:])
    elif "--instructions" in args:
        at = args.index("--instructions")
        main(args[:at] + args[at + 2:], args[at + 1] if at + 1 < len(args) else None)
    else:
        main(args)
