// The player's own in a real browser (Debian's headless Chromium), on the demo's page:
//   - a key chosen in Config's "New key" (typed on the page) and a gamepad button chosen
//     there are the game's from then on, the old ones no longer, and still after a reload;
//   - Config's Scale and Full screen rows change the page's picture;
//   - two tabs of one game saving in turn keep both saves, a second game on the same site
//     has saves of its own, and the saves an earlier page kept are still there.
// Each test plays in a browser profile of its own, with storage of its own.
// usage: node player_test.js --quill Q --program P --game DIR --engine DIR --work DIR
// Exit status 77 (skipped) when the browser or puppeteer-core is not there.
'use strict';

const fs = require('fs');
const path = require('path');

const h = require('./harness');

const {opts, work, site, headless} = h.start(['quill', 'program', 'game', 'engine', 'work']);


const kIntro = h.kIntro;

// From the map to Config (five down from "Item"), the hand on row `row`; `then` follows,
// given the time of the last step.
function toConfigRow(row, then) {
  let text = '2000 tap m\n';
  for (let i = 0; i < 5; ++i) text += (3000 + i * 300) + ' tap down\n';
  text += '4500 tap space\n';
  for (let i = 0; i < row; ++i) text += (6000 + i * 300) + ' tap down\n';
  return kIntro + h.fromMap(text + then(6000 + row * 300));
}
const kMenuRow = 6;
const kScaleRow = 8;
// "New key for Menu?", waiting.
const kRebind = toConfigRow(kMenuRow, (t) => (t + 500) + ' tap space\n' + (t + 1500) +
                                             ' capture waiting.raw\n');
const kScale = toConfigRow(kScaleRow, (t) => (t + 500) + ' capture scale-row.raw\n');
// What follows those, timed from the start.
const later = (lines) => h.fromMap(lines.replace(/^(\d+)/gm, (time) => String(Number(time) + 10000)));

// Save from the map (three up from "Item"): in slot 1, or a cell up and in slot 3.
const kSaveMenu = '2000 tap m\n3000 tap up\n3300 tap up\n3600 tap up\n4000 tap space\n';
const kSave1 = kIntro + h.fromMap(kSaveMenu + '6000 tap space\n7000 end\n');
const kSave3 = kIntro + h.fromMap('300 press up\n506 release up\n' + kSaveMenu +
                                  '6000 tap down\n6300 tap down\n6700 tap space\n7500 end\n');
