// The same game natively and as wasm: runs both builds headless with the same scene, seed and
// built-in player, and compares their summary lines (all but the wall-clock time). Usage:
//   node tools/browser/same_game.js NATIVE_VORN WEB_VORN_JS
// Exit 0 when every case agrees, 1 when one differs, 77 (skipped) when the web build is absent.
'use strict';
const {spawnSync} = require('child_process');
const fs = require('fs');
const path = require('path');

const args = process.argv.slice(2);
const skipStale = args[0] === '--skip-stale';
if (skipStale) args.shift();
const [nativeVorn, webJs] = args;
if (!nativeVorn || !webJs) {
  console.error('usage: node same_game.js [--skip-stale] NATIVE_VORN WEB_VORN_JS');
  process.exit(2);
}
if (!fs.existsSync(webJs)) {
  console.log(`same_game: ${webJs} is not built (tools/web builds it); skipped`);
  process.exit(77);
}

// The newest of the native program and the asset files, when it is newer than the web build.
function newerThanWeb() {
  const webDir = path.dirname(webJs);
  const built = Math.min(...['vorn.js', 'vorn.wasm', 'vorn.data'].map((f) => {
    const p = path.join(webDir, f);
    return fs.existsSync(p) ? fs.statSync(p).mtimeMs : 0;
  }));
  const pending = [nativeVorn];
  const assets = path.resolve(__dirname, '../../assets');
  const walk = (dir) => {
    for (const e of fs.readdirSync(dir, {withFileTypes: true})) {
      const p = path.join(dir, e.name);
      if (e.isDirectory()) walk(p);
      else pending.push(p);
    }
  };
  if (fs.existsSync(assets)) walk(assets);
  return pending.find((p) => fs.statSync(p).mtimeMs > built);
}

// Under ctest a page older than the game it is compared with would report a difference the
// code does not have; tools/web --test rebuilds the page first and compares without this.
if (skipStale) {
  const newer = newerThanWeb();
  if (newer) {
    console.log(`same_game: ${webJs} is older than ${newer} (tools/web rebuilds it); skipped`);
    process.exit(77);
  }
}

// Each case is a whole level won or lost by the built-in player: the fights, the path
// search and every roll of the seeded generator take part.
const cases = [
  {scene: 'level2', seed: 1},
  {scene: 'combat_demo', seed: 0},
];

function run(cmd, args, cwd) {
  const t0 = process.hrtime.bigint();
  const r = spawnSync(cmd, args, {cwd, encoding: 'utf8', timeout: 600000, maxBuffer: 64 << 20});
  const seconds = Number(process.hrtime.bigint() - t0) / 1e9;
  const line = (r.stdout || '').split('\n').find((l) => l.startsWith('{"scene"'));
  if (r.status !== 0 || !line) {
    return {error: `${cmd} ${args.join(' ')} exited ${r.status}${r.error ? ' (' + r.error.message + ')' : ''}:\n` +
                   (r.stderr || '').slice(-2000)};
  }
  const summary = JSON.parse(line);
  return {summary, seconds};
}

let failed = 0;
for (const c of cases) {
  const args = ['--headless', '--scene', c.scene, '--seed', String(c.seed), '--autoplay', '--no-analytics'];
  const native = run(nativeVorn, [...args, '--data-dir', fs.mkdtempSync('/tmp/vorn-same-')]);
  // node 20's fetch cannot read the wasm from a path, so emscripten is left its file-system
  // read; the packed data is looked for in the working folder.
  const web = run(process.execPath, ['--no-experimental-fetch', path.resolve(webJs), ...args], path.dirname(webJs));
  const name = `${c.scene} seed ${c.seed}`;
  if (native.error || web.error) {
    console.log(`FAIL ${name}: ${native.error || web.error}`);
    ++failed;
    continue;
  }
  const strip = (s) => {
    const {real_seconds: _, ...rest} = s;
    return rest;
  };
  const a = strip(native.summary), b = strip(web.summary);
  const differ = Object.keys({...a, ...b}).filter((k) => JSON.stringify(a[k]) !== JSON.stringify(b[k]));
  const timing = `native ${native.summary.real_seconds} s, wasm ${web.summary.real_seconds} s of play` +
                 ` (${(web.summary.real_seconds / Math.max(1e-9, native.summary.real_seconds)).toFixed(2)}x)`;
  if (differ.length) {
    ++failed;
    console.log(`FAIL ${name}: ${differ.map((k) => `${k} native ${JSON.stringify(a[k])} wasm ${JSON.stringify(b[k])}`).join('; ')}` +
                ' (if the game changed since the page was built, tools/web builds it again)');
  } else {
    console.log(`ok   ${name}: ${a.frames} frames, life ${a.life}, ${timing}`);
  }
}
console.log(`same_game: ${cases.length - failed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
