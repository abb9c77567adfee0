// What the page says and does around the game, in a real browser (Debian's headless
// Chromium):
//   - a game that ends on an error says what it wrote, on the page; a cut pack, a file that
//     is not a pack, a missing engine file, and the page opened from file:// each say so;
//   - the display-mode question is never printed on a page, and mode 2 fills the page at
//     the same whole factor as mode 1;
//   - Tab and keys the game does not use stay the browser's; in another page's frame the
//     page asks for a click, and after it the keys play;
//   - a change of the device pixel ratio keeps a whole number of device pixels a game pixel.
// usage: node page_test.js --quill Q --program P --game DIR --engine DIR --work DIR
// Exit status 77 (skipped) when the browser or puppeteer-core is not there.
'use strict';

const fs = require('fs');
const path = require('path');

const h = require('./harness');

const {opts, work, site, headless} = h.start(['quill', 'program', 'game', 'engine', 'work']);

const kIntro = h.kIntro + h.fromMap('400 capture intro.raw\n');
const kIntroMode2 = kIntro.replace('#! mode 1', '#! mode 2');

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A copy of the demo's game folder changed by `change`, published at site/<name>/.
function publishChanged(name, change) {
  const game = path.join(work, 'games', name);
  fs.rmSync(game, {recursive: true, force: true});
  fs.cpSync(opts.game, game, {recursive: true});
  change(game);
  h.makeSite(Object.assign({}, opts, {game}), path.join(site, name));
}

function makeSites() {
  h.makeSite(opts, site);
  fs.writeFileSync(path.join(site, 'intro.replay'), kIntro);
  fs.writeFileSync(path.join(site, 'intro2.replay'), kIntroMode2);
  fs.writeFileSync(path.join(site, 'intro0.replay'), kIntro.replace('#! mode 1\n', ''));
  // The start script warps to a map that is not there.
  publishChanged('no-map', (game) => fs.rmSync(path.join(game, 'maps', 'village.map')));
  // A game that names no display mode (the question's case).
  publishChanged('no-mode', (game) => {
    const file = path.join(game, 'scripts', 'game.bqs');
    fs.writeFileSync(file, fs.readFileSync(file, 'latin1').replace(/^Mode 2$/m, ''), 'latin1');
  });
  const copy = (name, change) => {
    const folder = path.join(site, name);
    // The page's own files only.
    fs.mkdirSync(folder, {recursive: true});
    for (const file of ['index.html', 'page.js', 'brightquill.js', 'brightquill.wasm', 'game.pack']) {
      fs.copyFileSync(path.join(site, file), path.join(folder, file));
    }
    change(folder);
  };
  copy('cut', (folder) => {
    const pack = fs.readFileSync(path.join(folder, 'game.pack'));
    fs.writeFileSync(path.join(folder, 'game.pack'), pack.subarray(0, pack.length >> 1));
  });
  copy('not-a-pack', (folder) => fs.writeFileSync(path.join(folder, 'game.pack'), '<html>'));
  copy('no-wasm', (folder) => fs.rmSync(path.join(folder, 'brightquill.wasm')));
  copy('no-js', (folder) => fs.rmSync(path.join(folder, 'brightquill.js')));
  fs.writeFileSync(path.join(site, 'framed.html'),
                   '<!doctype html><title>a game site</title><p>A game:</p>' +
                   '<iframe src="index.html?replay=intro.replay&fast" width="900" height="700">' +
                   '</iframe>');
}

function headlessPictures() {
  fs.rmSync(headless, {recursive: true, force: true});
  h.playHeadless(opts, headless, 'intro.replay', kIntro + h.fromMap('500 end\n'));
  fs.renameSync(path.join(headless, 'intro.raw'), path.join(headless, 'intro1.raw'));
  h.playHeadless(opts, headless, 'intro2.replay', kIntroMode2 + h.fromMap('500 end\n'));
  fs.renameSync(path.join(headless, 'intro.raw'), path.join(headless, 'intro2.raw'));
}

const statusText = (page) => page.evaluate(() => document.getElementById('status').innerText);

async function shot(page, name) {
  await page.screenshot({path: path.join(work, name + '.png')});
}