// Load (two up from "Item") from slot 1 or 3, Yes to the question, out of the menus, and
// a look at the map.
function load(slot) {
  let text = '2000 tap m\n3000 tap up\n3300 tap up\n4000 tap space\n';
  for (let i = 1; i < slot; ++i) text += (6000 + (i - 1) * 300) + ' tap down\n';
  return kIntro + h.fromMap(text + '7000 tap space\n8000 tap space\n9500 tap enter\n' +
                            '11500 tap enter\n14000 capture loaded.raw\n14100 end\n');
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const settle = () => sleep(1500);
const picture = (name) => h.rawPicture(path.join(headless, name));

function headlessPictures() {
  fs.rmSync(headless, {recursive: true, force: true});
  // Each with settings of its own, as each test plays in a profile of its own.
  const play = (name, text, saves) =>
    h.playHeadless(opts, headless, name, text, saves, name + '.config');
  play('rebind-key.replay', kRebind + later('0 tap k\n1000 capture key-bound.raw\n1100 end\n'));
  play('rebind-pad.replay',
       kRebind + later('0 button 3\n1000 capture pad-bound.raw\n1100 end\n'));
  play('scale.replay', kScale + later('0 end\n'));
  play('intro.replay', kIntro + h.fromMap('400 capture intro.raw\n500 end\n'));
  // The loads of an empty slot, of slot 1 and of slot 3 look different, or the saves'
  // test would prove nothing.
  const loaded = (name) => {
    fs.renameSync(path.join(headless, 'loaded.raw'), path.join(headless, name));
    return fs.readFileSync(path.join(headless, name));
  };
  play('load1.replay', load(1), 'none');
  const nothing = loaded('nothing-loaded.raw');
  play('save1.replay', kSave1, 'one');
  play('load1.replay', load(1), 'one');
  const one = loaded('loaded1.raw');
  play('save3.replay', kSave3, 'three');
  play('load3.replay', load(3), 'three');
  const three = loaded('loaded3.raw');
  if (nothing.equals(one) || nothing.equals(three) || one.equals(three)) {
    throw new Error('the loads of slot 1, slot 3 and an empty slot look alike');
  }
}

async function untilEnded(page, what) {
  await h.waitFor(page, () => page.evaluate(() => Module.exitStatus !== undefined), 60000, what);
  const status = await page.evaluate(() => Module.exitStatus);
  if (status !== 0) throw new Error(what + ' ended with status ' + status);
}

// The menu is drawn over the map, translucent, but the leader's face at (16, 10) is whole.
function menuShown(page) {
  const face = h.rawPicture(path.join(opts.game, 'data', 'face0.raw'), 48 * 48);
  return async () => h.shownShare(await h.canvasPicture(page), face, 48, 48, 16, 10);
}

// `open` opens the menu and `notOpen` no longer does; Back closes it again.
async function opensTheMenu(page, open, notOpen, back, what) {
  const onMenu = menuShown(page);
  await notOpen();
  await settle();
  if ((await onMenu()) > 0.2) throw new Error(what + ': the old one still opens the menu');
  await h.tapUntil(page, open, async () => (await onMenu()) > 0.9, what + ' to open the menu');
  await h.tapUntil(page, back, async () => (await onMenu()) < 0.2, 'the menu to close');
  await settle();
}

async function onTheMap(page) {
  await h.waitFor(page, () => page.evaluate(() => FS.analyzePath('/intro.raw').exists), 30000,
                  'the map after the intro');
  await settle();
}

async function aKeyChosenInConfigIsTheGamesAndIsKept(browser, url) {
  const context = await browser.createBrowserContext();
  const page = await h.openPage(context, url + '?replay=rebind.replay&fast');
  await h.waitFor(page, () => page.evaluate(() => FS.analyzePath('/waiting.raw').exists), 30000,
                  'Config to wait for a new key');
  await h.waitForPicture(page, picture('waiting.raw'), 2000, '"New key for Menu?"');
  // Typed on the page, K is taken for the menu, as the window takes it.
  await page.keyboard.press('KeyK');
  await h.waitForPicture(page, picture('key-bound.raw'), 3000, 'Config to show K for the menu');
  await page.keyboard.press('Enter');
  await settle();
  await page.keyboard.press('Enter');
  await settle();
  const key = (code) => () => page.keyboard.press(code);
  await opensTheMenu(page, key('KeyK'), key('KeyM'), key('Enter'), 'K');
  // The page's line about the keys says so too.
  const menuKey = () => page.evaluate(() => document.querySelector('#keys [data-action="menu"]').textContent);
  if ((await menuKey()) !== 'K') throw new Error('the page says ' + (await menuKey()) + ' opens the menu');
  await page.screenshot({path: path.join(work, 'bound.png')});

  // The page loaded again reads the binding from the browser's storage.
  await page.goto(url + '?replay=intro.replay&fast');
  await onTheMap(page);
  await opensTheMenu(page, key('KeyK'), key('KeyM'), key('Enter'), 'K after a reload');
  if ((await menuKey()) !== 'K') throw new Error('after a reload the page says ' + (await menuKey()));
  if (page.errors.length) throw new Error('page errors: ' + page.errors.join('; '));
  await context.close();
}

async function aPadButtonChosenInConfigIsTheGames(browser, url) {
  const context = await browser.createBrowserContext();
  const page = await h.openPage(context, url + '?replay=rebind.replay&fast', false, h.fakePad);
  await h.waitFor(page, () => page.evaluate(() => FS.analyzePath('/waiting.raw').exists), 30000,
                  'Config to wait for a new key');
  await page.evaluate(() => {
    const connected = new Event('gamepadconnected');
    connected.gamepad = window.testPad;
    window.dispatchEvent(connected);
  });
  const button = (index, down) => page.evaluate((i, d) => {
    window.testPad.buttons[i] = {pressed: d, touched: d, value: d ? 1 : 0};
  }, index, down);
  const press = (index) => async () => {
    await button(index, true);
    await sleep(100);
    await button(index, false);
  };
  const kY = 3, kB = 1, kStart = 9;
  await press(kY)();
  await h.waitForPicture(page, picture('pad-bound.raw'), 3000, 'Config to show Y for the menu');
  await press(kB)();
  await settle();
  await press(kB)();
  await settle();
  await opensTheMenu(page, press(kY), press(kStart), press(kB), 'Y');
  if (page.errors.length) throw new Error('page errors: ' + page.errors.join('; '));
  await context.close();
}

async function scaleAndFullScreenRowsChangeThePage(browser, url) {
  const context = await browser.createBrowserContext();
  const page = await h.openPage(context, url + '?replay=scale.replay&fast');
  await h.waitFor(page, () => page.evaluate(() => FS.analyzePath('/scale-row.raw').exists), 30000,
                  'the hand on the Scale row');
  await h.waitForPicture(page, picture('scale-row.raw'), 2000, 'the hand on the Scale row');
  // Device pixels a game pixel, across and down.
  const shown = () => page.evaluate(() => {
    const box = Module.canvas.getBoundingClientRect();
    return [box.width * devicePixelRatio / 320, box.height * devicePixelRatio / 240,
            document.fullscreenElement !== null];
  });
  const fitting = await shown();
  // 1000x800 less the header and the footer: a factor of 3 fits.
  if (fitting[0] !== 3 || fitting[1] !== 3) throw new Error('fitted at ' + fitting);
  const after = async (code, expected, what) => {
    await page.keyboard.press(code);
    try {
      await h.waitFor(page, async () => JSON.stringify(await shown()) === JSON.stringify(expected),
                      3000, what);
    } catch (error) {
      throw new Error(error.message + ' (shown at ' + (await shown()) + ')');
    }
    // The menu writes the settings, then draws itself again before it takes the next key.
    await sleep(500);
  };
  await after('Space', [1, 1, false], 'scale x1');
  await after('Space', [2, 2, false], 'scale x2');
  await page.keyboard.press('ArrowDown');
  await sleep(500);
  // Full screen on covers the screen (the page's 1000x800 here) at the largest factor that
  // fits, whatever the scale; off, the scale holds again.
  await after('Space', [3, 3, true], 'full screen on');
  await after('Space', [2, 2, false], 'full screen off');
  if (page.errors.length) throw new Error('page errors: ' + page.errors.join('; '));
  await context.close();
}

async function loadedPicture(context, url, slot) {
  const page = await h.openPage(context, url + '?replay=load' + slot + '.replay&fast');
  await untilEnded(page, 'the load of slot ' + slot);
  const loaded = await h.pageFile(page, '/loaded.raw');
  await page.close();
  return loaded;
}

async function twoTabsSavingInTurnKeepBothSaves(browser, url) {
  const context = await browser.createBrowserContext();
  // Tab A plays in real time: it is still on the map when tab B, on the game clock alone,
  // has saved in slot 3; then A saves in slot 1.
  const a = await h.openPage(context, url + '?replay=save1.replay');
  await h.waitFor(a, () => a.evaluate(() => Module.firstFrameAt !== undefined), 30000,
                  'tab A to start');
  const b = await h.openPage(context, url + '?replay=save3.replay&fast');
  await untilEnded(b, 'tab B\'s save');
  if (await a.evaluate(() => Module.exitStatus !== undefined)) {
    throw new Error('tab A ended before tab B saved');
  }
  await untilEnded(a, 'tab A\'s save');
  const expect = (loaded, name, what) => {
    if (!loaded.equals(fs.readFileSync(path.join(headless, name)))) {
      throw new Error(what + ' is gone, or loads otherwise than on the headless host');
    }
  };
  expect(await loadedPicture(context, url, 3), 'loaded3.raw', 'tab B\'s save in slot 3');
  expect(await loadedPicture(context, url, 1), 'loaded1.raw', 'tab A\'s save in slot 1');
  // Another game on the same site has saves of its own: its slot 1 is empty.
  expect(await loadedPicture(context, url + 'other/', 1), 'nothing-loaded.raw',
         'the other game\'s slot 1');
  if (a.errors.length || b.errors.length) {
    throw new Error('page errors: ' + a.errors.concat(b.errors).join('; '));
  }
  await context.close();
}

// The page kept the player's folder whole in one database ("/player", as the file system
// of the program's library keeps a folder); a page of this engine takes its files over.
async function savesKeptByAnEarlierPageAreStillThere(browser, url) {
  const context = await browser.createBrowserContext();
  const b = await h.openPage(context, url + '?replay=save3.replay&fast');
  await untilEnded(b, 'the save');
  const saved = await b.evaluate(async () => {
    const db = await new Promise((resolve) => {
      const asked = indexedDB.open(Module.playerFilesName);
      asked.onsuccess = () => resolve(asked.result);
    });
    const store = db.transaction('files', 'readonly').objectStore('files');
    const keys = await new Promise((resolve) => {
      const asked = store.getAllKeys();
      asked.onsuccess = () => resolve(asked.result);
    });
    const key = keys.find((name) => name.endsWith('/slot3.save'));
    const bytes = await new Promise((resolve) => {
      const asked = store.get(key);
      asked.onsuccess = () => resolve(asked.result);
    });
    db.close();
    return {key, bytes: Array.from(bytes)};
  });
  await b.close();
  const earlier = await browser.createBrowserContext();
  const plant = await h.openPage(earlier, url + 'nothing.html');
  await plant.evaluate(async (key, bytes) => {
    await new Promise((resolve) => {
      const asked = indexedDB.open('/player', 21);
      asked.onupgradeneeded = () => {
        asked.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp');
      };
      asked.onsuccess = () => {
        const writing = asked.result.transaction('FILE_DATA', 'readwrite');
        const store = writing.objectStore('FILE_DATA');
        store.put({timestamp: new Date(), mode: 16877}, '/player/data');
        store.put({timestamp: new Date(), mode: 33188, contents: new Uint8Array(bytes)}, key);
        writing.oncomplete = () => {
          asked.result.close();
          resolve();
        };
      };
    });
  }, saved.key, saved.bytes);
  await plant.close();
  const loaded = await loadedPicture(earlier, url, 3);
  if (!loaded.equals(fs.readFileSync(path.join(headless, 'loaded3.raw')))) {
    throw new Error('the save the earlier page kept is not loaded');
  }
  await context.close();
  await earlier.close();
}

(async () => {
  fs.mkdirSync(work, {recursive: true});
  headlessPictures();
  h.makeSite(opts, site);
  const replays = {
    'rebind.replay': kRebind, 'scale.replay': kScale,
    'intro.replay': kIntro + h.fromMap('400 capture intro.raw\n'), 'save1.replay': kSave1,
    'save3.replay': kSave3,
    'load1.replay': load(1), 'load3.replay': load(3),
  };
  for (const [name, text] of Object.entries(replays)) fs.writeFileSync(path.join(site, name), text);
  fs.writeFileSync(path.join(site, 'nothing.html'), '<!doctype html><title>nothing</title>');
  // The same game's page in another folder of the site stands for a second game.
  fs.cpSync(site, path.join(work, 'other'), {recursive: true});
  fs.renameSync(path.join(work, 'other'), path.join(site, 'other'));
  const server = await h.serve(site);
  await h.runTests([aKeyChosenInConfigIsTheGamesAndIsKept, aPadButtonChosenInConfigIsTheGames,
                    scaleAndFullScreenRowsChangeThePage, twoTabsSavingInTurnKeepBothSaves,
                    savesKeptByAnEarlierPageAreStillThere], server);
})().catch((error) => {
  console.log('FAILED: ' + (error.stack || error));
  process.exit(1);
});
