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
    const file = path.join(folder, path.normalize(name === '/' ? '/index.html' : name));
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

// `before` runs in the page before any of its scripts (a stand-in for a device).
async function openPage(browser, url, touch = false, before = null) {
  const page = await browser.newPage();
  await page.setViewport({width: 1000, height: 800, hasTouch: touch});
  if (before) await page.evaluateOnNewDocument(before);
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.errors = errors;
  await page.goto(url);
  return page;
}

// The 320x240 picture on the canvas as RGB triples, each component with only the bits the
// 16-bit screen has, times 8 or 4 (as the game's own picture files hold them).
async function canvasPicture(page) {
  const rgba = await page.evaluate(() => {
    const canvas = Module.canvas;
    const context = canvas.getContext('2d');
    return Array.from(context.getImageData(0, 0, 320, 240).data);
  });
  const rgb = Buffer.alloc(320 * 240 * 3);
  for (let i = 0; i < 320 * 240; ++i) {
    rgb[i * 3] = rgba[i * 4] & 0xF8;
    rgb[i * 3 + 1] = rgba[i * 4 + 1] & 0xFC;
    rgb[i * 3 + 2] = rgba[i * 4 + 2] & 0xF8;
  }
  return rgb;
}

// A game picture file (RGB triples) of `pixels` pixels, with the screen's bits only.
function rawPicture(file, pixels = 320 * 240) {
  const bytes = fs.readFileSync(file);
  const rgb = Buffer.alloc(pixels * 3);
  for (let i = 0; i < rgb.length && i < bytes.length; ++i) {
    rgb[i] = bytes[i] & (i % 3 === 1 ? 0xFC : 0xF8);
  }
  return rgb;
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

async function waitFor(page, test, timeoutMs, what) {
  const start = Date.now();
  for (;;) {
    const result = await test();
    if (result) return result;
    if (Date.now() - start > timeoutMs) throw new Error('timed out waiting for ' + what);
    const failed = await page.evaluate(() => Module.failed);
    if (failed) throw new Error('the page failed: ' + failed);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

module.exports = {
  missing, options, run, makeSite, serve, launch, openPage, canvasPicture, rawPicture, sameShare,
  shownShare, waitFor,
};
