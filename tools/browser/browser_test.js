// The browser test of the web build: headless Chromium from the system, driven over its
// remote debugging protocol, loads the page from a local server, builds a tower with touch
// events, pinches the camera and turns it with two fingers, sets the effects volume, reloads
// the page and finds the volume kept. Screenshots land in DIR/test-shots/. Usage:
//   node tools/browser/browser_test.js DIR     (DIR: the web build, build/web)
// Chromium is found as $CHROMIUM, else chromium or chromium-browser on PATH. Exit 0 when every
// check passed, 1 when one failed, 77 when no Chromium is installed.
'use strict';
const {spawn, execFileSync} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const serve = require('./serve');

const dir = process.argv[2];
if (!dir || !fs.existsSync(path.join(dir, 'vorn.html'))) {
  console.error(`browser_test: ${dir || '(no folder)'} has no vorn.html; build it with tools/web`);
  process.exit(2);
}

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], {encoding: 'utf8'}).trim();
    } catch (_) {
    }
  }
  return null;
}

const chromium = findChromium();
if (!chromium) {
  console.log('browser_test: no Chromium (set CHROMIUM or install chromium); skipped');
  process.exit(77);
}
let CDP;
try {
  CDP = require('chrome-remote-interface');
} catch (_) {
  console.error('browser_test: chrome-remote-interface is missing; run tools/setup web');
  process.exit(2);
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const checks = [];
function check(name, ok, detail) {
  checks.push({name, ok: !!ok});
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ': ' + detail : ''}`);
}

// The page is 800 x 450 CSS pixels at a device pixel ratio of 1.5, as on a small phone in
// landscape: the canvas must then draw 1200 x 675 pixels.
const kWidth = 800, kHeight = 450, kRatio = 1.5;

async function main() {
  const shots = path.join(dir, 'test-shots');
  fs.mkdirSync(shots, {recursive: true});
  const server = await new Promise((resolve) => serve.start(dir, 0, (s, port) => resolve({s, port})));
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'vorn-chromium-'));
  const flags = [
    '--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`, '--remote-debugging-port=0',
    // WebGL2 without a GPU: Chromium's software renderer, which it asks to be named.
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=user-gesture-required',
    `--window-size=${kWidth},${kHeight}`, 'about:blank',
  ];
  if (process.getuid?.() === 0) flags.unshift('--no-sandbox');  // Chromium refuses root otherwise
  const browser = spawn(chromium, flags, {stdio: ['ignore', 'ignore', 'pipe']});
  let browserLog = '';
  browser.stderr.on('data', (d) => (browserLog = (browserLog + d).slice(-4000)));
  const portFile = path.join(profile, 'DevToolsActivePort');
  let client;
  try {
    for (let i = 0; i < 300 && !fs.existsSync(portFile); ++i) await sleep(100);
    if (!fs.existsSync(portFile)) throw new Error('Chromium did not start:\n' + browserLog);
    const port = Number(fs.readFileSync(portFile, 'utf8').split('\n')[0]);
    client = await CDP({port});
    await run(client, `http://127.0.0.1:${server.port}/vorn.html`, shots);
  } finally {
    if (client) await client.close().catch(() => {});
    const exited = new Promise((r) => browser.once('exit', r));
    browser.kill('SIGTERM');
    await Promise.race([exited, sleep(5000)]);
    server.s.close();
    fs.rmSync(profile, {recursive: true, force: true, maxRetries: 5, retryDelay: 200});
  }
}

