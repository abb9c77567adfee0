// The page around the game: it unpacks the game folder into the program's file system,
// starts the program, scales the canvas by whole factors, and offers full screen and,
// where the only pointer is a touch screen, on-screen buttons.
//
// Query parameters: replay=URL feeds a replay file (as --input); fast plays the replay on
// the game clock alone, without waiting for real time (real time again once it is over);
// mode=1|2 and seed=N as on the command line; touch shows the touch buttons anyway;
// framelog keeps one entry a retrace in Module.frameLog (when it was due, when the wait
// came back, when it was drawn); audiolog keeps a checksum of each second of the sound
// the program hands to the page in Module.audioLog.
'use strict';

(() => {
  const params = new URLSearchParams(location.search);
  const stage = document.getElementById('stage');
  const canvas = document.getElementById('screen');
  const status = document.getElementById('status');
  const log = document.getElementById('log');
  // Opened from a file, the browser lets the page load neither the engine nor the game.
  if (location.protocol === 'file:') {
    status.textContent =
        'This page plays only when a web server serves it: opened from a file, the browser ' +
        'does not let it load the game. Serve its folder, for example with\n' +
        'python3 -m http.server --directory ' +
        decodeURIComponent(location.pathname.replace(/[^/]*$/, '')) + ' 8000\n' +
        'and open http://127.0.0.1:8000/ (quill web --help says more; in the engine\'s ' +
        'sources, ./play --web does it all).';
    status.classList.add('said');
    return;
  }
  const args = ['--game', '/game'];
  for (const name of ['mode', 'seed']) {
    if (params.has(name)) args.push('--' + name, params.get(name));
  }

  // What the game wrote to its standard output (a DOS game's text screen after it ends):
  // shown on the page when it has ended.
  const printed = [];

  // Why the game cannot start, on the page; the test pages read it as Module.failed.
  function fail(why) {
    Module.failed = why;
    status.textContent = why;
    status.classList.add('said');
  }

  const kAllFiles = 'index.html, page.js, brightquill.js, brightquill.wasm and game.pack';

  // The pack quill writes: "BQPACK1\n", the game's name, a file count, then each file's
  // path (relative, with slashes) and bytes; all of it gzipped.
  async function unpack(response) {
    if (!response.ok) {
      throw new Error('game.pack cannot be loaded (' + response.status + ' ' +
                      response.statusText + '): the page needs ' + kAllFiles + ' in its folder.');
    }
    const magic = 'BQPACK1\n';
    const packed = new Uint8Array(await response.arrayBuffer());
    const isMagic = (bytes) => new TextDecoder().decode(bytes.subarray(0, 8)) === magic;
    let bytes = packed;
    // A server may have unpacked it on the way (as gzip content encoding).
    if (!isMagic(packed)) {
      if (packed[0] !== 0x1f || packed[1] !== 0x8b) {
        throw new Error('game.pack is not a game pack: make it again with quill web.');
      }
      try {
        const stream = new Blob([packed]).stream().pipeThrough(new DecompressionStream('gzip'));
        bytes = new Uint8Array(await new Response(stream).arrayBuffer());
      } catch (error) {
        throw new Error('the game pack is cut short or damaged: copy game.pack again, or ' +
                        'make it again with quill web.');
      }
      if (!isMagic(bytes)) throw new Error('game.pack is not a game pack: make it again with quill web.');
    }
    const text = new TextDecoder();
    let at = 0;
    const take = (n) => {
      if (at + n > bytes.length) {
        throw new Error('the game pack is cut short: copy game.pack again, or make it again ' +
                        'with quill web.');
      }
      const part = bytes.subarray(at, at + n);
      at += n;
      return part;
    };
    const u16 = () => { const b = take(2); return b[0] | (b[1] << 8); };
    const u32 = () => { const b = take(4); return (b[0] | (b[1] << 8) | (b[2] << 16)) + b[3] * 0x1000000; };
    take(8);
    const name = text.decode(take(u16()));
    const count = u32();
    for (let i = 0; i < count; ++i) {
      const path = text.decode(take(u16()));
      const parts = path.split('/');
      if (parts.some((p) => p === '' || p === '.' || p === '..')) {
        throw new Error('a file in the game pack has a bad name: ' + path);
      }
      const data = take(u32());
      FS.mkdirTree('/game/' + parts.slice(0, -1).join('/'));
      FS.writeFile('/game/' + path, data);
    }
    return name;
  }

  // The player's own files (saves, settings) are named as on the desktop, under /player,
  // and kept by the program in this page's own IndexedDB database, a file a record: one
  // database a game, named after the page's folder on the site.
  function keepPlayerFiles() {
    ENV.XDG_DATA_HOME = '/player/data';
    ENV.XDG_CONFIG_HOME = '/player/config';
    Module.playerFilesName = 'brightquill:' + location.pathname.replace(/[^/]*$/, '');
  }

  async function prepare() {
    keepPlayerFiles();
    let response;
    try {
      response = await fetch('game.pack');
    } catch (error) {
      throw new Error('game.pack cannot be loaded (' + (error.message || error) + ').');
    }
    const game = await unpack(response);
    document.title = 'Brightquill - ' + game;
    if (params.has('replay')) {
      const replay = await fetch(params.get('replay'));
      if (!replay.ok) throw new Error('cannot load the replay ' + params.get('replay'));
      FS.writeFile('/replay', new Uint8Array(await replay.arrayBuffer()));
      args.push('--input', '/replay');
    }
  }

  // main runs across the program's waits; the promise settles when it has really returned.
  function start() {
    const argv = ['brightquill', ...args].map((text) => {
      const size = lengthBytesUTF8(text) + 1;
      const at = Module._malloc(size);
      stringToUTF8(text, at, size);
      return at;
    });
    const table = Module._malloc(4 * (argv.length + 1));
    argv.forEach((at, i) => { HEAPU32[table / 4 + i] = at; });
    HEAPU32[table / 4 + argv.length] = 0;
    Module.ccall('main', 'number', ['number', 'number'], [argv.length, table], {async : true})
        .then((code) => {
          Module.exitStatus = code;
          const ended = code === 0 ? 'The game has ended. Reload the page to play again.'
                                   : 'The game ended on an error. Reload the page to try again.';
          status.textContent = printed.length ? ended + '\n\n' + printed.join('\n') : ended;
          status.classList.add('said');
        }, (error) => fail('The game stopped: ' + (error.message || error)));
  }

  function say(text) {
    log.textContent += text + '\n';
  }

  // The player's scale from Config: 0 is the largest that fits, N is N page pixels per
  // game pixel (made whole device pixels), never more than fits.
  let chosenScale = 0;

  // A whole number of device pixels per emulated pixel; an area too small even for one
  // gets the picture shrunk to fit, its proportions kept.
  function layout() {
    const ratio = window.devicePixelRatio || 1;
    const width = stage.clientWidth * ratio;
    const height = stage.clientHeight * ratio;
    const fits = Math.min(width / canvas.width, height / canvas.height);
    let scale = Math.floor(fits);
    if (chosenScale > 0 && !document.fullscreenElement) {
      scale = Math.min(scale, Math.max(1, Math.round(chosenScale * ratio)));
    }
    if (scale < 1) scale = fits;
    canvas.style.width = (canvas.width * scale) / ratio + 'px';
    canvas.style.height = (canvas.height * scale) / ratio + 'px';
  }
  window.addEventListener('resize', layout);
  document.addEventListener('fullscreenchange', layout);
  // A window moved to a screen of another pixel density changes the ratio without a
  // resize: each change is watched for anew, at the ratio it left.
  function watchRatio() {
    const query = matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
    query.addEventListener('change', () => {
      layout();
      watchRatio();
    }, {once: true});
  }
  watchRatio();

  // The player's keys, as Config has them, in the line that says what the keys are.
  const kArrows = {Up: '\u2191', Down: '\u2193', Left: '\u2190', Right: '\u2192'};
  function showKeys(names) {
    for (const [action, name] of Object.entries(names)) {
      const shown = document.querySelector('#keys kbd[data-action="' + action + '"]');
      if (shown) shown.textContent = kArrows[name] && action === name.toLowerCase() ? kArrows[name] : name;
    }
  }

  function applySettings(scale, fullScreen) {
    chosenScale = scale;
    layout();
    if (fullScreen === 1 && !document.fullscreenElement && stage.requestFullscreen) {
      stage.requestFullscreen().catch(() => {});
    } else if (fullScreen === 0 && document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    }
  }

  // In another page's frame (a game site's), keys reach the game only once the frame has
  // the focus: until then, and whenever it goes, the page asks for a click.
  const click = document.getElementById('click');
  const framed = window.top !== window.self;
  const askForClick = () => { click.hidden = !framed || document.hasFocus(); };
  window.addEventListener('focus', askForClick);
  window.addEventListener('blur', askForClick);
  click.addEventListener('click', () => {
    window.focus();
    askForClick();
  });
  askForClick();

  const full = document.getElementById('full');
  full.addEventListener('click', () => {
    full.blur();
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if (stage.requestFullscreen) {
      stage.requestFullscreen().catch(() => {});
    }
  });

  // A touch holds its key until it lifts; the host keeps a short tap until the game has
  // seen it.
  const touch = document.getElementById('touch');
  const touchOnly = !matchMedia('(any-pointer: fine)').matches &&
                    matchMedia('(any-pointer: coarse)').matches;
  if (touchOnly || params.has('touch')) touch.classList.add('shown');
  if (touchOnly) {
    document.getElementById('keys').textContent =
        'The buttons below play: the arrows walk, Action talks, opens and chooses, ' +
        'Menu opens the menu, Back goes back.';
  }
  for (const button of touch.querySelectorAll('button')) {
    const key = Number(button.dataset.key);
    const send = (down) => {
      if (Module._brightquillTouch) Module._brightquillTouch(key, down ? 1 : 0);
    };
    let held = false;
    button.addEventListener('pointerdown', (event) => {
      event.preventDefault();
      held = true;
      send(true);
      // The finger may slide off the button; it still lets go of the key when it lifts.
      try {
        button.setPointerCapture(event.pointerId);
      } catch (error) {
        // A pointer that is already gone lifts at once.
      }
    });
    for (const type of ['pointerup', 'pointercancel', 'lostpointercapture']) {
      button.addEventListener(type, () => {
        if (held) send(false);
        held = false;
      });
    }
    button.addEventListener('contextmenu', (event) => event.preventDefault());
  }

  // Sound through Web Audio. The program hands each block of its mix (interleaved 16-bit
  // stereo at 48 kHz) to playAudio as the game clock passes it. A browser lets a page start
  // sound only after the player's first key, click or touch: the context is made then, and
  // until then the blocks are dropped, quietly. The blocks play in their order a bounded
  // time ahead: 25 ms after the sound ran dry; one that would start more than 80 ms ahead
  // (a clock that ran ahead of the sound card's) is passed over. (A browser's sound clock
  // moves on in steps of 10 ms or so, and the blocks come a retrace or two at a time.)
  const kAudioRate = 48000;
  const kLeadSeconds = 0.025;
  const kMostAheadSeconds = 0.08;
  const audio = {context: null, next: 0, parts: [], frames: 0, played: 0, dry: 0, passedOver: 0};
  function startAudio() {
    if (audio.context) return;
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    try {
      audio.context = new Context({sampleRate: kAudioRate, latencyHint: 'interactive'});
    } catch (error) {
      return;  // no sound here: the game plays on silent
    }
    audio.context.resume().catch(() => {});
  }
  for (const type of ['keydown', 'pointerdown', 'touchend']) {
    window.addEventListener(type, startAudio, {capture: true, passive: true});
  }
  // FNV-1a over the samples, one checksum a second of the mix.
  const audioLog = params.has('audiolog') ? {frames: 0, hash: 0x811c9dc5, seconds: []} : null;
  function logAudio(samples) {
    for (let i = 0; i < samples.length; i += 2) {
      audioLog.hash = Math.imul(audioLog.hash ^ (samples[i] & 0xffff), 16777619) >>> 0;
      audioLog.hash = Math.imul(audioLog.hash ^ (samples[i + 1] & 0xffff), 16777619) >>> 0;
      if (++audioLog.frames % kAudioRate === 0) {
        audioLog.seconds.push(audioLog.hash);
        audioLog.hash = 0x811c9dc5;
      }
    }
  }
  function playAudio(samples) {
    if (audioLog) logAudio(samples);
    const context = audio.context;
    if (!context || context.state !== 'running') return;
    audio.parts.push(samples.slice());
    audio.frames += samples.length / 2;
    // A retrace's frames or more at a time.
    if (audio.frames < kAudioRate / 60) return;
    const buffer = context.createBuffer(2, audio.frames, kAudioRate);
    const left = buffer.getChannelData(0);
    const right = buffer.getChannelData(1);
    let at = 0;
    for (const part of audio.parts) {
      for (let i = 0; i < part.length; i += 2, ++at) {
        left[at] = part[i] / 32768;
        right[at] = part[i + 1] / 32768;
      }
    }
    const frames = audio.frames;
    audio.parts = [];
    audio.frames = 0;
    const now = context.currentTime;
    if (audio.next < now + 0.005) {
      audio.next = now + kLeadSeconds;
      if (audio.played > 0) ++audio.dry;
    } else if (audio.next - now > kMostAheadSeconds) {
      audio.passedOver += frames;
      return;
    }
    const source = context.createBufferSource();
    source.buffer = buffer;
    source.connect(context.destination);
    source.start(audio.next);
    audio.next += frames / kAudioRate;
    audio.played += frames;
  }

  window.Module = {
    canvas,
    arguments: args,
    noInitialRun: true,
    brightquillFast: params.has('fast'),
    frameLog: params.has('framelog') ? [] : undefined,
    audioLog: audioLog || undefined,
    audio,
    playAudio,
    print: (text) => {
      console.log(text);
      printed.push(text);
    },
    printErr: (text) => {
      console.warn(text);
      say(text);
    },
    preRun: [() => {
      addRunDependency('game');
      prepare().then(() => removeRunDependency('game'), (error) => {
        fail('The game cannot start: ' + (error.message || error));
      });
    }],
    // The engine's own loading, so that a missing file is named as such.
    instantiateWasm: (imports, receive) => {
      const missing = (why) => {
        throw new Error('brightquill.wasm cannot be loaded (' + why + '): the page needs ' +
                        kAllFiles + ' in its folder.');
      };
      fetch('brightquill.wasm')
          .catch((error) => missing(error.message || error))
          .then((response) => {
            if (!response.ok) missing(response.status + ' ' + response.statusText);
            return response.arrayBuffer();
          })
          .then((bytes) => WebAssembly.instantiate(bytes, imports))
          .then((made) => receive(made.instance, made.module),
                (error) => fail('The game cannot start: ' + (error.message || error)));
      return {};
    },
    applySettings,
    showKeys,
    onScreenOpened: () => {
      status.textContent = '';
      layout();
    },
    onRuntimeInitialized: start,
    onAbort: (what) => {
      if (!Module.failed) fail('The game stopped: ' + what);
    },
  };
  layout();
  const engine = document.createElement('script');
  engine.src = 'brightquill.js';
  engine.onerror = () => {
    fail('The game cannot start: brightquill.js cannot be loaded: the page needs ' + kAllFiles +
         ' in its folder.');
  };
  document.body.appendChild(engine);
})();
