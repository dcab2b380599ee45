// The bars of a fixture as the reference scripts read them: the first of
// the folders that has NAME.csv (open, high, low, close, volume as integer
// ticks, with a header line naming the columns), as arrays of numbers.
'use strict';
const fs = require('fs');
const path = require('path');

function fixture(folders, name) {
  const file = folders.map(f => path.join(f, name + '.csv')).find(f => fs.existsSync(f));
  if (!file) throw new Error('no fixture ' + name + ' in ' + folders.join(', '));
  const lines = fs.readFileSync(file, 'utf8').trim().split('\n');
  const columns = { open: [], high: [], low: [], close: [], volume: [] };
  const names = lines[0].split(',');
  for (const line of lines.slice(1)) {
    line.split(',').forEach((v, k) => columns[names[k]].push(Number(v)));
  }
  return columns;
}

module.exports = { fixture };
