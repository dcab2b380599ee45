# Reference values of the ta functions that R's TTR has beyond TA-Lib's
# classic set, made by running TTR 0.24.3 as a black box:
#
#   apt-get install -y r-cran-ttr
#   Rscript tests/data/ttr/make_ta_reference.R
#
# It writes ttr.ref beside itself, one line per fixture and parameter set in
# the form of ../tulip/tulip.ref (read by ta.test): a Tcl dict of the
# function (its name in tickmetrics::ta), the fixture (../tulip/fixtures or
# ../talib/fixtures, open, high, low, close, volume as integer ticks), the
# price read as the real input, the parameters in the function's order, the
# first output bar and the outputs from that bar on.
#
# Where a definition divides by zero (a bar without range, a window without
# volume or without moves) the element is NaN whatever TTR answers there;
# where TTR's definition differs from its author's the values are made from
# TTR's own parts as the author defines it (see the cases).
suppressPackageStartupMessages(library(TTR))

args <- commandArgs(trailingOnly = FALSE)
here <- normalizePath(dirname(sub("^--file=", "", args[grep("^--file=", args)])))

fixture <- function(name) {
  own <- file.path(here, "..", "tulip", "fixtures", paste0(name, ".csv"))
  file <- if (file.exists(own)) own else file.path(here, "..", "talib", "fixtures", paste0(name, ".csv"))
  d <- read.csv(file)
  d[] <- lapply(d, as.numeric)
  d
}

num <- function(v) {
  ifelse(is.nan(v) | is.na(v), "NaN", ifelse(is.infinite(v), ifelse(v > 0, "Inf", "-Inf"),
                                             sprintf("%.17g", v)))
}

# TTR's answer as a matrix of the function's outputs, one column each,
# with a row per bar.
bars_of <- function(v, n) {
  v <- as.matrix(v)
  if (nrow(v) < n) v <- rbind(matrix(NA, n - nrow(v), ncol(v)), v)
  v
}

# Whether the t values of x ending at each bar are all equal.
flat <- function(x, t) {
  n <- length(x)
  sapply(seq_len(n), function(i) i >= t && all(x[(i - t + 1):i] == x[i]))
}

# f over the t values of x ending at each bar, each window taken afresh.
rolling <- function(x, t, f) {
  sapply(seq_along(x), function(i) if (i >= t) f(x[(i - t + 1):i]) else NA)
}

# Ehlers' correlation trend indicator as he defines it: Pearson's
# correlation of the window with a rising line.  TTR's CTI takes Spearman's
# rank correlation instead (and answers from bar n - 1 on without the
# elements before it).
cti <- function(x, t) rolling(x, t, function(w) if (all(w == w[1])) NaN else cor(w, seq_along(w)))

# TTR's volatility of sums of terms that are never negative (Rogers and
# Satchell's), where its sums slid over the bars leave a residue: the root of
# a negative one (NaN) or a small number where every term of the window is
# 0.  There the value is the window summed afresh.
settled <- function(v, terms, t, year) {
  fresh <- sqrt(year / t * rolling(terms, t, sum))
  wrong <- !is.na(fresh) & (is.nan(v) | abs(v - fresh) > 1e-12 * max(fresh, na.rm = TRUE))
  v[wrong] <- fresh[wrong]
  v
}

lines <- c()
emit <- function(func, input, params, names, v, undefined = NULL) {
  n <- nrow(v)
  defined <- which(apply(v, 1, function(r) any(!is.na(r) | is.nan(r))))
  begin <- if (length(defined)) min(defined) else n + 1
  if (!is.null(undefined)) v[undefined & seq_len(n) >= begin, ] <- NaN
  columns <- sapply(seq_along(names), function(k) {
    values <- if (begin <= n) num(v[begin:n, k]) else character(0)
    paste0(names[k], " {", paste(values, collapse = " "), "}")
  })
  lines <<- c(lines, paste0(
    "function ", func, " input ", input, " price close real2 {} params {",
    paste(params, collapse = " "), "} shift 0 moves {} begin ", begin - 1,
    " outputs {", paste(columns, collapse = " "), "}"))
}

inputs <- c("daily", "minute", "random", "tiny", "flat", "volume_zero")
for (input in inputs) {
  d <- fixture(input)
  n <- nrow(d)
  x <- d$close
  HL <- cbind(d$high, d$low)
  HLC <- cbind(d$high, d$low, d$close)
  OHLC <- cbind(d$open, d$high, d$low, d$close)
  for (p in list(c(9, 0.85, 6), c(20, 0.5, 3), c(4, 0, 2)))
    if (n >= p[1]) emit("alma", input, p, "real", bars_of(ALMA(x, p[1], p[2], p[3]), n))
  for (t in c(20, 5, 2))
    if (n >= t) emit("cti", input, t, "real", bars_of(cti(x, t), n))
  for (t in c(20, 5, 1))
    if (n >= t) emit("donchian", input, t, c("upper", "middle", "lower"),
                     bars_of(DonchianChannel(HL, t)[, c("high", "mid", "low")], n))
  emit("clv", input, c(), "real", bars_of(CLV(HLC), n), d$high == d$low)
  for (t in c(20, 5, 1))
    if (n >= t) emit("cmf", input, t, "real", bars_of(CMF(HLC, d$volume, t), n),
                     flat(d$volume, t) & d$volume == 0)
  for (t in c(20, 5, 2))
    if (n >= t) emit("median", input, t, "real", bars_of(runMedian(x, t), n))
  for (t in c(20, 5, 2))
    if (n >= t) emit("percentrank", input, t, "real", bars_of(runPercentRank(x, t), n))
  rs <- log(d$high / d$close) * log(d$high / d$open) + log(d$low / d$close) * log(d$low / d$open)
  for (p in list(c(10, 260), c(3, 252), c(1, 1)))
    if (n >= p[1]) emit("rogerssatchell", input, p, "real",
                        bars_of(settled(volatility(OHLC, p[1], "rogers.satchell", p[2]), rs, p[1], p[2]), n))
}
writeLines(lines, file.path(here, "ttr.ref"))
cat("ttr.ref:", length(lines), "cases\n")