async function saysWhatWentWrong(browser, url) {
  const cases = [
    {page: 'no-map/?replay=../intro0.replay&fast', said: ['The game ended on an error', 'File missing: .\\maps\\village.map'],
     ended: 1},
    {page: 'cut/', said: ['The game cannot start', 'the game pack is cut short']},
    {page: 'not-a-pack/', said: ['The game cannot start', 'game.pack is not a game pack']},
    {page: 'no-wasm/', said: ['The game cannot start', 'brightquill.wasm cannot be loaded (404']},
    {page: 'no-js/', said: ['The game cannot start', 'brightquill.js cannot be loaded']},
    {page: 'file://' + path.join(site, 'index.html'),
     said: ['only when a web server serves it', 'python3 -m http.server --directory ' + site + '/',
            'quill web --help', './play --web']},
  ];
  for (const c of cases) {
    const page = await h.openPage(browser, c.page.startsWith('file:') ? c.page : url + c.page);
    let text = '';
    try {
      await h.waitFor(page, async () => {
        text = await statusText(page);
        return c.said.every((words) => text.includes(words));
      }, 20000, c.page + ' to say ' + JSON.stringify(c.said));
    } catch (error) {
      // What the page shows when it fails is its whole message.
      if (!error.message.startsWith('the page failed')) throw error;
      text = await statusText(page);
      if (!c.said.every((words) => text.includes(words))) {
        throw new Error(c.page + ' says ' + JSON.stringify(text));
      }
    }
    if (c.ended !== undefined) {
      const status = await page.evaluate(() => Module.exitStatus);
      if (status !== c.ended) throw new Error(c.page + ' ended with status ' + status);
    }
    await shot(page, 'said-' + c.page.replace(/[^a-z]+/g, '-'));
    await page.close();
  }
}

async function noQuestionAndMode2FillsAsMode1(browser, url) {
  // A game naming no mode: the page opens mode 1 without a word of the question.
  const page = await h.openPage(browser, url + 'no-mode/?replay=../intro0.replay&fast');
  const said = [];
  page.on('console', (message) => said.push(message.text()));
  await h.waitFor(page, () => page.evaluate(() => FS.analyzePath('/intro.raw').exists), 30000,
                  'the map after the intro');
  if (said.some((text) => text.includes('Select Graphics Mode') || text.includes('(1) 320x240'))) {
    throw new Error('the page printed the display-mode question: ' + said.join(' | '));
  }
  if (await statusText(page)) throw new Error('the page says ' + await statusText(page));
  await page.close();

  // Mode 2 (the demo's own, here the replay's): the picture alone, exactly, at the factor
  // of mode 1.
  const factors = [];
  for (const [mode, replay] of [[1, 'intro.replay'], [2, 'intro2.replay']]) {
    const shown = await h.openPage(browser, url + '?replay=' + replay + '&fast');
    await h.waitFor(shown, () => shown.evaluate(() => FS.analyzePath('/intro.raw').exists), 30000,
                    'the map in mode ' + mode);
    const captured = await h.pageFile(shown, '/intro.raw');
    const expected = fs.readFileSync(path.join(headless, 'intro' + mode + '.raw'));
    if (!captured.equals(expected)) throw new Error('mode ' + mode + ' shows another picture');
    factors.push(await shown.evaluate(() => {
      const box = Module.canvas.getBoundingClientRect();
      return [Module.canvas.width, Module.canvas.height, box.width * devicePixelRatio,
              box.height * devicePixelRatio];
    }));
    await shot(shown, 'mode-' + mode);
    await shown.close();
  }
  if (JSON.stringify(factors[0]) !== JSON.stringify([320, 240, 960, 720]) ||
      JSON.stringify(factors[1]) !== JSON.stringify(factors[0])) {
    throw new Error('mode 1 and mode 2 are shown as ' + JSON.stringify(factors));
  }
}

// The menu is drawn over the map, translucent, but the leader's face at (16, 10) is whole.
function menuShown(where) {
  const face = h.rawPicture(path.join(opts.game, 'data', 'face0.raw'), 48 * 48);
  return async () => h.shownShare(await h.canvasPicture(where), face, 48, 48, 16, 10);
}

