// What the browser tests and the browser figures share: a page folder made by `quill web`,
// a small static server on the loopback address, Debian's headless Chromium driven by
// puppeteer-core, and reading the canvas back.
'use strict';

const childProcess = require('child_process');
const fs = require('fs');
const http = require('http');
const path = require('path');

const kBrowser = process.env.BRIGHTQUILL_BROWSER || '/usr/bin/chromium-headless-shell';

// Where scripts/ensure-browser-tests puts puppeteer-core.
const kNodeCache = process.env.BRIGHTQUILL_NODE_CACHE ||
                   path.join(process.env.XDG_CACHE_HOME || path.join(require('os').homedir(), '.cache'),
                             'brightquill', 'node');
module.paths.push(path.join(kNodeCache, 'node_modules'));

// What is missing for a run in the browser, or null.
function missing(engine) {
  try {
    require.resolve('puppeteer-core');
  } catch (error) {
    return 'puppeteer-core is not installed (scripts/ensure-browser-tests installs it)';
  }
  if (!fs.existsSync(kBrowser)) return kBrowser + ' is not installed';
  if (!fs.existsSync(path.join(engine, 'brightquill.wasm'))) {
    return 'the browser build is not there (cmake --preset web && cmake --build --preset web)';
  }
  return null;
}

// --name value pairs from the command line.
function options(names) {
  const given = {};
  const args = process.argv.slice(2);
  for (let i = 0; i + 1 < args.length; i += 2) given[args[i].replace(/^--/, '')] = args[i + 1];
  for (const name of names) {
    if (!(name in given)) throw new Error('missing --' + name);
  }
  return given;
}

// A test's start: its command line's options (`names`), the exit with status 77 (skipped)
// when the browser or puppeteer-core is not there, and its folders under --work.
function start(names) {
  const opts = options(names);
  const absent = missing(opts.engine);
  if (absent) {
    console.log('skipped: ' + absent);
    process.exit(77);
  }
  const work = path.resolve(opts.work);
  return {opts, work, site: path.join(work, 'site'), headless: path.join(work, 'headless')};
}

// Put into a page before it loads: a pad of the standard mapping with 17 buttons, none
// pressed, as window.testPad for the test to press.
function fakePad() {
  const buttons = Array.from({length: 17}, () => ({pressed: false, touched: false, value: 0}));
  const pad = {id: 'test pad', index: 0, connected: true, mapping: 'standard', timestamp: 0,
               axes: [0, 0, 0, 0], buttons};
  window.testPad = pad;
  navigator.getGamepads = () => [pad, null, null, null];
}

function run(program, args, cwd) {
  const result = childProcess.spawnSync(program, args, {cwd, encoding: 'utf8'});
  if (result.error) throw result.error;
  return result;
}

// The demo's page, as a game maker makes it.
function makeSite(opts, site) {
  fs.rmSync(site, {recursive: true, force: true});
  const made = run(opts.quill, ['web', opts.game, '-o', site, '--engine', opts.engine]);
  if (made.status !== 0) throw new Error('quill web failed: ' + made.stderr);
}

const kTypes = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm'};

// Serves a folder on 127.0.0.1 at a port the system picks; resolves to {url, close}.
function serve(folder) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = path.join(folder, path.normalize(name.endsWith('/') ? name + 'index.html' : name));
    if (!file.startsWith(folder + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    fs.readFile(file, (error, data) => {
      if (error) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, {'Content-Type': kTypes[path.extname(file)] ||
                                               'application/octet-stream'});
      response.end(data);
    });
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({url: 'http://127.0.0.1:' + server.address().port + '/',
               close: () => new Promise((done) => server.close(done))});
    });
  });
}

async function launch() {
  const puppeteer = require('puppeteer-core');
  return puppeteer.launch({
    executablePath: kBrowser,
    // As root (CI) the browser's sandbox cannot start; the page is our own.
    args: ['--no-sandbox', '--disable-gpu', '--mute-audio'],
  });
}

// `before` runs in the page before any of its scripts (a stand-in for a device). `where`
// is the browser or one of its contexts (a profile of its own, with its own storage).
async function openPage(where, url, touch = false, before = null) {
  const page = await where.newPage();
  await page.setViewport({width: 1000, height: 800, hasTouch: touch});
  if (before) await page.evaluateOnNewDocument(before);
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.errors = errors;
  await page.goto(url);
  return page;
}

// The 320x240 picture on the canvas as RGB triples, its own 8-bit components as shown.
async function canvasPicture(page) {
  const rgba = await page.evaluate(() => {
    const canvas = Module.canvas;
    const context = canvas.getContext('2d');
    return Array.from(context.getImageData(0, 0, 320, 240).data);
  });
  const rgb = Buffer.alloc(320 * 240 * 3);
  for (let i = 0; i < 320 * 240; ++i) {
    for (let c = 0; c < 3; ++c) rgb[i * 3 + c] = rgba[i * 4 + c];
  }
  return rgb;
}

// A game picture file (RGB triples) of `pixels` pixels as the page must show it: of each
// component only the bits the 16-bit screen has, widened to 8 bits with its top bits
// (so white is 255, 255, 255).
function rawPicture(file, pixels = 320 * 240) {
  return shownColours(fs.readFileSync(file), pixels);
}

function shownColours(bytes, pixels = 320 * 240) {
  const rgb = Buffer.alloc(pixels * 3);
  for (let i = 0; i < rgb.length && i < bytes.length; ++i) {
    const green = i % 3 === 1;
    const kept = bytes[i] & (green ? 0xFC : 0xF8);
    rgb[i] = kept | (kept >> (green ? 6 : 5));
  }
  return rgb;
}

