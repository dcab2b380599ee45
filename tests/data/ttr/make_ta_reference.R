# Reference values of the ta functions that R's TTR has beyond TA-Lib's
# classic set, made by running TTR 0.24.3 as a black box:
#
#   apt-get install -y r-cran-ttr
#   Rscript tests/data/ttr/make_ta_reference.R [--scale N]
#
# It writes ttr.ref beside itself, one line per fixture and parameter set in
# the form of ../tulip/tulip.ref (read by ta.test): a Tcl dict of the
# function (its name in tickmetrics::ta), the fixture (../tulip/fixtures or
# ../talib/fixtures, open, high, low, close, volume as integer ticks), the
# price read as the real input, the parameters in the function's order, the
# first output bar and the outputs from that bar on.  With --scale N it
# writes scaled/ttr.ref instead, each line with "scale N": TTR reads each
# price as the double nearest to ticks / N, as a store at N ticks a unit
# answers it in price units, and each volume as it is; the daily bars, the
# longest fixture, with the first parameter set of each function only.
#
# Where a definition divides by zero (a bar without range, a window without
# volume or without moves) the element is NaN whatever TTR answers there;
# where TTR's definition differs from its author's the values are made from
# TTR's own parts as the author defines it (see the cases).
suppressPackageStartupMessages(library(TTR))

args <- commandArgs(trailingOnly = FALSE)
here <- normalizePath(dirname(sub("^--file=", "", args[grep("^--file=", args)])))
words <- commandArgs(trailingOnly = TRUE)
# The ticks a unit of price that the prices are read at.
ticks <- if ("--scale" %in% words) as.numeric(words[which(words == "--scale") + 1]) else 1

fixture <- function(name) {
  own <- file.path(here, "..", "tulip", "fixtures", paste0(name, ".csv"))
  file <- if (file.exists(own)) own else file.path(here, "..", "talib", "fixtures", paste0(name, ".csv"))
  d <- read.csv(file)
  d[] <- lapply(d, as.numeric)
  prices <- c("open", "high", "low", "close")
  d[prices] <- d[prices] / ticks
  d
}

# The parameter sets of a function over the input: in price units, the
# daily bars take the first only.
sets <- function(all) if (ticks != 1 && input == "daily") all[1] else all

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

# TTR's volatilities, each window taken afresh: the sample deviation of the
# t - 1 log returns of t closes, the means of the estimators' terms over t
# bars, Yang and Zhang's sum of the jumps' and the moves' sample variances
# and Rogers and Satchell's mean.
fresh_volatility <- function(d, t, calc, year) {
  o <- d$open; h <- d$high; l <- d$low; c <- d$close
  before <- c(NA, c[-length(c)])
  hl <- log(h / l); co <- log(c / o); jump <- log(o / before)
  rs <- log(h / c) * log(h / o) + log(l / c) * log(l / o)
  gk <- 0.5 * hl^2 - (2 * log(2) - 1) * co^2
  late <- function(v) { v[1] <- NA; v }
  switch(calc,
    close = sqrt(year) * rolling(c(NA, diff(log(c))), t - 1, function(w) if (anyNA(w)) NA else sd(w)),
    parkinson = sqrt(year / t * rolling(hl^2 / (4 * log(2)), t, sum)),
    garman.klass = sqrt(year / t * rolling(gk, t, sum)),
    rogers.satchell = sqrt(year / t * rolling(rs, t, sum)),
    gk.yz = sqrt(year / t * late(rolling(jump^2 + gk, t, sum))),
    yang.zhang = {
      k <- 0.34 / (1.34 + (t + 1) / (t - 1))
      sqrt(year * (late(rolling(jump, t, var)) + k * rolling(co, t, var) + (1 - k) * rolling(rs, t, mean)))
    })
}

# TTR's sums slid over the bars leave a residue where a window's terms are
# all 0 or all equal: a small number for 0, or the root of a negative one,
# NaN.  There the value is the window taken afresh.
settled <- function(v, fresh) {
  wrong <- !is.na(fresh) & (is.nan(v) | abs(v - fresh) > 1e-12 * max(fresh, na.rm = TRUE))
  v[wrong] <- fresh[wrong]
  v
}

