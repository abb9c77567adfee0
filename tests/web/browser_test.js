// The demo played in a real browser (Debian's headless Chromium), from the page that
// `quill web` makes:
//   - the walkthrough replay, fed through the page on the game clock as the headless host
//     feeds it, ends on the same picture as on the headless host, byte for byte;
//   - after a short replay to the map, live key events walk the party, a tap of M shorter
//     than a frame opens the menu and Enter closes it, and the touch buttons do the same,
//     all seen on the canvas read back;
//   - a gamepad (the browser's Gamepad API, a pad of the standard mapping stood in for by
//     the page) opens the menu with Start and walks with the D-pad, and losing the
//     focus lets go of a held key: the party stops;
//   - a game saved in the page is there after the page is loaded again (IndexedDB): the
//     loaded game looks as on the headless host that saved and loaded the same way.
// usage: node browser_test.js --quill Q --program P --game DIR --engine DIR
//                             --replay WALKTHROUGH --work DIR
// Exit status 77 (skipped) when the browser or puppeteer-core is not there.
'use strict';

const fs = require('fs');
const path = require('path');

const h = require('./harness');

const {opts, work, site, headless} = h.start(['quill', 'program', 'game', 'engine', 'replay', 'work']);

// The intro, then a look at the map.
const kIntro = h.kIntro + h.fromMap('400 capture intro.raw\n');

// After the intro, a step up, then Save ("Save" is three up from "Item") in the first slot.
const kSave = h.kIntro + h.fromMap('300 press up\n506 release up\n2000 tap m\n3000 tap up\n' +
                                   '3300 tap up\n3600 tap up\n4000 tap space\n6000 tap space\n' +
                                   '7000 end\n');
// After the intro, Load (two up from "Item") from the first slot, Yes to the question,
// out of the slots panel and the menu the loaded game was saved in, and a look at the map
// (the slots panel would show the save's calendar time).
const kLoad = h.kIntro + h.fromMap('2000 tap m\n3000 tap up\n3300 tap up\n4000 tap space\n' +
                                   '6000 tap space\n7000 tap space\n8500 tap enter\n' +
                                   '10500 tap enter\n13000 capture loaded.raw\n13100 end\n');


function headlessPictures() {
  fs.rmSync(headless, {recursive: true, force: true});
  fs.mkdirSync(headless, {recursive: true});
  fs.writeFileSync(path.join(headless, 'intro.replay'), kIntro + h.fromMap('500 end\n'));
  fs.writeFileSync(path.join(headless, 'save.replay'), kSave);
  fs.writeFileSync(path.join(headless, 'load.replay'), kLoad);
  const play = (replay, saves) => {
    const played = h.run(opts.program, ['--headless', '--game', path.resolve(opts.game),
                                        '--save-dir', path.join(headless, saves),
                                        '--input', path.join(headless, replay)], headless);
    if (played.status !== 0) throw new Error('the headless run failed: ' + played.stderr);
  };
  fs.copyFileSync(path.resolve(opts.replay), path.join(headless, 'walkthrough.replay'));
  play('walkthrough.replay', 'no-saves');
  play('intro.replay', 'no-saves');
  // Loading from an empty slot shows something else, or the test would prove nothing.
  play('load.replay', 'no-saves');
  fs.renameSync(path.join(headless, 'loaded.raw'), path.join(headless, 'nothing-loaded.raw'));
  play('save.replay', 'saves');
  play('load.replay', 'saves');
  if (fs.readFileSync(path.join(headless, 'loaded.raw'))
          .equals(fs.readFileSync(path.join(headless, 'nothing-loaded.raw')))) {
    throw new Error('a load from an empty slot looks like a load of the save');
  }
}