// The first pixel where two pictures differ, said for a failure, or null.
function firstDifference(a, b) {
  for (let i = 0; i < a.length; i += 3) {
    if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) {
      const at = i / 3;
      return '(' + (at % 320) + ', ' + Math.floor(at / 320) + ') is ' +
             [a[i], a[i + 1], a[i + 2]].join(',') + ', not ' + [b[i], b[i + 1], b[i + 2]].join(',');
    }
  }
  return null;
}

// The share of pixels (0..1) where `a` shifted down by `dy` rows matches `b`.
function sameShare(a, b, dy = 0) {
  let same = 0;
  let all = 0;
  for (let y = Math.max(0, dy); y < 240 && y - dy < 240; ++y) {
    for (let x = 0; x < 320; ++x) {
      const i = (y * 320 + x) * 3;
      const j = ((y - dy) * 320 + x) * 3;
      ++all;
      if (b[i] === a[j] && b[i + 1] === a[j + 1] && b[i + 2] === a[j + 2]) ++same;
    }
  }
  return all === 0 ? 0 : same / all;
}

// The share of pixels (0..1) of a width x height image that `picture` shows at (x, y).
function shownShare(picture, image, width, height, x, y) {
  let same = 0;
  for (let row = 0; row < height; ++row) {
    for (let column = 0; column < width; ++column) {
      const i = ((y + row) * 320 + x + column) * 3;
      const j = (row * width + column) * 3;
      if (picture[i] === image[j] && picture[i + 1] === image[j + 1] &&
          picture[i + 2] === image[j + 2]) {
        ++same;
      }
    }
  }
  return same / (width * height);
}

// The demo from its start to the map: the title message, New game in the title menu and
// the two pages of the start script. The party stands on the map kOnMap ms in. Four steps
// down reach New game whether or not the player's folder holds a save: without one the
// hand starts on New game in a menu of four, with one on Continue in a menu of five.
const kIntro = '#! seed 7\n#! mode 1\n5000 tap space\n5600 tap down\n6000 tap down\n' +
               '6400 tap down\n6800 tap down\n7450 tap space\n12250 tap space\n' +
               '17250 tap space\n';
const kOnMap = 17250;

// Replay lines timed from the last tap of the intro, as times from the start.
function fromMap(lines) {
  return lines.replace(/^(\d+)/gm, (time) => String(Number(time) + kOnMap));
}

// Runs the program on the headless host in `folder`, on the replay `text` (kept there as
// `name`), with the player's saves and settings in the folders named there.
function playHeadless(opts, folder, name, text, saves = 'saves', config = 'config') {
  fs.mkdirSync(folder, {recursive: true});
  fs.writeFileSync(path.join(folder, name), text);
  const played = run(opts.program, ['--headless', '--game', path.resolve(opts.game),
                                    '--save-dir', path.join(folder, saves),
                                    '--config-dir', path.join(folder, config),
                                    '--input', path.join(folder, name)], folder);
  if (played.status !== 0) throw new Error('the headless run of ' + name + ' failed: ' + played.stderr);
}

// A file the page's program wrote into its memory (a replay's capture).
async function pageFile(page, name) {
  return Buffer.from(await page.evaluate((file) => Array.from(FS.readFile(file)), name));
}

// Waits until the canvas shows `expected` (RGB triples as shownColours gives them) exactly.
async function waitForPicture(page, expected, timeoutMs, what) {
  let last = null;
  try {
    await waitFor(page, async () => {
      last = firstDifference(await canvasPicture(page), expected);
      return last === null;
    }, timeoutMs, what);
  } catch (error) {
    throw new Error(error.message + (last ? ': ' + last : ''));
  }
}

// Runs each test with the browser and the site's address; the exit status says if all
// passed.
async function runTests(tests, server) {
  const browser = await launch();
  let passed = 0;
  let failed = 0;
  for (const test of tests) {
    const start = Date.now();
    try {
      await test(browser, server.url);
      ++passed;
      console.log('ok ' + test.name + ' (' + (Date.now() - start) + ' ms)');
    } catch (error) {
      ++failed;
      console.log('FAILED ' + test.name + ': ' + (error.stack || error));
    }
  }
  await browser.close();
  await server.close();
  console.log(passed + ' passed, ' + failed + ' failed');
  process.exit(failed === 0 ? 0 : 1);
}

async function waitFor(page, test, timeoutMs, what) {
  const start = Date.now();
  for (;;) {
    const result = await test();
    if (result) return result;
    if (Date.now() - start > timeoutMs) throw new Error('timed out waiting for ' + what);
    const failed = await page.evaluate(() => typeof Module !== 'undefined' && Module.failed);
    if (failed) throw new Error('the page failed: ' + failed);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// A key that the game looks at only when it is ready (the party at rest, a menu opened
// and drawn): tapped again, up to three times, if the first tap came too early on a
// machine slow enough to make the game fall behind real time.
async function tapUntil(page, tap, test, what) {
  for (let tries = 0; tries < 3; ++tries) {
    await tap();
    try {
      return await waitFor(page, test, 2500, what);
    } catch (error) {
      if (tries === 2) throw error;
    }
  }
}

module.exports = {
  missing, options, start, fakePad, run, makeSite, serve, launch, openPage, canvasPicture, rawPicture,
  shownColours, firstDifference, sameShare, shownShare, waitFor, playHeadless, pageFile,
  waitForPicture, tapUntil, runTests, kIntro, kOnMap, fromMap,
};
