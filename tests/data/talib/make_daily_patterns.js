// TA-Lib's candlestick patterns on a whole file of real daily bars, made by
// running TA-Lib (npm's `talib`, built by ../shared/tools/talib-reference.sh)
// as a black box on the file's prices as its text reads them:
//
//   node tests/data/talib/make_daily_patterns.js "$(../shared/tools/talib-reference.sh)"
//
// writes daily_patterns.nonzero for examples/data/daily-sample.csv: one line
// per pattern, a Tcl dict of the function (lower case), its first output
// bar and the bars where it answers other than 0, each with its answer.
'use strict';
const fs = require('fs');
const path = require('path');
const talib = require(process.argv[2]);
const file = path.join(__dirname, '..', '..', '..', 'examples', 'data', 'daily-sample.csv');
const rows = fs.readFileSync(file, 'utf8').trim().split('\n').slice(1).map(l => l.split(','));
const bars = { open: [], high: [], low: [], close: [] };
for (const r of rows) ['open', 'high', 'low', 'close'].forEach((k, i) => bars[k].push(Number(r[i + 1])));
const lines = [];
for (const name of talib.functions.map(f => f.name).filter(n => n.startsWith('CDL')).sort()) {
  const info = talib.explain(name);
  const call = { name, startIdx: 0, endIdx: rows.length - 1, ...bars };
  for (const o of info.optInputs) call[o.name] = o.defaultValue;
  const r = talib.execute(call);
  const found = [];
  r.result.outInteger.forEach((v, k) => { if (v !== 0) found.push(r.begIndex + k, v); });
  lines.push(['function', name.toLowerCase(), 'begin', r.begIndex, 'nonzero', '{' + found.join(' ') + '}'].join(' '));
}
fs.writeFileSync(path.join(__dirname, 'daily_patterns.nonzero'), lines.join('\n') + '\n');
console.log('daily_patterns.nonzero: ' + lines.length + ' patterns');