async function walkthroughEndsAsOnTheHeadlessHost(browser, url) {
  const page = await h.openPage(browser, url + '?replay=walkthrough.replay&fast');
  await h.waitFor(page, () => page.evaluate(() => Module.exitStatus !== undefined), 120000,
                  'the end of the walkthrough');
  const status = await page.evaluate(() => Module.exitStatus);
  if (status !== 0) throw new Error('the walkthrough ended with status ' + status);
  const end = Buffer.from(await page.evaluate(() => Array.from(FS.readFile('/walkthrough-end.raw'))));
  const expected = fs.readFileSync(path.join(headless, 'walkthrough-end.raw'));
  if (!end.equals(expected)) throw new Error('the last picture differs from the headless host\'s');
  // What the page shows, to the last bit of each 8-bit component: the frame's 16-bit
  // colours widened with their top bits, as the page's conversion makes them.
  const shown = h.firstDifference(await h.canvasPicture(page), h.shownColours(expected));
  if (shown) throw new Error('the canvas does not show the last frame exactly: ' + shown);
  if (page.errors.length) throw new Error('page errors: ' + page.errors.join('; '));
  await page.close();
}

const kMenuKey = 50;

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const settle = () => sleep(1500);

async function liveKeysWalkAndOpenTheMenu(browser, url) {
  const page = await h.openPage(browser, url + '?replay=intro.replay&fast&touch', true);
  await h.waitFor(page, () => page.evaluate(() => FS.analyzePath('/intro.raw').exists), 30000,
                  'the map after the intro');
  const intro = Buffer.from(await page.evaluate(() => Array.from(FS.readFile('/intro.raw'))));
  if (!intro.equals(fs.readFileSync(path.join(headless, 'intro.raw')))) {
    throw new Error('the map after the intro differs from the headless host\'s');
  }
  // The tab is named as the window is: by the game's own name.
  const title = await page.title();
  if (title !== 'The Lantern of Brightquill') throw new Error('the page is called ' + JSON.stringify(title));
  // The menu is drawn over the map, translucent, but the leader's face at (16, 10) is whole.
  const face = h.rawPicture(path.join(opts.game, 'data', 'face0.raw'), 48 * 48);
  const onMenu = async () => h.shownShare(await h.canvasPicture(page), face, 48, 48, 16, 10);
  const before = await h.canvasPicture(page);
  if (h.shownShare(before, face, 48, 48, 16, 10) > 0.2) throw new Error('the menu is open before M');

  // Up a cell or two (however long the key was held in real time): the map scrolls down
  // under the party by whole cells of 16 pixels.
  await page.keyboard.down('ArrowUp');
  await new Promise((resolve) => setTimeout(resolve, 100));
  await page.keyboard.up('ArrowUp');
  await h.waitFor(page, async () => {
    const after = await h.canvasPicture(page);
    const scrolled = Math.max(...[16, 32, 48].map((dy) => h.sameShare(before, after, dy)));
    return scrolled > 0.8 && scrolled > h.sameShare(before, after) + 0.2;
  }, 5000, 'the map to scroll by whole cells');
  // The game looks at M only with the party at rest, and a tap lasts 50 ms of game time.
  await settle();

  // M tapped faster than a frame still opens the menu; Enter goes back.
  await h.tapUntil(page, () => page.keyboard.press('KeyM'), async () => (await onMenu()) > 0.9,
                 'the menu after a tap of M');
  await h.tapUntil(page, () => page.keyboard.press('Enter'), async () => (await onMenu()) < 0.2,
                 'the menu to close after Enter');
  await settle();  // the menu closes line by line, over 80 retraces

  // The touch buttons are keys too.
  await h.tapUntil(page, () => page.tap('#actions button[data-key="' + kMenuKey + '"]'),
                 async () => (await onMenu()) > 0.9, 'the menu after the touch button');
  await h.tapUntil(page, () => page.tap('#actions button[data-key="28"]'),
                 async () => (await onMenu()) < 0.2, 'the menu to close after Back');
  if (page.errors.length) throw new Error('page errors: ' + page.errors.join('; '));
  await page.close();
}

