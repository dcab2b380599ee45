// Reference values of the ta functions that the technicalindicators library
// has, made by running it (npm's `technicalindicators` 3.1.0) as a black box:
//
//   mkdir /tmp/ti && (cd /tmp/ti && npm install technicalindicators@3.1.0)
//   node tests/data/technicalindicators/make_reference.js /tmp/ti/node_modules/technicalindicators
//
// It writes technicalindicators.ref, one line per fixture and parameter set
// in the form of ../talib/*.ref: a Tcl dict of the function (its name in
// tickmetrics::ta), the fixture (../tulip/fixtures/NAME.csv or
// ../talib/fixtures/NAME.csv), the parameters in the function's order, the
// first output bar and the outputs from that bar on.  The library answers
// arrays that end at the last bar: the first output bar is the bars less
// their length.
//
// The Ichimoku cloud starts all four lines at the longest of its periods;
// the function starts each at its own.  Each line is taken from a run whose
// longest period is that line's own (the conversion line from periods
// (c, c, c), the base line from (b, b, b), span A from (c, b, max(c, b)),
// span B from (s, s, s)), with no displacement, and a case's "begins" gives
// each line's first bar.
'use strict';
const fs = require('fs');
const path = require('path');
const fixtures = require('../fixtures.js');
const ti = require(process.argv[2]);
const here = __dirname;

function fixture(name) {
  return fixtures.fixture(
      [path.join(here, '..', 'tulip', 'fixtures'), path.join(here, '..', 'talib', 'fixtures')], name);
}

function number(v) {
  if (v === undefined || Number.isNaN(v)) return 'nan';
  if (!Number.isFinite(v)) return v > 0 ? 'inf' : '-inf';
  return String(v);  // the shortest text that reads back as the same double
}

// Per function: its output names in tickmetrics' order, and its columns
// over the bars as {begin, values} per output.
const functions = {
  ha: {
    outputs: ['open', 'high', 'low', 'close'],
    run: (b) => {
      const r = ti.HeikinAshi.calculate({ open: b.open, high: b.high, low: b.low, close: b.close });
      return ['open', 'high', 'low', 'close'].map(k => r[k]);
    },
  },
  efi: {
    outputs: ['real'],
    run: (b, p) => [ti.ForceIndex.calculate({ close: b.close, volume: b.volume, period: p[0] })],
  },
  ce: {
    outputs: ['long', 'short'],
    run: (b, p) => {
      const r = ti.ChandelierExit.calculate({ high: b.high, low: b.low, close: b.close, period: p[0], multiplier: p[1] });
      return [r.map(e => e.exitLong), r.map(e => e.exitShort)];
    },
  },
  ichimoku: {
    outputs: ['conversion', 'base', 'spana', 'spanb'],
    run: (b, p) => {
      const [c, base, s] = p;
      const cloud = (periods, key) => ti.IchimokuCloud.calculate({
        high: b.high, low: b.low, conversionPeriod: periods[0], basePeriod: periods[1],
        spanPeriod: periods[2], displacement: 0,
      }).map(e => e[key]);
      return [
        cloud([c, c, c], 'conversion'),
        cloud([base, base, base], 'base'),
        cloud([c, base, Math.max(c, base)], 'spanA'),
        cloud([s, s, s], 'spanB'),
      ];
    },
  },
};

const cases = [
  { function: 'ha', inputs: ['sample', 'daily', 'minute', 'random', 'tiny', 'flat', 'volume_zero', 'extremes'], params: [[]] },
  { function: 'efi', inputs: ['sample', 'daily', 'minute', 'random', 'tiny', 'flat', 'volume_zero'], params: [[13], [1], [2], [50]] },
  { function: 'ce', inputs: ['sample', 'daily', 'minute', 'random', 'tiny', 'flat', 'volume_zero', 'extremes'], params: [[22, 3], [5, 1.5], [50, 2]] },
  { function: 'ichimoku', inputs: ['sample', 'daily', 'minute', 'random', 'tiny', 'flat', 'volume_zero', 'extremes'], params: [[9, 26, 52], [3, 5, 8], [20, 10, 30]] },
];

const lines = [];
for (const entry of cases) {
  const f = functions[entry.function];
  for (const input of entry.inputs) {
    const bars = fixture(input);
    const n = bars.close.length;
    for (const params of entry.params) {
      const columns = f.run(bars, params).map(c => c || []);
      const begins = columns.map(c => n - c.length);
      const begin = Math.min(...begins);
      const outputs = f.outputs.map((name, k) =>
        name + ' {' + columns[k].map(number).join(' ') + '}');
      const line = [
        'function', entry.function, 'input', input, 'price', 'close', 'real2', '{}',
        'params', '{' + params.join(' ') + '}', 'shift', 0, 'moves', '{}', 'begin', begin,
      ];
      if (begins.some(b => b !== begin)) line.push('begins', '{' + begins.join(' ') + '}');
      line.push('outputs', '{' + outputs.join(' ') + '}');
      lines.push(line.join(' '));
    }
  }
}
fs.writeFileSync(path.join(here, 'technicalindicators.ref'), lines.join('\n') + '\n');
console.log('technicalindicators.ref: ' + lines.length + ' cases');
