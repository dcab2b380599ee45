// Reference values of the ta functions, made by running TA-Lib (npm's
// `talib`, built by ../shared/tools/talib-reference.sh) as a black box:
//
//   node tests/data/talib/make_reference.js "$(../shared/tools/talib-reference.sh)" \
//       [--scale N] [GROUP ...]
//
// For each cases/GROUP.json it writes GROUP.ref: one line per case, a Tcl
// dict of the function (lower case), the fixture (fixtures/NAME.csv: open,
// high, low, close, volume as integer ticks), the price read as inReal, the
// parameters in TA-Lib's order, the shift, TA-Lib's first output bar and its
// outputs from that bar on.  With --scale N it writes scaled/GROUP.ref
// instead, each line with "scale N": TA-Lib reads each price as the double
// nearest to ticks / N (the one it reads from the price's decimal text),
// each volume as it is, and no price is shifted.
//
// A case is {"function": "BBANDS", "inputs": ["sample", ...], "price": "close",
// "params": [[20, 2, 2, 0], ...], "real2": "open", "shift": 0, "moves": [1, 1, 1]}:
// "params" lists parameter sets in TA-Lib's order (omitted: the defaults);
// "real2" the price read as the second series (the ref names the one read:
// open by default, volume for mavp's periods); "shift" a constant taken from
// every price before TA-Lib sees them, for the functions whose own sums of
// squares lose digits near 2^31 ("moves" says which outputs move by it and
// get it back).
'use strict';
const fs = require('fs');
const path = require('path');
const fixtures = require('../fixtures.js');
const talib = require(process.argv[2]);
const here = __dirname;
const words = process.argv.slice(3);
const scaleAt = words.indexOf('--scale');
const scale = scaleAt >= 0 ? Number(words.splice(scaleAt, 2)[1]) : 1;
const groups = words.length
  ? words
  : fs.readdirSync(path.join(here, 'cases')).filter(f => f.endsWith('.json')).map(f => f.slice(0, -5));

function fixture(name) {
  return fixtures.fixture([path.join(here, 'fixtures')], name);
}

function number(v) {
  if (Number.isNaN(v)) return 'nan';
  if (!Number.isFinite(v)) return v > 0 ? 'inf' : '-inf';
  return String(v);  // the shortest text that reads back as the same double
}

function tclWord(s) { return /^[A-Za-z0-9_.+-]+$/.test(s) ? s : '{' + s + '}'; }

function run(entry, input, params, bars) {
  const info = talib.explain(entry.function);
  const n = bars.close.length;
  const shift = scale === 1 ? entry.shift || 0 : 0;
  const shifted = {};
  for (const k of Object.keys(bars)) {
    shifted[k] = k === 'volume' ? bars[k] : bars[k].map(v => (v - shift) / scale);
  }
  const call = { name: entry.function, startIdx: 0, endIdx: n - 1 };
  let real = 0;
  let real2 = '';  // the price read as the second series, when there is one
  for (const inp of info.inputs) {
    if (inp.type === 'price') {
      for (const k of Object.values(inp.flags)) call[k] = shifted[k];
    } else if (inp.name === 'inPeriods') {
      real2 = entry.real2 || 'volume';
      call.inPeriods = shifted[real2];
    } else if (real++ === 0) {
      call[inp.name] = shifted[entry.price || 'close'];
    } else {
      real2 = entry.real2 || 'open';
      call[inp.name] = shifted[real2];
    }
  }
  const values = params || info.optInputs.map(o => o.defaultValue);
  info.optInputs.forEach((o, k) => { call[o.name] = values[k]; });
  const r = talib.execute(call);
  if (r.error) throw new Error(entry.function + ': ' + r.error);
  // With no output TA-Lib answers begIndex 0: the first output bar is then
  // the one after the last.
  const begin = r.result[info.outputs[0].name].length ? r.begIndex : n;
  const outputs = info.outputs.map(o => {
    const name = o.name.replace(/^out(Real|Integer)?/, '').toLowerCase() || (o.type === 'integer' ? 'integer' : 'real');
    return tclWord(name) + ' {' + r.result[o.name].map(number).join(' ') + '}';
  });
  return [
    'function', entry.function.toLowerCase(), 'input', input, 'price', entry.price || 'close',
    'real2', real2 || '{}', 'params', '{' + values.join(' ') + '}', 'shift', shift,
    'moves', '{' + (shift ? entry.moves || [] : []).join(' ') + '}',
    ...(scale === 1 ? [] : ['scale', scale]), 'begin', begin,
    'outputs', '{' + outputs.join(' ') + '}',
  ].join(' ');
}

for (const group of groups) {
  const cases = JSON.parse(fs.readFileSync(path.join(here, 'cases', group + '.json'), 'utf8'));
  const lines = [];
  for (const entry of cases) {
    for (const input of entry.inputs) {
      const bars = fixture(input);
      for (const params of entry.params || [null]) lines.push(run(entry, input, params, bars));
    }
  }
  const file = scale === 1 ? group + '.ref' : path.join('scaled', group + '.ref');
  fs.writeFileSync(path.join(here, file), lines.join('\n') + '\n');
  console.log(file + ': ' + lines.length + ' cases');
}
