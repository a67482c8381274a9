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

  // Start-up marks in ms since navigation: the asset package in, the module's script running,
  // the saved files read, the module running (package unpacked), the first frame on the canvas,
  // the main screen's first frame; startMs is the game's launch itself.
  const state = { ready: false, assetsMs: 0, scriptMs: 0, savedMs: 0, runtimeMs: 0, startMs: 0,
                  firstFrameMs: 0, mainScreenMs: 0, unpackMs: 0, log: [], touches: [0, 0, 0, 0], mostFingers: 0 };

  // ---- loading -------------------------------------------------------------------------------
  // The module's code and the asset package are fetched side by side as soon as the page runs,
  // the code compiling while it arrives. The module's script runs once the package is in, so that
  // its loader takes those bytes (getPreloadedPackage) instead of fetching them after itself.
  function fail(what) {
    keep(state.log, "page error: " + what);
    statusLine.textContent = "The game could not load.";
  }
  const compiled = WebAssembly.compileStreaming(fetch("vellamoor.wasm")).catch(() =>
    // A server that does not send application/wasm: compiled once the bytes are in.
    fetch("vellamoor.wasm").then((r) => r.arrayBuffer()).then((bytes) => WebAssembly.compile(bytes)));
  let packageBytes = null;
  function runModule() {
    const script = document.createElement("script");
    script.src = "vellamoor.js";
    document.body.append(script);
  }
  fetch("vellamoor.data")
    .then((r) => (r.ok ? r.arrayBuffer() : null))
    .catch(() => null)  // the loader fetches it again and reports what fails
    .then((bytes) => { packageBytes = bytes; state.assetsMs = performance.now(); runModule(); });

  // ---- sound ---------------------------------------------------------------------------------
  const audio = (function () {
    const AudioCtx = window.AudioContext || window.webkitAudioContext;
    const ctx = AudioCtx ? new AudioCtx() : null;
    const buffers = new Map();
    const music = { sound: null, gain: ctx ? ctx.createGain() : null };
    const effects = { sounds: new Map(), gain: ctx ? ctx.createGain() : null };
    if (ctx) { music.gain.connect(ctx.destination); effects.gain.connect(ctx.destination); }
    const stats = { decoded: 0, failed: 0, played: 0 };

    function buffer(path) {
      if (!buffers.has(path)) {
        let bytes;
        try { bytes = Module.FS.readFile(path); } catch (e) { bytes = null; }
        const p = !bytes ? Promise.resolve(null)
          : ctx.decodeAudioData(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.length))
              .then((b) => { stats.decoded++; return b; },
                    () => { stats.failed++; console.warn("[Web] cannot decode \"" + path + "\""); return null; });
        buffers.set(path, p);
      }
      return buffers.get(path);
    }
    // One sound: a buffer played from an offset, which pausing keeps.
    function makeSound(path, loop, gain, onEnd) {
      const sound = { path, loop, gain, source: null, offset: 0, begun: 0, stopped: false, paused: false, buffer: null };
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
      source.connect(sound.gain);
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
    if (!ctx) return { playMusic: silent, stopMusic: silent, pauseMusic: silent, resumeMusic: silent,
      musicVolume: silent, playEffect: silent, stopEffect: silent, stopAllEffects: silent,
      pauseAllEffects: silent, resumeAllEffects: silent, effectsVolume: silent, unlock: silent,
      suspend: silent, wake: silent, stats };
    return {
      playMusic(path, loop) { if (music.sound) stop(music.sound); music.sound = makeSound(path, !!loop, music.gain); },
      stopMusic() { if (music.sound) stop(music.sound); music.sound = null; },
      pauseMusic() { if (music.sound) pause(music.sound); },
      resumeMusic() { if (music.sound) resume(music.sound); },
      musicVolume(v) { music.gain.gain.value = v; },
      playEffect(path, id, loop) {
        const done = () => effects.sounds.delete(id);
        effects.sounds.set(id, makeSound(path, !!loop, effects.gain, done));
      },
      stopEffect(path, id) { const s = effects.sounds.get(id); if (s) { stop(s); effects.sounds.delete(id); } },
      stopAllEffects() { effects.sounds.forEach(stop); effects.sounds.clear(); },
      pauseAllEffects() { effects.sounds.forEach(pause); },
      resumeAllEffects() { effects.sounds.forEach((s, id) => resume(s, () => effects.sounds.delete(id))); },
      effectsVolume(v) { effects.gain.gain.value = v; },
      // Browsers start sound only after a gesture.
      unlock() { if (ctx.state === "suspended" && !document.hidden) ctx.resume(); },
      suspend() { ctx.suspend(); },
      wake() { ctx.resume(); },
      stats,
    };
  })();

  // ---- the writable directory in IndexedDB ---------------------------------------------------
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
    if (!state.firstFrameMs) state.firstFrameMs = performance.now();
    if (!state.mainScreenMs && window.vellamoor.scene() === "mainscreen") state.mainScreenMs = performance.now();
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
    if (manual) { present(); state.firstFrameMs = performance.now(); }
    else loop(performance.now());  // the splash at once, not at the next animation frame
  }

  // The package's thousand files go straight into their folders in memory, owning their bytes
  // as the loader asks: the file system's path walk, open and write per file took most of the
  // unpacking. Anything else goes the usual way.
  function unpackDirectly() {
    const usual = Module.FS_createDataFile, FS = Module.FS, memory = window.MEMFS;
    const folders = new Map();
    Module.FS_createDataFile = function (path, name, data, canRead, canWrite, canOwn) {
      const t0 = performance.now();
      const slash = typeof path === "string" ? path.lastIndexOf("/") : -1;
      if (name !== null || !canOwn || !memory || slash < 0 || params.get("unpack") === "usual") {
        const r = usual.apply(this, arguments);
        state.unpackMs += performance.now() - t0;
        return r;
      }
      const folder = path.slice(0, slash) || "/";
      if (!folders.has(folder)) folders.set(folder, FS.lookupPath(folder).node);
      const node = memory.createNode(folders.get(folder), path.slice(slash + 1), 0o100666, 0);
      node.contents = data;
      node.usedBytes = data.length;
      state.unpackMs += performance.now() - t0;
      return node;
    };
  }

  window.Module = {
    vellamoorAudio: audio,
    vellamoorSave: saveSoon,
    noInitialRun: false,
    print: (text) => { keep(state.log, text); console.log(text); },
    printErr: (text) => { keep(state.log, text); console.log(text); },
    getPreloadedPackage: () => { const bytes = packageBytes; packageBytes = null; return bytes; },
    instantiateWasm(imports, receive) {
      compiled.then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
        .catch((e) => fail("cannot start the module: " + e));
      return {};
    },
    // The saved files are read from IndexedDB while the module starts and the package unpacks.
    preInit: [() => {
      state.scriptMs = performance.now();
      unpackDirectly();
      Module.FS.mkdir("/save");
      Module.FS.mount(Module.IDBFS || window.IDBFS, {}, "/save");
      Module.addRunDependency("vellamoor-save");
      Module.FS.syncfs(true, (err) => {
        if (err) console.warn("[Web] cannot read the saved files: " + err);
        state.savedMs = performance.now();
        Module.removeRunDependency("vellamoor-save");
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