# Pring's know sure thing as he defines it, from the percent rates of
# change; TTR's KST takes the logarithmic ones (ROC's "continuous" type).
# Its parts are TTR's own ROC and SMA.
kst <- function(x, p) {
  k <- 0
  for (j in 1:4) k <- k + p[9 + j] * SMA(ROC(x, p[j], type = "discrete"), p[4 + j])
  k <- 100 * k
  cbind(k, SMA(k, p[9]))
}

# Blau's stochastic momentum index from TTR's own runMax, runMin and EMA:
# the distance of the close from the middle of the q-bar range and the
# range, each smoothed over r bars and then over s; TTR's SMI smooths over
# s first and starts before its first full window (answering from bar
# r + s - 2), the same formula with another warm-up, so that its values
# meet these once the averages have forgotten their start (checked below).
smi <- function(HLC, p) {
  hh <- runMax(HLC[, 1], p[1]); ll <- runMin(HLC[, 2], p[1])
  smooth <- function(v) EMA(EMA(v, p[2]), p[3])
  v <- 100 * smooth(HLC[, 3] - (hh + ll) / 2) / (smooth(hh - ll) / 2)
  v[is.infinite(v)] <- NaN
  cbind(v, tryCatch(EMA(v, p[4]), error = function(e) NA))
}

lines <- c()
# An output's elements before its own first value are empty; after it, an
# element without a value is NaN.
emit <- function(func, input, params, names, v, undefined = NULL, options = NULL) {
  n <- nrow(v)
  defined <- which(apply(v, 1, function(r) any(!is.na(r) | is.nan(r))))
  begin <- if (length(defined)) min(defined) else n + 1
  if (!is.null(undefined)) v[undefined & seq_len(n) >= begin, ] <- NaN
  columns <- sapply(seq_along(names), function(k) {
    own <- which(!is.na(v[, k]) | is.nan(v[, k]))
    values <- if (begin <= n) num(v[begin:n, k]) else character(0)
    if (begin <= n && length(own) && min(own) > begin) values[seq_len(min(own) - begin)] <- "{}"
    paste0(names[k], " {", paste(values, collapse = " "), "}")
  })
  lines <<- c(lines, paste0(
    "function ", func, " input ", input, " price close real2 {} params {",
    paste(params, collapse = " "), "} shift 0 moves {} ",
    if (is.null(options)) "" else paste0("options {", options, "} "),
    if (ticks == 1) "" else paste0("scale ", ticks, " "), "begin ", begin - 1,
    " outputs {", paste(columns, collapse = " "), "}"))
}

calcs <- c(close = "close", parkinson = "parkinson", garmanklass = "garman.klass",
           rogerssatchell = "rogers.satchell", gkyz = "gk.yz", yangzhang = "yang.zhang")

