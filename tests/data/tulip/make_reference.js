// Reference values of the ta functions that Tulip Indicators has, made by
// running it (npm's `tulind` 0.8.20) as a black box:
//
//   mkdir /tmp/tulip && (cd /tmp/tulip && npm install tulind@0.8.20)
//   node tests/data/tulip/make_reference.js /tmp/tulip/node_modules/tulind [--scale N]
//
// For each case of cases.json it writes to tulip.ref one line per fixture
// and parameter set, in the form of ../talib/*.ref: a Tcl dict of the
// function (its name in tickmetrics::ta), the fixture (fixtures/NAME.csv
// here or in ../talib: open, high, low, close, volume as integer ticks), the
// price read as the real input, the second series, the parameters in the
// function's order (Tulip's), the shift, the first output bar and the
// outputs from that bar on.  With --scale N it writes scaled/tulip.ref
// instead, of the cases marked "scaled", each line with "scale N": Tulip
// reads each price as the double nearest to ticks / N, as a store at N
// ticks a unit answers it in price units.
//
// A case is {"function": "massi", "tulip": "mass", "inputs": [...], "params":
// [[25], ...], "price": "close", "real2": "open", "shift": 0, "moves": [1]}:
// "tulip" is Tulip's name where it differs; "shift" a constant taken from
// every price before Tulip sees them, for sums of squares that lose digits
// near 2^31 ("moves" says which outputs move by it and get it back).
//
// Where the definition divides by zero (a bar or a window without range or
// volume) the element is NaN whatever Tulip answers there, and the values
// are corrected so (see `corrections`); an element written "-" is not
// compared: Tulip's recurrence goes on from what it answered at such an
// element, the function's from the values before it.
'use strict';
const fs = require('fs');
const path = require('path');
const fixtures = require('../fixtures.js');
const words = process.argv.slice(2);
const scaleAt = words.indexOf('--scale');
const scale = scaleAt >= 0 ? Number(words.splice(scaleAt, 2)[1]) : 1;
const tulind = require(words[0]);
const here = __dirname;

function fixture(name) {
  return fixtures.fixture([path.join(here, 'fixtures'), path.join(here, '..', 'talib', 'fixtures')], name);
}

function number(v) {
  if (v === 'nan' || v === '-') return v;
  if (Number.isNaN(v)) return 'nan';
  if (!Number.isFinite(v)) return v > 0 ? 'inf' : '-inf';
  return String(v);  // the shortest text that reads back as the same double
}

// Whether the t values of x ending at bar i are all equal.
function flat(x, i, t) {
  for (let j = i - t + 1; j < i; ++j) if (x[j] !== x[i]) return false;
  return true;
}

// Klinger's oscillator with the volume force as Klinger publishes it,
// 100 V T |2 (DM / CM - 1)|, where Tulip takes |2 DM / CM - 1|: the trend T,
// the cumulative range CM and the two averages (seeded with the force at
// bar 1) as Tulip's.  A CM of 0 leaves the force undefined: NaN, and the
// averages go on from their values before.
function klinger(b, fast, slow) {
  const kf = 2 / (fast + 1), ks = 2 / (slow + 1);
  const out = [NaN];
  let trend = 0, cm = 0, ef = NaN, es = NaN;
  for (let i = 1; i < b.close.length; ++i) {
    const level = b.high[i] + b.low[i] + b.close[i];
    const before = b.high[i - 1] + b.low[i - 1] + b.close[i - 1];
    const move = level > before ? 1 : level < before ? -1 : trend;
    if (move !== trend) cm = b.high[i - 1] - b.low[i - 1];
    trend = move;
    const dm = b.high[i] - b.low[i];
    cm += dm;
    const force = cm === 0 ? NaN : 100 * b.volume[i] * (trend < 0 ? -1 : 1) * Math.abs(2 * (dm / cm - 1));
    if (Number.isNaN(force)) {
      out.push(NaN);
      continue;
    }
    ef = Number.isNaN(ef) ? force : (1 - kf) * ef + kf * force;
    es = Number.isNaN(es) ? force : (1 - ks) * es + ks * force;
    out.push(ef - es);
  }
  return out;
}

// Ehlers' sine wave with the true pi, where Tulip takes 3.1415926: the
// phase of the Fourier sums rp = sum cos(2 pi j / t) x(i - j) and ip (the
// same with sin) over the t bars ending at bar i, its sine and its lead.
function sineWave(x, i, t) {
  const pi = Math.PI;
  let rp = 0, ip = 0;
  for (let j = 0; j < t; ++j) {
    rp += Math.cos(2 * pi * j / t) * x[i - j];
    ip += Math.sin(2 * pi * j / t) * x[i - j];
  }
  // An rp within the sums' rounding of 0 has no sign that the prices
  // decide, and the phase turns by pi with it: not compared.
  let most = 0;
  for (let j = 0; j < t; ++j) most = Math.max(most, Math.abs(x[i - j]));
  if (Math.abs(rp) < 1e-9 * most) return '-';
  let phase = Math.abs(rp) > 0.001 ? Math.atan(ip / rp) : ip < 0 ? -pi : pi;
  if (rp < 0) phase += pi;
  phase += pi / 2;
  if (phase < 0) phase += 2 * pi;
  if (phase > 2 * pi) phase -= 2 * pi;
  return [Math.sin(phase), Math.sin(phase + pi / 4)];
}

