# Reference values from R's TTR for the indicators TTR shares with the
# package: WMA, VWAP, DEMA, EMA chains (TEMA, TRIX and its signal), CMO,
# ATR, keltnerChannels, aroon, OBV, chaikinAD, CMF and SAR.
#
#   apt-get install -y r-cran-ttr
#   Rscript tests/data/ttr/make_reference.R
#
# Inputs: the sample data (examples/data/daily-sample.csv, prices turned
# into integer ticks as tickmetrics::bars::load does) and the hand-made fixtures
# in fixtures/.  Every output is written next to this script, one CSV per
# (input, function, series, parameters), and listed in index.csv.  Running
# it again rewrites the same files.

suppressPackageStartupMessages(library(TTR))

args <- commandArgs(trailingOnly = FALSE)
script <- sub("^--file=", "", args[grep("^--file=", args)])
here <- normalizePath(dirname(script))
sample_file <- file.path(here, "..", "..", "..", "examples", "data",
                         "daily-sample.csv")
scale <- 10000

# The sample's rows written out: the first 2000 bars and the last 1000.
# Every indicator still runs over the whole series.
sample_rows <- function(n) {
  if (n <= 3000) seq_len(n) else c(1:2000, (n - 999):n)
}

# A decimal price as exact integer ticks; stops on anything that is not a
# whole number of ticks.
ticks <- function(text) {
  ok <- grepl("^[0-9]+([.][0-9]{0,4})?$", text)
  if (!all(ok)) stop("not a price in ticks: ", text[!ok][1])
  round(as.numeric(text) * scale)
}

read_sample <- function(path) {
  d <- read.csv(path, colClasses = "character")
  names(d) <- tolower(names(d))
  d <- d[order(d$date), ]
  data.frame(open = ticks(d$open), high = ticks(d$high), low = ticks(d$low),
             close = ticks(d$close), volume = as.numeric(d$volume))
}

read_fixture <- function(path) {
  d <- read.csv(path, colClasses = "numeric")
  stopifnot(identical(names(d), c("open", "high", "low", "close", "volume")),
            all(d == round(d)), all(d$low <= pmin(d$open, d$close)),
            all(d$high >= pmax(d$open, d$close)), all(d$volume >= 0))
  d
}

num <- function(x) sprintf("%.17g", as.numeric(x))

index <- data.frame()

# One output file: columns is a named list of equal-length vectors.
emit <- function(input, rows, func, series, params, columns) {
  parts <- c(input, func, series, if (length(params)) as.character(params))
  file <- paste0(paste(parts, collapse = "_"), ".csv")
  body <- do.call(paste, c(list(rows - 1),
                           lapply(columns, function(v) num(v)[rows]),
                           sep = ","))
  writeLines(c(paste(c("bar", names(columns)), collapse = ","), body),
             file.path(here, file))
  index <<- rbind(index, data.frame(
    file = file, input = input, "function" = func,
    series = if (is.null(series)) "" else series,
    params = paste(as.character(params), collapse = " "),
    columns = paste(names(columns), collapse = " "),
    check.names = FALSE))
}

prev <- function(x) c(NA, x[-length(x)])

# The parameter sets: small periods and typical ones.
sets <- list(
  sample = list(
    wma = list(list("close", 3), list("close", 10), list("close", 20),
               list("high", 10)),
    dema = list(2, 10, 20),
    emachain = list(c(2, 3), c(10, 9), c(15, 9)),
    cmo = list(2, 14, 20),
    atr = list(2, 14, 20),
    keltner = list(c(3, 1), c(10, 1.5), c(20, 2)),
    aroon = list(2, 14),
    cmf = list(3, 10, 20)),
  fixture = list(
    wma = list(list("close", 2), list("close", 3), list("close", 5),
               list("high", 3)),
    dema = list(2, 3, 5),
    emachain = list(c(2, 3), c(3, 2), c(5, 3)),
    cmo = list(2, 3, 5),
    atr = list(2, 3, 5),
    keltner = list(c(2, 1), c(3, 1.5), c(5, 2)),
    aroon = list(2, 3, 5),
    cmf = list(2, 3, 5)))
sar_accel <- list(c(0.125, 0.5), c(0.0625, 0.25), c(0.03125, 0.25))

run <- function(input, d, p, rows) {
  hl <- cbind(d$high, d$low)
  hlc <- cbind(d$high, d$low, d$close)
  for (s in p$wma) {
    x <- d[[s[[1]]]]
    n <- s[[2]]
    emit(input, rows, "wma", s[[1]], n, list(wma = WMA(x, n)))
    emit(input, rows, "vwma", s[[1]], n,
         list(vwma = VWAP(x, d$volume, n)))
  }
  for (n in p$dema)
    emit(input, rows, "dema", "close", n, list(dema = DEMA(d$close, n)))
  for (s in p$emachain) {
    n <- s[1]
    nsig <- s[2]
    e1 <- EMA(d$close, n)
    e2 <- EMA(e1, n)
    e3 <- EMA(e2, n)
    trix <- (e3 / prev(e3) - 1) * 100
    # TTR's own TRIX gives the same trix column.
    stopifnot(identical(as.numeric(TRIX(d$close, n, nsig)[, 1]), trix))
    emit(input, rows, "emachain", "close", s,
         list(e1 = e1, e2 = e2, e3 = e3, tema = 3 * (e1 - e2) + e3,
              trix = trix, signal = EMA(trix, nsig)))
  }
  for (n in p$cmo)
    emit(input, rows, "cmo", "close", n, list(cmo = CMO(d$close, n)))
  for (n in p$atr)
    emit(input, rows, "atr", NULL, n, list(atr = ATR(hlc, n)[, "atr"]))
  for (s in p$keltner) {
    k <- keltnerChannels(hlc, n = s[1], maType = "EMA", atr = s[2])
    stopifnot(isTRUE(all.equal(as.numeric(k[, "mavg"]),
                               EMA((d$high + d$low + d$close) / 3, s[1]),
                               tolerance = 1e-15)))
    emit(input, rows, "keltner", NULL, s,
         list(dn = k[, "dn"], mavg = k[, "mavg"], up = k[, "up"]))
  }
  for (t in unique(unlist(lapply(p$aroon, function(t) c(t, t + 1))))) {
    a <- aroon(hl, t)
    emit(input, rows, "aroon", NULL, t,
         list(aroonUp = a[, "aroonUp"], aroonDn = a[, "aroonDn"],
              oscillator = a[, "oscillator"]))
  }
  emit(input, rows, "obv", NULL, NULL, list(obv = OBV(d$close, d$volume)))
  emit(input, rows, "ad", NULL, NULL, list(ad = chaikinAD(hlc, d$volume)))
  for (n in p$cmf)
    emit(input, rows, "cmf", NULL, n, list(cmf = CMF(hlc, d$volume, n)))
  for (a in sar_accel)
    emit(input, rows, "sar", NULL, a, list(sar = SAR(hl, accel = a)[, 1]))
}

old <- list.files(here, pattern = "^(sample|reversals|ties|flat|gaps)_.*[.]csv$")
unlink(file.path(here, old))

sample <- read_sample(sample_file)
run("sample", sample, sets$sample, sample_rows(nrow(sample)))
for (name in c("reversals", "ties", "flat", "gaps")) {
  d <- read_fixture(file.path(here, "fixtures", paste0(name, ".csv")))
  run(name, d, sets$fixture, seq_len(nrow(d)))
}
write.csv(index, file.path(here, "index.csv"), row.names = FALSE,
          quote = FALSE)