inputs <- c("daily", "minute", "random", "tiny", "flat", "volume_zero", "extremes")
for (input in inputs) {
  d <- fixture(input)
  n <- nrow(d)
  x <- d$close
  HL <- cbind(d$high, d$low)
  HLC <- cbind(d$high, d$low, d$close)
  OHLC <- cbind(d$open, d$high, d$low, d$close)
  for (p in sets(list(c(9, 0.85, 6), c(20, 0.5, 3), c(4, 0, 2))))
    if (n >= p[1]) emit("alma", input, p, "real", bars_of(ALMA(x, p[1], p[2], p[3]), n))
  for (t in sets(c(20, 5, 2)))
    if (n >= t) emit("cti", input, t, "real", bars_of(cti(x, t), n))
  for (t in sets(c(20, 5, 1)))
    if (n >= t) emit("donchian", input, t, c("upper", "middle", "lower"),
                     bars_of(DonchianChannel(HL, t)[, c("high", "mid", "low")], n))
  emit("clv", input, c(), "real", bars_of(CLV(HLC), n), d$high == d$low)
  for (t in sets(c(20, 5, 1)))
    if (n >= t) emit("cmf", input, t, "real", bars_of(CMF(HLC, d$volume, t), n),
                     flat(d$volume, t) & d$volume == 0)
  for (t in sets(c(20, 5, 2)))
    if (n >= t) emit("median", input, t, "real", bars_of(runMedian(x, t), n))
  for (t in sets(c(20, 5, 2)))
    if (n >= t) emit("percentrank", input, t, "real", bars_of(runPercentRank(x, t), n))
  # The volatilities take logarithms of price ratios: prices above 0 only.
  positive <- all(OHLC > 0)
  for (p in sets(list(c(10, 260), c(3, 252), c(1, 1))))
    if (positive && n >= p[1]) emit("rogerssatchell", input, p, "real",
                        bars_of(settled(volatility(OHLC, p[1], "rogers.satchell", p[2]),
                                        fresh_volatility(d, p[1], "rogers.satchell", p[2])), n))
  for (t in sets(c(10, 3, 2)))
    if (n >= t) emit("vwap", input, t, "real", bars_of(VWAP(x, d$volume, t), n),
                     flat(d$volume, t) & d$volume == 0)
  for (p in sets(list(c(20, 2), c(5, 1.5), c(1, 3))))
    if (n > p[1]) emit("kc", input, p, c("upper", "middle", "lower"),
                       bars_of(keltnerChannels(HLC, p[1], atr = p[2])[, c("up", "mavg", "dn")], n))
  for (p in sets(list(c(10, 15, 20, 30, 10, 10, 10, 15, 9, 1, 2, 3, 4),
                 c(3, 4, 5, 6, 2, 3, 2, 2, 4, 1, -1, 0.5, 2))))
    if (n > max(p[1:4] + p[5:8]) + p[9]) emit("kst", input, p, c("kst", "signal"), kst(x, p))
  if (input == "daily") {
    own <- SMI(HLC)[, "SMI"]
    blau <- smi(HLC, c(13, 25, 2, 9))[, 1]
    stopifnot(max(abs(own - blau)[1000:n]) < 1e-9 * max(abs(blau), na.rm = TRUE))
  }
  for (p in sets(list(c(13, 25, 2, 9), c(5, 3, 2, 3), c(2, 1, 1, 1)))) {
    if (n <= sum(p[1:3]) + p[4]) next
    v <- smi(HLC, p)
    # TTR's EMA refuses a series with a NaN past its start (a flat
    # stretch): such a case is left out.
    if (n > sum(p[1:3]) + p[4] && !all(is.na(v[, 2])))
      emit("smi", input, p, c("smi", "signal"), v)
  }
  for (calc in names(calcs))
    for (p in sets(list(c(10, 260), c(3, 252), c(20, 1))))
      if (positive && n > p[1]) emit("hv", input, p, "real",
                         bars_of(settled(volatility(OHLC, p[1], calcs[[calc]], p[2]),
                                         fresh_volatility(d, p[1], calcs[[calc]], p[2])), n),
                         options = paste("-calc", calc))
}
# The zig zag as Merrill's filtered waves define it: a turn is a high (a
# low) that the prices later leave by the change, the turns alternate, the
# first is the extreme of bars 0 .. that the prices first leave so (the
# lowest low first where a bar leaves both), a bar that moves the leg's
# extreme leaves nothing, ties go to the newest bar.  The points are the
# turns and the extreme of the leg since the newest, each with the bar that
# left it (NA for the last point).
zigzag_points <- function(h, l, change) {
  n <- length(h); c <- change / 100
  bar <- c(); price <- c(); left <- c()
  leg <- 0; ab <- 1; a <- h[1]; bb <- 1; b <- l[1]
  for (i in seq_len(n)[-1]) {
    if (leg == 0) {
      if (l[i] > b && h[i] >= b * (1 + c)) {
        bar <- bb; price <- b; left <- i; leg <- 1; bb <- i; b <- h[i]
      } else if (h[i] < a && l[i] <= a * (1 - c)) {
        bar <- ab; price <- a; left <- i; leg <- -1; bb <- i; b <- l[i]
      } else {
        if (h[i] >= a) { ab <- i; a <- h[i] }
        if (l[i] <= b) { bb <- i; b <- l[i] }
      }
    } else if (if (leg > 0) h[i] >= b else l[i] <= b) {
      bb <- i; b <- if (leg > 0) h[i] else l[i]
    } else if (if (leg > 0) l[i] <= b * (1 - c) else h[i] >= b * (1 + c)) {
      bar <- c(bar, bb); price <- c(price, b); left <- c(left, i)
      leg <- -leg; bb <- i; b <- if (leg > 0) h[i] else l[i]
    }
  }
  if (leg == 0) return(NULL)
  list(bar = c(bar, bb), price = c(price, b), left = c(left, NA))
}

