// The random fixtures of the candlestick patterns, made once and committed:
//
//   node tests/data/talib/make_pattern_fixtures.js
//
// writes fixtures/patterns_*.csv (open, high, low, close, volume as integer
// ticks) from a fixed seed each:
//   ties     small prices that keep repeating, so that bodies, shadows and
//            ranges land exactly on the thresholds;
//   shapes   bars drawn from a few shapes (long, short, doji, long shadows)
//            opening at the close, the open, the high or the low before, in
//            a gap or inside the body before, so that two- and three-bar
//            patterns form often;
//   planted  the bars of the longer patterns, each price moved by a few ticks
//            at random, among random bars: the patterns and their near misses;
//   scaled   planted bars in millions of ticks, the ranges' sums past 2^32;
//   decimal  the ties' bars in cents of a price near 285 dollars, at 100
//            ticks a cent (10000 a dollar), among them the bar O 284.88
//            H 287.79 L 283.34 C 285.65, whose lower shadow is twice its body
//            in decimal and longer in the doubles of those prices: read in
//            dollars, shadows, bodies and ranges land on the thresholds in
//            decimal, and the doubles decide.
// fixtures/patterns_pinned.csv is kept as it was made, not written here: runs
// of 23 bars cut from long runs of these generators (and of planted bars set
// exactly on the thresholds among bars of one range), each ending at a bar
// where one comparison of a rule is at its tie, found by flipping each
// comparison between strict and not in turn and keeping a run where TA-Lib
// tells the two apart; it begins with an inside-bar breakout confirmed on
// the first bar with an answer.
'use strict';
const fs = require('fs');
const path = require('path');

function generator(seed) {
  let s = seed;
  const next = () => { s = (s * 1103515245 + 12345) % 2147483648; return s / 2147483648; };
  const int = (a, b) => a + Math.floor(next() * (b - a + 1));
  const pick = a => a[Math.floor(next() * a.length)];
  return { next, int, pick };
}

function ties(g, n) {
  const bars = [];
  let p = 100;
  for (let i = 0; i < n; i++) {
    if (g.next() < 0.1) p += g.int(-12, 12);
    const o = p + g.int(-2, 2), kind = g.next();
    const c = kind < 0.2 ? o : o + g.int(-1, 1) * (kind < 0.5 ? g.int(0, 2) : kind < 0.8 ? g.int(0, 8) : g.int(0, 20));
    const wide = kind < 0.3 ? 10 : 4;
    const up = g.next() < 0.3 ? 0 : g.int(0, wide), down = g.next() < 0.3 ? 0 : g.int(0, wide);
    bars.push([o, Math.max(o, c) + up, Math.min(o, c) - down, c]);
    p = c < 30 ? c + 20 : c;
  }
  return bars;
}

function shapes(g, n) {
  const bars = [];
  let [po, ph, pl, pc] = [100, 100, 100, 100];
  for (let i = 0; i < n; i++) {
    const top = Math.max(po, pc), bottom = Math.min(po, pc);
    const o = {
      close: pc + g.int(-1, 1), open: po + g.int(-1, 1), gapup: ph + g.int(1, 6),
      gapdown: pl - g.int(1, 6), inside: g.int(bottom, top), high: ph, low: pl,
      above: top + g.int(1, 10), below: bottom - g.int(1, 10),
    }[g.pick(['close', 'close', 'open', 'gapup', 'gapdown', 'inside', 'high', 'low', 'above', 'below'])];
    const body = { long: g.int(12, 20), verylong: g.int(30, 45), short: g.int(1, 3), doji: 0, mid: g.int(4, 10) }[
      g.pick(['long', 'long', 'short', 'doji', 'mid', 'verylong'])];
    let c = o + (g.next() < 0.5 ? body : -body);
    const r = g.next();
    if (r < 0.08) c = pc; else if (r < 0.12) c = po; else if (r < 0.15) c = Math.round((po + pc) / 2);
    const shadow = () => g.pick([0, 0, 0, 1, 2, g.int(3, 8), g.int(10, 30)]);
    const bar = [o, Math.max(o, c) + shadow(), Math.min(o, c) - shadow(), c];
    if (bar[2] < 40) for (let k = 0; k < 4; k++) bar[k] += 50;
    bars.push(bar);
    [po, ph, pl, pc] = bar;
  }
  return bars;
}

