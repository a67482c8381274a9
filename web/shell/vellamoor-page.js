// The page around the game's module: the main loop from the browser, the frame on the canvas,
// pointers as touches, keys, page visibility, Web Audio, and the writable directory in IndexedDB.
// ?manual=1 stops the loop: a test steps the game's clock itself (window.vellamoor.advance).
"use strict";
(function () {
  const params = new URLSearchParams(location.search);
  const manual = params.get("manual") === "1";
  const width = 1024, height = 768;
  const canvas = document.getElementById("game");
  const context2d = canvas.getContext("2d", { alpha: false });
  const statusLine = document.getElementById("status");
  const timings = { step: [], draw: [], convert: [], present: [] };
  let image = null;
  let started = false;

  // Start-up marks in ms since navigation: this page running, the module's code compiled, the
  // first asset package in, the module's script running, the saved files' database read by the
  // page (databaseMs), the saved files in the module's file system (savedMs), the module
  // running, the first frame on the canvas, the rest of the assets in place, the main screen's
  // first frame; startMs is the game's launch itself, unpackMs the packages' unpacking.
  const state = { ready: false, pageMs: performance.now(), compiledMs: 0, assetsMs: 0, scriptMs: 0,
                  databaseMs: 0, savedMs: 0, runtimeMs: 0, startMs: 0, firstFrameMs: 0, restMs: 0, mainScreenMs: 0, mainBuildMs: 0, unpackMs: 0,
                  log: [], touches: [0, 0, 0, 0], mostFingers: 0 };

  // ---- loading -------------------------------------------------------------------------------
  // The module's code, its script and the first asset package (what the launch and the splash
  // read) are fetched side by side as soon as the page runs, the code compiling while it
  // arrives. The rest of the assets follows once those are in and goes into the file system
  // after the first frame, while the splash shows; the splash waits for it if it is late.
  function fail(what) {
    keep(state.log, "page error: " + what);
    console.log("page error: " + what);
    statusLine.textContent = "The game could not load.";
    if (!statusLine.isConnected) document.body.append(statusLine);
  }
  const compiled = WebAssembly.compileStreaming(fetch("vellamoor.wasm")).catch(() =>
    // A server that does not send application/wasm: compiled once the bytes are in.
    fetch("vellamoor.wasm").then((r) => r.arrayBuffer()).then((bytes) => WebAssembly.compile(bytes)));
  compiled.then(() => { state.compiledMs = performance.now(); }, () => {});
  function fetchPackage(name) {
    return fetch(name).then((r) => {
      if (!r.ok) throw new Error(`${name}: HTTP ${r.status}`);
      return r.arrayBuffer();
    });
  }
  const firstPackage = fetchPackage("vellamoor-first.data");
  firstPackage.then(() => { state.assetsMs = performance.now(); }, () => {});
  // The rest, asked for again after a growing pause while the network fails.
  function fetchRest(pause) {
    return fetchPackage("vellamoor-rest.data").catch((e) => {
      console.log(`[Web] the game's files did not arrive (${e.message}); trying again in ${pause} s`);
      return new Promise((resolve) => setTimeout(resolve, pause * 1000))
        .then(() => fetchRest(Math.min(pause * 2, 30)));
    });
  }
  const restPackage = Promise.all([compiled, firstPackage]).then(() => fetchRest(2), () => null);
  let firstFrameShown = null;
  const firstFrame = new Promise((resolve) => { firstFrameShown = resolve; });
  // A package (see web/pack_assets.py): a 4-byte length, a JSON index [[name, size], ...], the
  // files' bytes. Each file becomes a file of /assets owning its part of the bytes (no copy).
  function unpack(bytes) {
    const view = new DataView(bytes);
    const length = bytes.byteLength >= 4 ? view.getUint32(0, true) : Infinity;
    if (4 + length > bytes.byteLength) throw new Error("the package has no index");
    const index = JSON.parse(new TextDecoder().decode(new Uint8Array(bytes, 4, length)));
    const folder = Module.FS.lookupPath("/assets").node;
    let at = 4 + length;
    for (const entry of Array.isArray(index) ? index : []) {
      const [name, size] = Array.isArray(entry) ? entry : [];
      if (typeof name !== "string" || !name || name.includes("/") || !(size >= 0) || at + size > bytes.byteLength) {
        throw new Error(`the package's index is damaged at ${JSON.stringify(entry)}`);
      }
      const node = window.MEMFS.createNode(folder, name, 0o100666, 0);
      node.contents = new Uint8Array(bytes, at, size);
      node.usedBytes = size;
      at += size;
    }
  }
  function unpackRest(bytes) {
    if (!bytes) return;
    const t0 = performance.now();
    try {
      unpack(bytes);
    } catch (e) {
      fail("the game's files are damaged: " + e.message);
      return;
    }
    state.unpackMs += performance.now() - t0;
    state.restMs = performance.now();
    Module._vm_assets_arrived();
  }

  // ---- sound ---------------------------------------------------------------------------------
  // The audio context is made after the first frame (begin()), not while the game starts: making
  // it took 10–160 ms. Sounds asked for before then decode and play once it is there.
  const audio = (function () {
    const AudioCtx = window.AudioContext || window.webkitAudioContext;
    let ctx = null, opened = null;
    const open = new Promise((resolve) => { opened = resolve; });
    const buffers = new Map();
    const music = { sound: null, gain: null, volume: 1 };
    const effects = { sounds: new Map(), gain: null, volume: 1 };
    const stats = { decoded: 0, failed: 0, played: 0 };
    function begin() {
      if (ctx) return;
      ctx = new AudioCtx();
      for (const channel of [music, effects]) {
        channel.gain = ctx.createGain();
        channel.gain.gain.value = channel.volume;
        channel.gain.connect(ctx.destination);
      }
      if (document.hidden) ctx.suspend();
      opened();
    }
    function setVolume(channel, v) {
      channel.volume = v;
      if (channel.gain) channel.gain.gain.value = v;
    }

    function buffer(path) {
      if (!buffers.has(path)) {
        let bytes;
        try { bytes = Module.FS.readFile(path); } catch (e) { bytes = null; }
        const p = !bytes ? Promise.resolve(null)
          : open.then(() => ctx.decodeAudioData(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.length)))
              .then((b) => { stats.decoded++; return b; },
                    () => { stats.failed++; console.warn("[Web] cannot decode \"" + path + "\""); return null; });
        buffers.set(path, p);
      }
      return buffers.get(path);
    }
    // One sound: a buffer played from an offset, which pausing keeps.
    function makeSound(path, loop, channel, onEnd) {
      const sound = { path, loop, channel, source: null, offset: 0, begun: 0, stopped: false, paused: false, buffer: null };
      buffer(path).then((b) => {
        if (!b || sound.stopped) return;
        sound.buffer = b;
        if (!sound.paused) play(sound, onEnd);
      });
      return sound;
    }
    function play(sound, onEnd) {
      const source = ctx.createBufferSource();
      source.buffer = sound.buffer;
      source.loop = sound.loop;
      source.connect(sound.channel.gain);
      source.onended = () => { if (sound.source === source && !sound.loop) { sound.source = null; if (onEnd) onEnd(); } };
      source.start(0, sound.offset % sound.buffer.duration);
      sound.begun = ctx.currentTime - sound.offset;
      sound.source = source;
      stats.played++;
    }
    function halt(sound) {
      if (!sound.source) return;
      const s = sound.source;
      sound.source = null;
      try { s.stop(); } catch (e) { /* already ended */ }
    }
    function pause(sound) {
      if (sound.paused) return;
      sound.paused = true;
      if (sound.source) { sound.offset = ctx.currentTime - sound.begun; halt(sound); }
    }
    function resume(sound, onEnd) {
      if (!sound.paused || sound.stopped) return;
      sound.paused = false;
      if (sound.buffer) play(sound, onEnd);
    }
    function stop(sound) { sound.stopped = true; halt(sound); }

    const silent = () => {};
    if (!AudioCtx) return { playMusic: silent, stopMusic: silent, pauseMusic: silent, resumeMusic: silent,
      musicVolume: silent, playEffect: silent, stopEffect: silent, stopAllEffects: silent,
      pauseAllEffects: silent, resumeAllEffects: silent, effectsVolume: silent, unlock: silent,
      suspend: silent, wake: silent, begin: silent, stats };
    return {
      playMusic(path, loop) { if (music.sound) stop(music.sound); music.sound = makeSound(path, !!loop, music); },
      stopMusic() { if (music.sound) stop(music.sound); music.sound = null; },
      pauseMusic() { if (music.sound) pause(music.sound); },
      resumeMusic() { if (music.sound) resume(music.sound); },
      musicVolume(v) { setVolume(music, v); },
      playEffect(path, id, loop) {
        const done = () => effects.sounds.delete(id);
        effects.sounds.set(id, makeSound(path, !!loop, effects, done));
      },
      stopEffect(path, id) { const s = effects.sounds.get(id); if (s) { stop(s); effects.sounds.delete(id); } },
      stopAllEffects() { effects.sounds.forEach(stop); effects.sounds.clear(); },
      pauseAllEffects() { effects.sounds.forEach(pause); },
      resumeAllEffects() { effects.sounds.forEach((s, id) => resume(s, () => effects.sounds.delete(id))); },
      effectsVolume(v) { setVolume(effects, v); },
      begin,
      // Browsers start sound only after a gesture.
      unlock() { begin(); if (ctx.state === "suspended" && !document.hidden) ctx.resume(); },
      suspend() { if (ctx) ctx.suspend(); },
      wake() { if (ctx) ctx.resume(); },
      stats,
    };
  })();

  // ---- the writable directory in IndexedDB ---------------------------------------------------
  // The module's file system keeps /save in the database "/save" (emscripten's IDBFS, whose
  // version and store these are). The page opens it and reads every entry in one step as it
  // starts, while the module loads: the module's own open, key walk and reads came after its
  // script had run and took 50–100 ms of the start-up. The module takes this connection and
  // these entries for its first read when the layout matches, else it reads the database itself.
  const savedDatabaseVersion = 21, savedStore = "FILE_DATA";
  function openSavedDatabase() {
    return new Promise((resolve) => {
      let request;
      const none = { db: null, entries: null };
      try { request = indexedDB.open("/save", savedDatabaseVersion); } catch (e) { resolve(none); return; }
      request.onupgradeneeded = () => {
        const db = request.result;
        const store = db.objectStoreNames.contains(savedStore) ? request.transaction.objectStore(savedStore)
                                                               : db.createObjectStore(savedStore);
        if (!store.indexNames.contains("timestamp")) store.createIndex("timestamp", "timestamp", { unique: false });
      };
      request.onsuccess = () => readAll(request.result, resolve);
      request.onerror = (e) => { e.preventDefault(); resolve(none); };  // the module reports it
      request.onblocked = () => resolve(none);
    });
  }
  function readAll(db, resolve) {
    try {
      const store = db.transaction([savedStore], "readonly").objectStore(savedStore);
      const keys = store.getAllKeys(), values = store.getAll();
      values.onsuccess = () => {
        state.databaseMs = performance.now();
        // Entries not of the module's shape: it reads (and reports) them itself.
        const usual = values.result.every((v) => v && v.timestamp instanceof Date);
        resolve({ db, entries: usual ? new Map(keys.result.map((k, i) => [k, values.result[i]])) : null });
      };
      values.onerror = (e) => { e.preventDefault(); resolve({ db, entries: null }); };
    } catch (e) {
      resolve({ db, entries: null });
    }
  }
  // The module's first read of /save served from those entries; what it did before comes back
  // once that read is over.
  function readFromEntries(idbfs, db, entries) {
    const { getRemoteSet, loadRemoteEntry } = idbfs;
    idbfs.getRemoteSet = (mount, callback) => {
      const set = {};
      entries.forEach((entry, path) => { set[path] = { timestamp: entry.timestamp }; });
      callback(null, { type: "remote", db, entries: set });
    };
    idbfs.loadRemoteEntry = (store, path, callback) =>
      (entries.has(path) ? callback(null, entries.get(path)) : loadRemoteEntry(store, path, callback));
    return () => { idbfs.getRemoteSet = getRemoteSet; idbfs.loadRemoteEntry = loadRemoteEntry; };
  }
  const savedDatabase = openSavedDatabase();
  let saveTimer = 0;
  function saveNow() {
    clearTimeout(saveTimer);
    saveTimer = 0;
    return new Promise((resolve) => Module.FS.syncfs(false, (err) => {
      if (err) console.warn("[Web] cannot save to IndexedDB: " + err);
      resolve(!err);
    }));
  }
  function saveSoon() { if (!saveTimer) saveTimer = setTimeout(saveNow, 100); }

  // ---- frames --------------------------------------------------------------------------------
  function keep(list, value) { list.push(value); if (list.length > 600) list.shift(); }
  // The frame drawn (render), turned into canvas bytes in the module (convert), put on the
  // canvas (present).
  function present() {
    const t0 = performance.now();
    if (!Module._vm_render()) return;
    const t1 = performance.now();
    const ptr = Module._vm_picture();
    const t2 = performance.now();
    if (!image || image.data.buffer !== Module.HEAPU8.buffer || image.data.byteOffset !== ptr) {
      image = new ImageData(new Uint8ClampedArray(Module.HEAPU8.buffer, ptr, width * height * 4), width, height);
    }
    context2d.putImageData(image, 0, 0);
    keep(timings.draw, t1 - t0);
    keep(timings.convert, t2 - t1);
    keep(timings.present, performance.now() - t2);
  }
  function step(seconds) {
    const t0 = performance.now();
    Module._vm_step(seconds);
    keep(timings.step, performance.now() - t0);
  }
  let last = 0;
  function loop(now) {
    const seconds = last ? Math.min(Math.max((now - last) / 1000, 0), 0.25) : 1 / 60;
    last = now;
    step(seconds);
    present();
    if (!state.firstFrameMs) { state.firstFrameMs = performance.now(); firstFrameShown(); }
    if (!state.mainScreenMs && window.vellamoor.scene() === "mainscreen") {
      state.mainScreenMs = performance.now();
      state.mainBuildMs = timings.step[timings.step.length - 1];  // the step that built it
    }
    requestAnimationFrame(loop);
  }

  // ---- input ---------------------------------------------------------------------------------
  function toView(event) {
    const r = canvas.getBoundingClientRect();
    return [(event.clientX - r.left) * width / r.width, (event.clientY - r.top) * height / r.height];
  }
  const fingers = new Set();
  function touch(phase, event) {
    if (!started) return;
    const [x, y] = toView(event);
    Module._vm_touch(phase, event.pointerId, x, y);
    state.touches[phase]++;
    state.mostFingers = Math.max(state.mostFingers, fingers.size);
  }
  canvas.addEventListener("pointerdown", (e) => {
    audio.unlock();
    canvas.setPointerCapture(e.pointerId);
    fingers.add(e.pointerId);
    touch(0, e);
    e.preventDefault();
  });
  canvas.addEventListener("pointermove", (e) => { if (fingers.has(e.pointerId)) touch(1, e); });
  canvas.addEventListener("pointerup", (e) => { if (fingers.delete(e.pointerId)) touch(2, e); });
  canvas.addEventListener("pointercancel", (e) => { if (fingers.delete(e.pointerId)) touch(3, e); });
  canvas.addEventListener("contextmenu", (e) => e.preventDefault());
  window.addEventListener("keydown", (e) => {
    if (!started || (e.key !== "Escape" && e.key !== "Backspace")) return;
    e.preventDefault();
    if (!e.repeat) Module._vm_back();
  });
  document.addEventListener("visibilitychange", () => {
    if (!started) return;
    if (document.hidden) { Module._vm_pause(); audio.suspend(); saveNow(); }
    else { Module._vm_resume(); audio.wake(); last = 0; }
  });
  window.addEventListener("pagehide", () => { if (started) saveNow(); });

  // ---- start ---------------------------------------------------------------------------------
  function language() {
    const asked = params.get("lang") || (navigator.language || "en");
    return asked.slice(0, 2).toLowerCase();
  }
  function start() {
    state.runtimeMs = performance.now();
    const lang = language();
    const bytes = Module.lengthBytesUTF8(lang) + 1;
    const text = Module._malloc(bytes);
    Module.stringToUTF8(lang, text, bytes);
    const t0 = performance.now();
    const ok = Module._vm_start(width, height, text, Number(params.get("seed") || 1));
    Module._free(text);
    state.startMs = performance.now() - t0;
    statusLine.remove();
    if (!ok) { statusLine.textContent = "The game could not start."; document.body.append(statusLine); return; }
    started = true;
    state.ready = true;
    // Saved pictures are written without a settings write: they are saved every 10 s too.
    setInterval(saveNow, 10000);
    if (manual) { present(); state.firstFrameMs = performance.now(); firstFrameShown(); }
    else loop(performance.now());  // the splash at once, not at the next animation frame
    // Sound and the rest of the assets after that frame is on the screen.
    firstFrame.then(() => setTimeout(audio.begin, 0));
    Promise.all([restPackage, firstFrame]).then(([bytes]) => setTimeout(() => unpackRest(bytes), 0));
  }

  let instanceReady = null;
  const instantiated = new Promise((resolve) => { instanceReady = resolve; });
  window.Module = {
    vellamoorAudio: audio,
    vellamoorSave: saveSoon,
    noInitialRun: false,
    print: (text) => { keep(state.log, text); console.log(text); },
    printErr: (text) => { keep(state.log, text); console.log(text); },
    instantiateWasm(imports, receive) {
      compiled.then((module) => WebAssembly.instantiate(module, imports).then((instance) => {
        receive(instance, module);
        instanceReady();
      })).catch((e) => fail("cannot start the module: " + e));
      return {};
    },
    // The saved files are read from IndexedDB while the module starts and the first package
    // arrives.
    preInit: [() => {
      state.scriptMs = performance.now();
      Module.FS.mkdir("/assets");
      Module.addRunDependency("vellamoor-first");
      firstPackage.then((bytes) => {
        const t0 = performance.now();
        unpack(bytes);
        state.unpackMs += performance.now() - t0;
        Module.removeRunDependency("vellamoor-first");
      }).catch((e) => fail("cannot load the game's first files: " + e.message));
      Module.FS.mkdir("/save");
      const idbfs = Module.IDBFS || window.IDBFS;
      Module.FS.mount(idbfs, {}, "/save");
      Module.addRunDependency("vellamoor-save");
      // Files go into the module's memory, which exists once it is instantiated.
      Promise.all([savedDatabase, instantiated]).then(([{ db, entries }]) => {
        const known = db && idbfs.dbs && idbfs.DB_VERSION === savedDatabaseVersion && idbfs.DB_STORE_NAME === savedStore &&
                      typeof idbfs.getRemoteSet === "function" && typeof idbfs.loadRemoteEntry === "function";
        if (known) idbfs.dbs["/save"] = db;
        else if (db) db.close();  // another layout than this page knows: the module opens its own
        const restore = known && entries ? readFromEntries(idbfs, db, entries) : () => {};
        Module.FS.syncfs(true, (err) => {
          restore();
          if (err) console.warn("[Web] cannot read the saved files: " + err);
          state.savedMs = performance.now();
          Module.removeRunDependency("vellamoor-save");
        });
      });
    }],
    onRuntimeInitialized: start,
  };

  // What tests and the curious read: timings, the clock, the running screen.
  window.vellamoor = {
    state,
    timings,
    audio: audio.stats,
    advance(seconds, fps = 60) {
      const frames = Math.round(seconds * fps);
      for (let i = 0; i < frames; ++i) step(1 / fps);
      present();
    },
    time: () => Module._vm_time(),
    scene: () => Module.UTF8ToString(Module._vm_scene()),
    save: saveNow,
    readSaved(name) {
      try { return Module.FS.readFile("/save/" + name, { encoding: "utf8" }); } catch (e) { return null; }
    },
  };

})();