async function run(client, url, shots) {
  const {Page, Runtime, Input, Emulation} = client;
  const errors = [];
  Runtime.exceptionThrown((e) => errors.push(e.exceptionDetails.exception?.description || e.exceptionDetails.text));
  Runtime.consoleAPICalled((e) => {
    const text = e.args.map((a) => a.value ?? a.description ?? '').join(' ');
    if (e.type === 'error' || /error|abort/i.test(text)) errors.push(text);
  });
  await Page.enable();
  await Runtime.enable();
  await Emulation.setDeviceMetricsOverride({width: kWidth, height: kHeight, deviceScaleFactor: kRatio, mobile: true});
  await Emulation.setTouchEmulationEnabled({enabled: true, maxTouchPoints: 5});

  const evaluate = async (expr) => {
    const r = await Runtime.evaluate({expression: expr, returnByValue: true, awaitPromise: true});
    if (r.exceptionDetails) throw new Error(`${expr}: ${r.exceptionDetails.exception?.description}`);
    return r.result.value;
  };
  const probe = async () => JSON.parse(await evaluate('UTF8ToString(Module._vorn_probe())'));
  const waitFor = async (expr, seconds) => {
    for (let t = 0; t < seconds * 10; ++t) {
      if (await evaluate(expr)) return true;
      await sleep(100);
    }
    return false;
  };
  const frames = (n) => evaluate(`new Promise((r) => { let k = ${n}; const f = () => --k ? requestAnimationFrame(f) : r(true); requestAnimationFrame(f); })`);
  const shot = async (name) => {
    const {data} = await Page.captureScreenshot({format: 'png'});
    fs.writeFileSync(path.join(shots, name), Buffer.from(data, 'base64'));
    console.log(`     screenshot ${path.join(shots, name)}`);
  };
  // Drawing-buffer pixels from the bottom-left, as the probe gives them, to CSS pixels.
  const toCss = (p, screen) => ({x: p[0] * kWidth / screen[0], y: (screen[1] - p[1]) * kHeight / screen[1]});
  const touch = (type, points) => Input.dispatchTouchEvent({
    type, touchPoints: points.map((p, i) => ({x: p.x, y: p.y, id: p.id ?? i, radiusX: 4, radiusY: 4, force: 1})),
  });
  const tap = async (p) => {
    await touch('touchStart', [p]);
    await frames(3);
    await touch('touchEnd', []);
    await frames(6);
  };

  // --- load: the page's own loading screen, then the first frame of the level ---
  // Straight into the first level (tapping through the main menu is not covered yet).
  const seedUrl = url + '?arg=--scene&arg=level2&arg=--seed&arg=1';
  await Page.navigate({url: seedUrl});
  const loaded = await waitFor('window.vorn && window.vorn.firstFrameMs !== null', 180);
  check('the page loads and draws its first frame', loaded, errors.join(' | ').slice(0, 800));
  if (!loaded) {
    await shot('failed-load.png');
    return;
  }
  const firstFrameMs = await evaluate('window.vorn.firstFrameMs');
  console.log(`     page load to first frame: ${Math.round(firstFrameMs)} ms`);
  const canvas = await evaluate('[Module.canvas.width, Module.canvas.height]');
  check('the canvas follows the page size times the device pixel ratio',
        canvas[0] === Math.round(kWidth * kRatio) && canvas[1] === Math.round(kHeight * kRatio), canvas.join(' x '));
  await frames(30);
  let p = await probe();
  check('the level is open', p.scene === 'level2' && p.camera, `scene ${p.scene}, state ${p.state}`);
  await shot('1-level.png');

  // --- the opening message: closed with a tap on its OK button; that tap also wakes the sound ---
  const audioState = 'typeof AL === "undefined" ? "no OpenAL" : Object.values(AL.contexts).map((c) => c.audioCtx.state).join(",") || "no context"';
  const audioBefore = await evaluate(audioState);
  if (p.modal_ok) {
    await tap(toCss(p.modal_ok, p.screen));
    p = await probe();
    check('a tap on OK closes the opening message', !p.modal_ok);
  }
  const audioAfter = await evaluate(audioState);
  // Headless Chromium may let sound start without a gesture; what counts is that it runs now.
  check('the sound runs after the first touch', audioAfter === 'running', `${audioBefore} -> ${audioAfter}`);

  // --- build a tower with two taps of a finger: a free cell, then the first tower's button ---
  const goldBefore = p.gold;
  let built = false;
  for (const spot of (p.spots || []).slice(0, 4)) {
    await tap(toCss(spot, p.screen));
    let q = await probe();
    // The first tower's button; in touch mode the first tap shows it and the second builds.
    for (let i = 0; i < 2 && q.build_buttons.length && q.gold === goldBefore; ++i) {
      await tap(toCss(q.build_buttons[0], q.screen));
      q = await probe();
    }
    if (q.gold < goldBefore) {
      built = true;
      p = q;
      break;
    }
  }
  check('a tower is built by touch', built && p.towers > 0, `towers ${p.towers}, gold ${goldBefore} -> ${p.gold}`);
  await frames(20);
  await shot('2-tower-built.png');

  // --- two fingers: spread them (pinch zoom), then turn them (twist) ---
  const cam0 = (await probe()).camera;
  const cx = kWidth / 2, cy = kHeight / 2;
  const fingers = (r, a) => [0, Math.PI].map((o, i) => ({x: cx + r * Math.cos(a + o), y: cy + r * Math.sin(a + o), id: 10 + i}));
  await touch('touchStart', fingers(40, 0));
  await frames(2);
  for (let s = 1; s <= 12; ++s) {
    await touch('touchMove', fingers(40 + s * 10, 0));
    await frames(1);
  }
  await touch('touchEnd', []);
  await frames(40);
  const cam1 = (await probe()).camera;
  const dist = (a, b) => Math.hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
  check('a pinch moves the camera', dist(cam0.position, cam1.position) > 0.05,
        `moved ${dist(cam0.position, cam1.position).toFixed(3)}`);
  await shot('3-pinched.png');
  // The camera turns with two fingers dragged side by side (the game's camera control).
  const pair = (dx) => [{x: cx - 60 + dx, y: cy, id: 20}, {x: cx + 60 + dx, y: cy, id: 21}];
  await touch('touchStart', pair(0));
  await frames(2);
  for (let s = 1; s <= 12; ++s) {
    await touch('touchMove', pair(s * 8));
    await frames(1);
  }
  await touch('touchEnd', []);
  await frames(40);
  const cam2 = (await probe()).camera;
  const turned = Math.abs(cam2.euler[1] - cam1.euler[1]) % 360;
  check('two fingers dragged together turn the camera', turned > 0.5 && turned < 359.5,
        `turned ${turned.toFixed(2)} degrees`);
  await shot('4-turned.png');

  // --- a setting survives a reload of the page ---
  const volume = 0.37;
  await evaluate(`Module._vorn_set_volume(${volume})`);
  await Page.reload({ignoreCache: true});
  await sleep(500);
  const reloaded = await waitFor('window.vorn && window.vorn.firstFrameMs !== null', 180);
  const after = reloaded ? await probe() : {};
  check('the effects volume is kept across a reload', reloaded && Math.abs(after.volume_sfx - volume) < 1e-6,
        `volume ${after.volume_sfx}`);
  const memory = await evaluate('[HEAP8.length, performance.memory ? performance.memory.usedJSHeapSize : 0]');
  console.log(`     wasm memory ${Math.round(memory[0] / 1048576)} MB, JS heap ${Math.round(memory[1] / 1048576)} MB`);
  await shot('5-reloaded.png');

  // --- frame time in this browser, same level and seed, without a display's pacing ---
  const ms = await evaluate(`new Promise((r) => { const t = []; let last = performance.now();
    const f = (now) => { t.push(now - last); last = now; if (t.length < 121) requestAnimationFrame(f); else r(t.slice(1)); };
    requestAnimationFrame(f); })`);
  ms.sort((a, b) => a - b);
  const own = (await evaluate('Module.frameMs.slice(-120)')).sort((a, b) => a - b);
  console.log(`     frame interval in headless Chromium: median ${ms[60].toFixed(1)} ms, 90th ${ms[108].toFixed(1)} ms;` +
              ` the game's own code per frame: median ${own[60].toFixed(2)} ms, 90th ${own[108].toFixed(2)} ms`);
  check('no script errors', errors.length === 0, errors.slice(0, 3).join(' | ').slice(0, 800));
}

main().then(() => {
  const failed = checks.filter((c) => !c.ok).length;
  console.log(`browser_test: ${checks.length - failed} passed, ${failed} failed`);
  process.exit(failed || checks.length === 0 ? 1 : 0);
}).catch((e) => {
  console.error('browser_test: ' + (e.stack || e));
  console.log(`browser_test: ${checks.length - checks.filter((c) => !c.ok).length} passed, ${checks.filter((c) => !c.ok).length + 1} failed`);
  process.exit(1);
});