// The bars of a pattern as open, high, low, close from a base price.
const kPlanted = [
  [[0, 0, -20, -20], [-20, -20, -40, -40], [-45, -36, -52, -50], [-34, -33, -58, -56]],
  [[0, 21, -1, 20], [26, 27, 23, 24], [23, 24, 17, 18], [19, 20, 15, 16], [17, 31, 16, 30]],
  [[-20, 2, -21, 0], [-1, 0, -12, -11], [-12, -11, -23, -22], [-23, -22, -34, -33]],
  [[0, 1, -45, -20], [-15, -14, -35, -25], [-27, -27, -30, -30]],
  [[0, 1, -21, -20], [-24, -23, -31, -30], [-31, -29, -35, -33], [-34, -33, -39, -38], [-38, -25, -39, -26]],
  [[0, 21, -1, 20], [24, 31, 23, 30], [31, 35, 29, 33], [34, 39, 33, 38], [38, 39, 25, 26]],
  [[0, 21, -1, 20], [24, 25, 21, 22], [23, 24, 9, 10]],
  [[0, 1, -11, -10], [-5, -4, -16, -15], [-10, -9, -21, -20], [-21, -15, -25, -24], [-20, -10, -21, -11]],
  [[0, 21, -1, 20], [19, 20, 15, 16], [17, 18, 14, 15], [15, 16, 12, 13], [14, 31, 13, 30]],
  [[20, 21, -1, 0], [1, 5, 0, 4], [3, 6, 2, 5], [5, 8, 4, 7], [6, 7, -11, -10]],
  [[0, 1, -21, -20], [-10, -9, -30, -15], [-24, -22, -25, -22]],
  [[0, 21, -1, 20], [26, 27, 23, 24], [27, 28, 21, 22]],
  [[0, 20, -20, 5], [4, 10, -10, -8], [-2, 5, -5, 0], [-3, 3, -8, -6], [0, 8, -2, 7], [6, 9, 2, 8]],
  [[0, 12, -1, 11], [10, 23, 9, 22], [21, 34, 20, 33]],
  [[0, 21, -1, 20], [26, 27, 25, 26], [22, 23, 5, 6]],
  [[0, 0, -20, -20], [2, 22, 2, 22]],
  [[0, 1, -11, -10], [-10, -9, -21, -20], [-20, -19, -31, -30]],
  [[0, 11, -1, 10], [9, 21, 8, 20], [19, 31, 18, 30], [31, 32, -2, -1]],
  [[0, 21, -1, 20], [19, 40, 18, 39], [39, 42, 38, 40]],
  [[0, 2, -2, 0], [5, 7, 3, 5], [1, 3, -1, 1]],
];

function planted(g, n) {
  const bars = [];
  let p = 200;
  const push = (o, h, l, c) => bars.push([o, Math.max(h, o, c), Math.min(l, o, c), c]);
  while (bars.length < n) {
    for (let k = g.int(0, 4); k > 0; k--) {
      const o = p + g.int(-3, 3), c = o + g.int(-12, 12);
      push(o, Math.max(o, c) + g.int(0, 3), Math.min(o, c) - g.int(0, 3), c);
      p = c;
    }
    const pattern = g.pick(kPlanted), jitter = g.int(0, 3), scale = g.pick([1, 1, 1, 2]);
    for (const bar of pattern) push(...bar.map(x => p + x * scale + g.int(-jitter, jitter)));
    p += pattern[pattern.length - 1][3] * scale;
    if (p < 100) p += 100;
    if (p > 400) p -= 150;
  }
  return bars.slice(0, n);
}

function decimal(g, n) {
  const bars = ties(g, n).map(b => b.map(v => v + 28400));
  bars.splice(n >> 1, 0, [28488, 28779, 28334, 28565]);
  return bars;
}

function write(name, bars, scale = 1) {
  const lines = ['open,high,low,close,volume'].concat(bars.map(b => b.map(v => v * scale).join(',') + ',1000'));
  fs.writeFileSync(path.join(__dirname, 'fixtures', 'patterns_' + name + '.csv'), lines.join('\n') + '\n');
}

write('ties', ties(generator(3), 500));
write('shapes', shapes(generator(1), 600));
write('planted', planted(generator(7), 600));
write('scaled', planted(generator(11), 400), 5000000);
write('decimal', decimal(generator(5), 600), 100);