async function aGamepadPlaysAndLosingFocusLetsGo(browser, url) {
  const page = await h.openPage(browser, url + '?replay=intro.replay&fast', false, h.fakePad);
  await h.waitFor(page, () => page.evaluate(() => FS.analyzePath('/intro.raw').exists), 30000,
                  'the map after the intro');
  await page.evaluate(() => {
    const connected = new Event('gamepadconnected');
    connected.gamepad = window.testPad;
    window.dispatchEvent(connected);
  });
  const face = h.rawPicture(path.join(opts.game, 'data', 'face0.raw'), 48 * 48);
  const onMenu = async () => h.shownShare(await h.canvasPicture(page), face, 48, 48, 16, 10);
  const button = (index, down) => page.evaluate((i, d) => {
    window.testPad.buttons[i] = {pressed: d, touched: d, value: d ? 1 : 0};
  }, index, down);
  const hold = async (index, ms) => {
    await button(index, true);
    await sleep(ms);
    await button(index, false);
  };
  await h.tapUntil(page, () => hold(9, 100), async () => (await onMenu()) > 0.9,  // Start: M
                 'the menu after Start');
  await h.tapUntil(page, () => hold(1, 100), async () => (await onMenu()) < 0.2,  // B: Enter
                 'the menu to close after B');
  await settle();

  // The D-pad walks; then a key held down the road south and the focus lost: the walk
  // stops at the next cell.
  const before = await h.canvasPicture(page);
  await button(12, true);
  await h.waitFor(page, async () => {
    const after = await h.canvasPicture(page);
    return Math.max(...[16, 32, 48].map((dy) => h.sameShare(before, after, dy))) > 0.8;
  }, 5000, 'the D-pad to walk the party');
  await button(12, false);
  await settle();
  await page.keyboard.down('ArrowDown');
  await new Promise((resolve) => setTimeout(resolve, 300));
  await page.evaluate(() => window.dispatchEvent(new Event('blur')));
  // Held, the key would walk the party on down the road for longer than this.
  await h.waitFor(page, async () => {
    const stopped = await h.canvasPicture(page);
    await sleep(500);
    return h.sameShare(stopped, await h.canvasPicture(page)) > 0.9;
  }, 2000, 'the party to stop after the focus was lost');
  await page.keyboard.up('ArrowDown');
  if (page.errors.length) throw new Error('page errors: ' + page.errors.join('; '));
  await page.close();
}

async function aSaveOutlivesTheLoadOfThePage(browser, url) {
  const page = await h.openPage(browser, url + '?replay=save.replay&fast');
  await h.waitFor(page, () => page.evaluate(() => Module.exitStatus !== undefined), 60000,
                  'the end of the saving run');
  await page.goto(url + '?replay=load.replay&fast');
  await h.waitFor(page, () => page.evaluate(() => Module.exitStatus !== undefined), 60000,
                  'the end of the loading run');
  const loaded = Buffer.from(await page.evaluate(() => Array.from(FS.readFile('/loaded.raw'))));
  if (!loaded.equals(fs.readFileSync(path.join(headless, 'loaded.raw')))) {
    const nothing = loaded.equals(fs.readFileSync(path.join(headless, 'nothing-loaded.raw')));
    throw new Error(nothing ? 'the save was gone after the page was loaded again'
                            : 'the loaded game differs from the headless host\'s');
  }
  if (page.errors.length) throw new Error('page errors: ' + page.errors.join('; '));
  await page.close();
}

(async () => {
  fs.mkdirSync(work, {recursive: true});
  headlessPictures();
  h.makeSite(opts, site);
  fs.copyFileSync(opts.replay, path.join(site, 'walkthrough.replay'));
  fs.writeFileSync(path.join(site, 'intro.replay'), kIntro);
  fs.writeFileSync(path.join(site, 'save.replay'), kSave);
  fs.writeFileSync(path.join(site, 'load.replay'), kLoad);
  const server = await h.serve(site);
  await h.runTests([walkthroughEndsAsOnTheHeadlessHost, liveKeysWalkAndOpenTheMenu,
                    aGamepadPlaysAndLosingFocusLetsGo, aSaveOutlivesTheLoadOfThePage],
                   server);
})().catch((error) => {
  console.log('FAILED: ' + (error.stack || error));
  process.exit(1);
});
