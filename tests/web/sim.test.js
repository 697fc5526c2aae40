// twinfire-sim.js, the headless runner built for Node.js, against the native
// runner: byte-identical traces for the property test's random games and a
// whole level, and the same answers (output, one-line errors, exit statuses)
// to bad input.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const {after, before, test} = require('node:test');
const lib = require('./lib');

let work;
let scripts;  // the property scripts and the full-level script
before(() => {
  work = lib.tempDir('sim');
  scripts = path.join(work, 'scripts');
  const written = lib.run(lib.paths.testScripts, [scripts]);
  assert.equal(written.status, 0, written.stderr.toString());
});
after(() => fs.rmSync(work, {recursive: true, force: true}));

function native(args) {
  return lib.run(lib.paths.nativeSim, args, {cwd: work});
}

function node(args) {
  return lib.run(process.execPath, [lib.paths.simJs, ...args], {cwd: work});
}

function assertSameTrace(script, frames) {
  const args = ['--frames', String(frames), '--input', script, '--trace', '-'];
  const expected = native(args);
  assert.equal(expected.status, 0, expected.stderr.toString());
  const actual = node(args);
  assert.equal(actual.stderr.toString(), '');
  assert.equal(actual.status, 0);
  // Not assert.equal: its message would print both traces, megabytes each.
  assert.ok(actual.stdout.equals(expected.stdout),
            `${path.basename(script)}: the traces differ from line ${firstDifferentLine(actual.stdout, expected.stdout)}`);
}

function firstDifferentLine(a, b) {
  const linesA = a.toString().split('\n');
  const linesB = b.toString().split('\n');
  const index = linesA.findIndex((line, i) => line !== linesB[i]);
  return (index < 0 ? linesA.length : index) + 1;
}

test('the property scripts and the full level give the native runner\'s traces', () => {
  const files = fs.readdirSync(scripts).sort();
  assert.ok(files.includes('level.script') && files.length === 13, files.join(' '));
  for (const file of files) {
    const script = path.join(scripts, file);
    // Each script says in its first line how many frame calls it is for.
    const frames = /^# frames (\d+)/.exec(fs.readFileSync(script, 'utf8'))[1];
    assertSameTrace(script, Number(frames));
  }
});

test('a screenshot is the native runner\'s, byte for byte', () => {
  const [expected, actual] = ['native.png', 'node.png'].map((file) => path.join(work, file));
  const args = (png) => ['--frames', '700', '--input', path.join(scripts, 'level.script'),
                         '--screenshot', png];
  assert.equal(native(args(expected)).status, 0);
  const result = node(args(actual));
  assert.equal(result.stderr.toString(), '');
  assert.equal(result.status, 0);
  assert.ok(fs.readFileSync(actual).equals(fs.readFileSync(expected)), 'the screenshots differ');
});

// Bad command lines and malformed scripts (written to bad.script), each with a
// trace asked for that must not be written.
const badInput = [
  {name: 'no options', args: []},
  {name: 'an unknown option', args: ['--frames', '3', '--colour', 'red']},
  {name: '--frames without a value', args: ['--frames']},
  {name: 'a negative frame count', args: ['--frames', '-1']},
  {name: 'a frame count that is no number', args: ['--frames', 'ten']},
  {name: 'a script that cannot be read', args: ['--frames', '3', '--input', 'none.script']},
  {name: 'a trace that cannot be written', args: ['--frames', '3', '--trace', 'no/such/t.jsonl']},
  {name: 'an unknown key', script: '1 down A\n2 up A\n3 down Shift\n'},
  {name: 'an unknown event', script: '# a comment\n\n3 press A\n'},
  {name: 'a missing key', script: '12 down\n'},
  {name: 'a frame number too big', script: '99999999999999999999 down A\n'},
];

for (const bad of badInput) {
  test(`${bad.name}: the same answer as the native runner`, () => {
    let args = bad.args;
    if (bad.script !== undefined) {
      fs.writeFileSync(path.join(work, 'bad.script'), bad.script);
      args = ['--frames', '5', '--input', 'bad.script', '--trace', 'bad.jsonl'];
    }
    const trace = path.join(work, 'bad.jsonl');
    const answers = [native, node].map((runner) => {
      fs.rmSync(trace, {force: true});
      const result = runner(args);
      return {status: result.status, stdout: result.stdout.toString(),
              stderr: result.stderr.toString(), trace: fs.existsSync(trace)};
    });
    assert.notEqual(answers[0].status, 0);
    assert.equal(answers[0].stderr.split('\n').length, 2, 'one line on standard error');
    assert.deepEqual(answers[1], answers[0]);
  });
}

test('--help: the same usage as the native runner', () => {
  const [expected, actual] = [native(['--help']), node(['--help'])];
  assert.equal(expected.status, 0);
  assert.deepEqual([actual.status, actual.stdout.toString(), actual.stderr.toString()],
                   [expected.status, expected.stdout.toString(), expected.stderr.toString()]);
});
