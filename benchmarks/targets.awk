# Makes one table of the lines that the benchmarks' targets print. A limit of 0 marks a figure that is only reported.
BEGIN {
    FS = " [|] "
    row = "%-70s %11s %11s %9s %6s  %s\n"
    printf row, "target: measured / baseline", "measured", "baseline", "ratio", "limit", ""
}

function figure(value, unit) {
    return sprintf(value < 1000 ? "%.3g %s" : "%.0f %s", value, unit)
}

$1 == "target" {
    met = $5 > 0 && $4 <= $6 * $5
    verdict = $6 == 0 ? "" : met ? "met" : "MISSED"
    ++count[verdict]
    ratio = $5 > 0 ? sprintf("%.4f", $4 / $5) : "-"
    printf row, $2, figure($4, $3), figure($5, $3), ratio, ($6 == 0 ? "-" : $6), verdict
}

END {
    printf "\n%d met, %d missed\n", count["met"], count["MISSED"]
}