# The line through the points (NA outside them) and, at each bar, the price
# of the newest point left by then.
zigzag_line <- function(p, n) {
  line <- rep(NA_real_, n)
  if (is.null(p)) return(line)
  span <- p$bar[1]:p$bar[length(p$bar)]
  line[span] <- approx(p$bar, p$price, xout = span)$y
  line
}
zigzag_confirmed <- function(p, n) {
  v <- rep(NA_real_, n)
  if (is.null(p)) return(v)
  for (k in which(!is.na(p$left))) v[p$left[k]:n] <- p$price[k]
  v
}

# TTR's ZigZag draws its line from the midpoint of bar 0, so that its first
# leg is not the first turn's, and at a bar whose range reaches the change
# it takes a point of its own; elsewhere its points are the turns.  Its
# turns are the corners of its line, each left at the first bar after it
# that leaves it by the change.
ttr_confirmed <- function(z, h, l, change) {
  c <- change / 100; n <- length(z); v <- rep(NA_real_, n)
  at <- which(!is.na(z))
  for (k in at[-c(1, length(at))]) {
    high <- z[k] > z[k - 1] && z[k] > z[k + 1]
    if (!high && !(z[k] < z[k - 1] && z[k] < z[k + 1])) next
    after <- if (k < n) (k + 1):n else c()
    left <- after[if (high) l[after] <= z[k] * (1 - c) else h[after] >= z[k] * (1 + c)]
    if (length(left)) v[left[1]:n] <- z[k]
  }
  v
}

zigzag_case <- function(input, d, change) {
  h <- d$high; l <- d$low; n <- length(h)
  z <- as.vector(ZigZag(cbind(h, l), change = change, percent = TRUE, retrace = FALSE,
                        lastExtreme = TRUE))
  p <- zigzag_points(h, l, change)
  ours <- list(zigzag = zigzag_line(p, n), confirmed = zigzag_confirmed(p, n))
  theirs <- list(zigzag = z, confirmed = ttr_confirmed(z, h, l, change))
  begin <- if (is.null(p)) n + 1 else p$bar[1]
  # The bars where TTR may depart: up to the bar that left the first turn
  # that TTR's line passes through (where its first leg has joined the
  # turns), and from the point before a bar whose range reaches the change
  # to the bar that left the point after it.
  may <- rep(FALSE, n)
  if (!is.null(p)) {
    met <- which(!is.na(z[p$bar]) & z[p$bar] == p$price & !is.na(p$left))
    may[seq_len(if (length(met)) p$left[met[1]] else n)] <- TRUE
    for (w in which(h >= l * (1 + change / 100))) {
      k <- findInterval(w, p$bar)
      to <- if (k + 1 <= length(p$bar) && !is.na(p$left[k + 1])) p$left[k + 1] else n
      may[max(1, p$bar[max(k, 1)]):to] <- TRUE
    }
  }
  out <- c(); departed <- 0
  for (name in names(ours)) {
    a <- ours[[name]]; b <- theirs[[name]]
    scale <- max(abs(c(a, b)), 0, na.rm = TRUE)
    agree <- (is.na(a) & is.na(b)) | (!is.na(a) & !is.na(b) & abs(a - b) <= 1e-9 * scale)
    if (begin <= n) {
      stopifnot(all(agree[begin:n] | may[begin:n]))
      values <- ifelse(is.na(b), "{}", sprintf("%.17g", b))
      values[!agree] <- "-"
      departed <- departed + sum(!agree[begin:n])
      values <- values[begin:n]
    } else values <- character(0)
    out <- c(out, paste0(name, " {", paste(values, collapse = " "), "}"))
  }
  cat(input, change, ": turns", if (is.null(p)) 0 else length(p$bar) - 1, ", left out",
      departed, "\n")
  lines <<- c(lines, paste0("function zigzag input ", input,
                            " price close real2 {} params {", change,
                            "} shift 0 moves {} ",
                            if (ticks == 1) "" else paste0("scale ", ticks, " "), "begin ", begin - 1,
                            " outputs {", paste(out, collapse = " "), "}"))
}

for (case in list(list("daily", c(10, 5)), list("minute", c(10, 0.1)),
                  list("random", c(10, 5)), list("flat", 10)))
  for (change in case[[2]]) zigzag_case(case[[1]], fixture(case[[1]]), change)

out <- if (ticks == 1) "ttr.ref" else file.path("scaled", "ttr.ref")
dir.create(file.path(here, dirname(out)), showWarnings = FALSE)
writeLines(lines, file.path(here, out))
cat(out, ": ", length(lines), " cases\n", sep = "")
