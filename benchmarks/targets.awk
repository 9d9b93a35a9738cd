# Makes one table of the rows that reportTarget() labels benchmarks with.
BEGIN {
    FS = " [|] "
    row = "%-76s %14s %14s %8s %8s  %s\n"
    printf row, "target", "measured", "baseline", "ratio", "limit", ""
}

$1 ~ / target$/ {
    ratio = $4 / $5
    printf row, $2, sprintf("%.4g %s", $4, $3), sprintf("%.4g %s", $5, $3), sprintf("%.3f", ratio), $6,
        ratio <= $6 ? "met" : "MISSED"
}