async function tabAndUnusedKeysStayTheBrowsers(browser, url) {
  const page = await h.openPage(browser, url + '?replay=intro.replay&fast', false, () => {
    // After the page's own handlers: whether each key's default action was prevented.
    window.prevented = {};
    window.addEventListener('keydown', (event) => {
      window.prevented[event.code] = event.defaultPrevented;
    });
  });
  await h.waitFor(page, () => page.evaluate(() => FS.analyzePath('/intro.raw').exists), 30000,
                  'the map after the intro');
  await sleep(1500);
  for (const code of ['Tab', 'KeyQ', 'F1', 'KeyM']) {
    await page.keyboard.press(code);
    await sleep(100);
  }
  const prevented = await page.evaluate(() => window.prevented);
  const expected = {Tab: false, KeyQ: false, F1: false, KeyM: true};
  if (JSON.stringify(prevented) !== JSON.stringify(expected)) {
    throw new Error('keys taken from the browser: ' + JSON.stringify(prevented));
  }
  await page.close();
}

async function inAFrameAClickLetsTheKeysIn(browser, url) {
  const page = await h.openPage(browser, url + 'framed.html');
  await page.waitForSelector('iframe');
  const frame = await (await page.$('iframe')).contentFrame();
  await h.waitFor(frame, () => frame.evaluate(() => typeof FS !== 'undefined' &&
                                                    FS.analyzePath('/intro.raw').exists),
                  30000, 'the map after the intro in the frame');
  const asks = () => frame.evaluate(() => !document.getElementById('click').hidden);
  if (!(await asks())) throw new Error('the frame without the focus does not ask for a click');
  await shot(page, 'framed-asks');
  const onMenu = menuShown(frame);
  // Keys typed before the click go to the site's page, not to the game.
  await page.keyboard.press('KeyM');
  await sleep(1500);
  if ((await onMenu()) > 0.2) throw new Error('the menu opened without the focus');
  await page.click('iframe');
  await h.waitFor(page, async () => !(await asks()), 2000, 'the question to go after a click');
  await sleep(500);
  await page.keyboard.press('KeyM');
  await h.waitFor(page, async () => (await onMenu()) > 0.9, 3000, 'the menu after the click');
  await shot(page, 'framed-plays');
  await page.close();
}

// The browser tells a page of a change of the ratio through a media query of the
// resolution; the emulated change below changes the ratio but tells nothing, so the test
// stands in for the browser and tells what the page listens to.
function resolutionQueriesTold() {
  const real = window.matchMedia.bind(window);
  window.toldOfRatio = [];
  window.matchMedia = (query) => {
    const list = real(query);
    if (query.includes('resolution')) {
      const add = list.addEventListener.bind(list);
      list.addEventListener = (type, listener, options) => {
        if (type === 'change') window.toldOfRatio.push(listener);
        add(type, listener, options);
      };
    }
    return list;
  };
}

async function anotherPixelRatioKeepsWholeDevicePixels(browser, url) {
  const page = await h.openPage(browser, url + '?replay=intro.replay&fast', false,
                                resolutionQueriesTold);
  await h.waitFor(page, () => page.evaluate(() => FS.analyzePath('/intro.raw').exists), 30000,
                  'the map after the intro');
  const perGamePixel = () => page.evaluate(() => {
    const box = Module.canvas.getBoundingClientRect();
    return box.width * devicePixelRatio / 320;
  });
  if ((await perGamePixel()) !== 3) throw new Error('shown at ' + (await perGamePixel()));
  // The window moved to a screen of 1.5 device pixels a page pixel, its size in page
  // pixels the same: 1500x1090 device pixels for the picture, 4 whole ones a game pixel.
  for (const [ratio, expected] of [[1.5, 4], [2, 6], [1, 3]]) {
    await page.setViewport({width: 1000, height: 800, deviceScaleFactor: ratio});
    await page.evaluate(() => window.toldOfRatio.splice(0).forEach((told) => told(new Event('change'))));
    await h.waitFor(page, async () => Math.abs((await perGamePixel()) - expected) < 0.01, 3000,
                    expected + ' device pixels a game pixel at a ratio of ' + ratio);
  }
  await page.close();
}

(async () => {
  fs.mkdirSync(work, {recursive: true});
  headlessPictures();
  makeSites();
  const server = await h.serve(site);
  await h.runTests([saysWhatWentWrong, noQuestionAndMode2FillsAsMode1,
                    tabAndUnusedKeysStayTheBrowsers, inAFrameAClickLetsTheKeysIn,
                    anotherPixelRatioKeepsWholeDevicePixels], server);
})().catch((error) => {
  console.log('FAILED: ' + (error.stack || error));
  process.exit(1);
});