// Per function, the correction of Tulip's element at bar i: 'nan' where the
// definition leaves it undefined, a value (one per output, or one for all)
// where Tulip's differs from the definition's, '-' where it is not compared,
// undefined where it stands.
const corrections = {
  kvo: (b, p, i, x, state) => {
    if (!state.line) state.line = klinger(b, p[0], p[1]);
    return Number.isNaN(state.line[i]) ? 'nan' : state.line[i];
  },
  // The box ratio (volume / 10000) / (high - low) divides by the range.
  emv: (b, p, i) => (b.high[i] === b.low[i] || b.volume[i] === 0 ? 'nan' : undefined),
  // A flat long window leaves the ratio of the deviations undefined.
  vidya: (b, p, i, x) => (i >= p[1] - 1 && flat(x, i, p[1]) ? 'nan' : undefined),
  // A flat window has no phase.
  msw: (b, p, i, x) => (flat(x, i, p[0]) ? 'nan' : sineWave(x, i, p[0])),
  // A flat window of median prices leaves their place in it undefined, and
  // Tulip's smoothing goes on from another value than the one before.
  fisher: (b, p, i, x, state) => {
    const median = b.high.map((h, k) => 0.5 * (h + b.low[k]));
    if (flat(median, i, p[0])) {
      state.flat = true;
      return 'nan';
    }
    return state.flat ? '-' : undefined;
  },
  // Equal returns have no deviation, where Tulip's sums of squares leave
  // a small number or the root of a negative one.
  hvol: (b, p, i, x) => {
    const r = k => x[k] / x[k - 1] - 1;
    for (let k = i - p[0] + 1; k < i; ++k) if (r(k) !== r(i)) return undefined;
    return 0;
  },
};

function run(entry, input, params, bars) {
  const indicator = tulind.indicators[entry.tulip || entry.function];
  const n = bars.close.length;
  const shift = scale === 1 ? entry.shift || 0 : 0;
  const price = entry.price || 'close';
  const real2 = entry.real2 || 'open';
  const series = k => (k === 'volume' ? bars[k] : bars[k].map(v => (v - shift) / scale));
  let reals = 0;
  const inputs = indicator.input_names.map(name => {
    if (name !== 'real') return series(name);
    return series(reals++ === 0 ? price : real2);
  });
  let outputs = null;
  if (n > indicator.start(params)) {
    indicator.indicator(inputs, params, (error, results) => {
      if (error) throw new Error(entry.function + ': ' + error);
      outputs = results;
    });
  }
  let begin = outputs ? n - outputs[0].length : n;
  // Tulip's dpo reads the value t / 2 + 1 bars back before bar 0 too: those
  // elements are left out.
  if (entry.function === 'dpo' && outputs) {
    const back = Math.floor(params[0] / 2) + 1;
    if (begin < back) {
      outputs = outputs.map(o => o.slice(back - begin));
      begin = back;
    }
  }
  const correct = corrections[entry.function];
  if (correct && outputs) {
    const x = series(price);
    const read = {};
    for (const k of Object.keys(bars)) read[k] = series(k);
    const state = {};
    for (let k = 0; k < outputs[0].length; ++k) {
      const c = correct(read, params, begin + k, x, state);
      if (c !== undefined) outputs.forEach((o, j) => { o[k] = Array.isArray(c) ? c[j] : c; });
    }
  }
  const names = entry.outputs || ['real'];
  const columns = names.map((name, k) => name + ' {' + (outputs ? outputs[k].map(number).join(' ') : '') + '}');
  return [
    'function', entry.function, 'input', input, 'price', price,
    'real2', reals > 1 ? real2 : '{}', 'params', '{' + params.join(' ') + '}', 'shift', shift,
    'moves', '{' + (scale === 1 ? entry.moves || [] : []).join(' ') + '}',
    ...(scale === 1 ? [] : ['scale', scale]), 'begin', begin,
    'outputs', '{' + columns.join(' ') + '}',
  ].join(' ');
}

const cases = JSON.parse(fs.readFileSync(path.join(here, 'cases.json'), 'utf8'));
const lines = [];
for (const entry of cases.filter(e => (scale === 1) !== Boolean(e.scaled))) {
  for (const input of entry.inputs) {
    const bars = fixture(input);
    for (const params of entry.params || [[]]) lines.push(run(entry, input, params, bars));
  }
}
const file = scale === 1 ? 'tulip.ref' : path.join('scaled', 'tulip.ref');
fs.mkdirSync(path.dirname(path.join(here, file)), { recursive: true });
fs.writeFileSync(path.join(here, file), lines.join('\n') + '\n');
console.log(file + ': ' + lines.length + ' cases');
