// The game's sound in a real browser (Debian's headless Chromium), on the demo's page:
//   - the walkthrough played on the game clock hands Web Audio the same samples, second
//     for second, as the headless host writes with --audio-out: the decoder, the rate
//     conversion and the mix make the same numbers in WebAssembly as on the desktop;
//   - played in real time, the page makes no sound context (and shows nothing wrong)
//     until the player's first key; from then on it plays the game's sound, in time.
// usage: node audio_test.js --quill Q --program P --game DIR --engine DIR --replay FILE
//        --work DIR
// Exit status 77 (skipped) when the browser or puppeteer-core is not there.
'use strict';

const fs = require('fs');
const path = require('path');

const h = require('./harness');

const {opts, work, site, headless} = h.start(['quill', 'program', 'game', 'engine', 'replay', 'work']);


// A checksum of each whole second of a 48 kHz 16-bit stereo WAV's samples (FNV-1a over
// the samples, as the page's audio log takes them).
function secondsOf(wavFile) {
  const bytes = fs.readFileSync(wavFile);
  if (bytes.toString('latin1', 36, 40) !== 'data') throw new Error(wavFile + ': no data chunk');
  const frames = Math.floor((bytes.length - 44) / 4);
  const seconds = [];
  let hash = 0x811c9dc5;
  for (let f = 0; f < frames; ++f) {
    for (let c = 0; c < 2; ++c) {
      hash = Math.imul(hash ^ bytes.readUInt16LE(44 + f * 4 + c * 2), 16777619) >>> 0;
    }
    if ((f + 1) % 48000 === 0) {
      seconds.push(hash);
      hash = 0x811c9dc5;
    }
  }
  return seconds;
}

async function walkthroughSoundsAsOnTheHeadlessHost(browser, url) {
  fs.mkdirSync(headless, {recursive: true});
  const played = h.run(opts.program, ['--headless', '--game', path.resolve(opts.game),
                                      '--save-dir', path.join(headless, 'saves'),
                                      '--config-dir', path.join(headless, 'config'),
                                      '--input', path.resolve(opts.replay),
                                      '--audio-out', path.join(headless, 'walkthrough.wav')],
                       headless);
  if (played.status !== 0) throw new Error('the headless run failed: ' + played.stderr);
  const expected = secondsOf(path.join(headless, 'walkthrough.wav'));
  if (expected.length < 60) throw new Error('the walkthrough is only ' + expected.length + ' s');

  const page = await h.openPage(browser, url + '?replay=walkthrough.replay&fast&audiolog');
  await h.waitFor(page, () => page.evaluate(() => Module.exitStatus !== undefined), 180000,
                  'the end of the walkthrough');
  const fed = await page.evaluate(() => Module.audioLog.seconds);
  if (fed.length !== expected.length) {
    throw new Error('the page was handed ' + fed.length + ' s of sound, the headless host wrote ' +
                    expected.length + ' s');
  }
  const differs = fed.findIndex((hash, i) => hash !== expected[i]);
  if (differs >= 0) throw new Error('second ' + differs + ' of the sound differs from the headless host\'s');
  if (page.errors.length) throw new Error('page errors: ' + page.errors.join('; '));
}

async function soundStartsWithThePlayersFirstKey(browser, url) {
  const page = await h.openPage(browser, url);
  // The title picture and its message, with no key pressed yet.
  await h.waitFor(page, () => page.evaluate(() => Module.firstFrameAt !== undefined), 30000,
                  'the first picture');
  await new Promise((resolve) => setTimeout(resolve, 2500));
  const before = await page.evaluate(() => ({
    context: Module.audio.context !== null,
    status: document.getElementById('status').textContent,
    log: document.getElementById('log').textContent,
  }));
  if (before.context) throw new Error('a sound context was made before any key');
  if (before.status !== '' || before.log !== '') {
    throw new Error('the page says something before the first key: ' + before.status + before.log);
  }
  // The title message answered, then New game: the hand's sound, the start script's
  // music.
  await page.keyboard.press('Space');
  await new Promise((resolve) => setTimeout(resolve, 1500));
  await page.keyboard.press('Space');
  await h.waitFor(page, () => page.evaluate(() => Module.audio.played > 48000), 20000,
                  'a second of sound played');
  const after = await page.evaluate(() => ({
    state: Module.audio.context.state,
    played: Module.audio.played,
    passedOver: Module.audio.passedOver,
    ahead: Module.audio.next - Module.audio.context.currentTime,
  }));
  if (after.state !== 'running') throw new Error('the sound context is ' + after.state);
  // Passed over only where the sound card's clock fell behind (a busy machine), never as a
  // rule.
  if (after.passedOver * 10 > after.played) {
    throw new Error(after.passedOver + ' frames were passed over, ' + after.played + ' played');
  }
  if (after.ahead > 0.1) throw new Error('the sound was fed ' + after.ahead + ' s ahead');
  if (page.errors.length) throw new Error('page errors: ' + page.errors.join('; '));
}

(async () => {
  h.makeSite(opts, site);
  fs.copyFileSync(path.resolve(opts.replay), path.join(site, 'walkthrough.replay'));
  const server = await h.serve(site);
  await h.runTests([walkthroughSoundsAsOnTheHeadlessHost, soundStartsWithThePlayersFirstKey],
                   server);
})().catch((error) => {
  console.log('FAILED: ' + (error.stack || error));
  process.exit(1);
});
