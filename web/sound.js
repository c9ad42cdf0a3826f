// The game's sound in the page (linked before the game's code, as
// Module.caromSound). The game decides what plays (src/runtime/voice_audio.h)
// and hands over voices: start, pause, resume, stop. Here Web Audio plays
// them: every sound is decoded once into a buffer, off the main thread, and
// each voice is a buffer's source node, looping in the audio thread without a
// gap. The music and the effects have a volume each, and both go through a
// limiter, so that a pile of loud sounds never clips.
//
// The browser lets sound start only after the player's first input: until
// then the context waits, the music waits with it at its beginning, and
// effects asked for in that time are let go (a late click helps nobody).
// A voice whose sound is not decoded yet (the first moments after the start)
// waits for it and then begins where it would be by now.
Module.caromSound = (() => {
  const gestures = ['pointerdown', 'pointerup', 'mousedown', 'touchstart', 'touchend', 'keydown', 'click'];
  const types = { ogg: 'audio/ogg; codecs="vorbis"', wav: 'audio/wav' };
  let ctx = null, music = null, effects = null;
  let unlocked = false, held = false;
  let volumes = { music: 100, effects: 100 };
  const sounds = new Map();  // name: { name, path, music, keep, buffer, loading, failed }
  const voices = new Map();  // id: { id, sound, loop, music, node, pos, at, paused }
  const started = {};        // voices started, by sound, for the page's tests

  const Context = () => window.AudioContext || window.webkitAudioContext;

  // Whether this browser decodes a sound file of this kind.
  function decodes(path) {
    const type = types[path.split('.').pop().toLowerCase()];
    const probe = document.createElement('audio');
    return !!(type && probe.canPlayType && probe.canPlayType(type));
  }

  function open(files) {
    const C = Context();
    if (ctx || !C || !files.every((f) => decodes(f.path))) return !!ctx;
    try {
      ctx = new C({ latencyHint: 'interactive' });
    } catch (e) {
      console.warn('carom: no audio context:', e);
      return false;
    }
    // A limiter just under full scale (28000 of 32767, as the window's
    // mixer). The compressor adds a make-up gain of its own (the inverse of
    // its curve at full scale, to the power 0.6), taken back after it so that
    // a sound alone plays as loud as it was made.
    const limiter = ctx.createDynamicsCompressor();
    const threshold = 20 * Math.log10(28000 / 32767), ratio = 20;
    limiter.threshold.value = threshold;
    limiter.knee.value = 0;
    limiter.ratio.value = ratio;
    limiter.attack.value = 0.002;
    limiter.release.value = 0.06;
    const full = threshold - threshold / ratio;  // the curve at full scale, in dB
    const out = ctx.createGain();
    out.gain.value = Math.pow(10, (full * 0.6) / 20);
    limiter.connect(out).connect(ctx.destination);
    music = ctx.createGain();
    effects = ctx.createGain();
    music.connect(limiter);
    effects.connect(limiter);
    setVolumes(volumes.music, volumes.effects);
    for (const f of files) sounds.set(f.sound, { name: f.sound, path: f.path, music: f.music, keep: f.keep, buffer: null, loading: false, failed: false });
    // The long ones (the logo's) only when they play.
    for (const s of sounds.values()) if (s.keep) load(s);
    ctx.addEventListener('statechange', changed);
    document.addEventListener('visibilitychange', settle);
    for (const type of gestures) addEventListener(type, unlock, { capture: true, passive: true });
    changed();
    return true;
  }

  // A sound is decoded from the game's files as soon as the sound starts; one
  // whose file is not there yet is tried again when it plays.
  function load(s) {
    if (s.buffer || s.loading || s.failed) return;
    let bytes;
    try {
      bytes = Module.FS.readFile(s.path);
    } catch (e) {
      return;
    }
    s.loading = true;
    const done = (buffer) => {
      s.loading = false;
      s.buffer = buffer;
      for (const v of voices.values()) if (v.sound === s) begin(v);
    };
    const failed = (e) => {
      s.loading = false;
      s.failed = true;
      console.error('carom: cannot decode ' + s.path + (e && e.message ? ': ' + e.message : '') + '; it plays silent');
      for (const v of [...voices.values()]) if (v.sound === s) forget(v);
    };
    const r = ctx.decodeAudioData(bytes.buffer, done, failed);
    if (r && r.catch) r.catch(() => { /* told by failed() */ });
  }

  // Whether the sound is to rest: the game is away (it said so), or the page
  // is hidden, which the game hears of only at its next animation frame, and
  // those stop while the page is hidden.
  const away = () => held || document.hidden;

  // The browser's first input lets the sound start (and any later one
  // brings back a context that the system interrupted). Some browsers let a
  // context start only inside an input's handler, so it starts here even
  // while the sound is to rest, and rests again at once.
  function unlock() {
    if (ctx.state !== 'running' && ctx.state !== 'closed') ctx.resume().catch(() => { /* the next input tries again */ });
  }

  // The context started or stopped: what waited for it begins, or it is
  // brought back to what the game and the page want (a rest and a start
  // asked for while the last was under way).
  function changed() {
    if (ctx.state === 'running') {
      unlocked = true;
      if (away()) {
        ctx.suspend();
        return;
      }
      for (const v of [...voices.values()]) begin(v);
    } else if (ctx.state === 'suspended' && unlocked && !away()) {
      ctx.resume().catch(() => { /* the next input tries again */ });
    }
  }

  function settle() {
    if (!ctx) return;
    if (away()) {
      if (ctx.state === 'running') ctx.suspend();
    } else if (unlocked && ctx.state === 'suspended') {
      ctx.resume().catch(() => { /* the next input tries again */ });
    }
  }

  // Where a voice stands in its sound, in seconds (the context's clock
  // stands still while it is suspended).
  function position(v) {
    const p = v.paused ? v.pos : v.pos + Math.max(0, ctx.currentTime - v.at);
    return v.loop && v.sound.buffer ? p % v.sound.buffer.duration : p;
  }

  // Makes a voice sound, where it stands, when it can.
  function begin(v) {
    if (v.node || v.paused) return;
    const b = v.sound.buffer;
    if (!b) {
      load(v.sound);
      return;
    }
    if (ctx.state !== 'running') return;
    const at = position(v);
    if (at >= b.duration) {
      forget(v);
      return;
    }
    const node = ctx.createBufferSource();
    node.buffer = b;
    node.loop = v.loop;
    node.connect(v.music ? music : effects);
    node.onended = () => {
      if (v.node !== node) return;  // stopped here, for a pause
      v.node = null;
      forget(v);
    };
    node.start(0, at);
    v.node = node;
    v.pos = at;
    v.at = ctx.currentTime;
  }

  function silence(v) {
    const node = v.node;
    if (!node) return;
    v.node = null;
    node.onended = null;
    try {
      node.stop();
    } catch (e) { /* never started */ }
    node.disconnect();
  }

  // A long sound's buffer is given back once nothing plays it.
  function forget(v) {
    silence(v);
    voices.delete(v.id);
    const s = v.sound;
    if (!s.keep && s.buffer && ![...voices.values()].some((w) => w.sound === s)) s.buffer = null;
  }

  function start(id, name, loop, isMusic) {
    const s = sounds.get(name);
    if (!ctx || !s || s.failed) return;
    if (!unlocked && !loop) return;  // before the first input: let go
    const v = { id, sound: s, loop, music: isMusic, node: null, pos: 0, at: ctx.currentTime, paused: false };
    started[name] = (started[name] || 0) + 1;
    voices.set(id, v);
    begin(v);
  }

  function stop(id) {
    const v = voices.get(id);
    if (v) forget(v);
  }

  function pause(id) {
    const v = voices.get(id);
    if (!v || v.paused) return;
    v.pos = position(v);
    v.paused = true;
    silence(v);
  }

  function resume(id) {
    const v = voices.get(id);
    if (!v || !v.paused) return;
    v.paused = false;
    v.at = ctx.currentTime;
    begin(v);
  }

  function setVolumes(m, e) {
    volumes = { music: m, effects: e };
    if (!ctx) return;
    // Eased over a few milliseconds, so that a slider's steps do not click.
    music.gain.setTargetAtTime(m / 100, ctx.currentTime, 0.01);
    effects.gain.setTargetAtTime(e / 100, ctx.currentTime, 0.01);
  }

  // The game is away (without the focus, or hidden): it has paused its
  // voices, and the context rests.
  function hold(on) {
    held = on;
    settle();
  }

  // For the page's tests: what plays, what waits, and the volumes.
  function state() {
    return {
      context: ctx ? ctx.state : 'none',
      held,
      hidden: document.hidden,
      unlocked,
      // What the player hears now.
      audible: ctx && ctx.state === 'running' ? [...voices.values()].filter((v) => v.node).map((v) => v.sound.name) : [],
      volumes: { music: volumes.music, effects: volumes.effects },
      started: Object.assign({}, started),
      decoded: [...sounds.values()].filter((s) => s.buffer).map((s) => s.name),
      voices: [...voices.values()].map((v) => ({ sound: v.sound.name, loop: v.loop, music: v.music, sounding: !!v.node,
                                                 paused: v.paused })),
    };
  }

  return { open, start, stop, pause, resume, volumes: setVolumes, hold, state };
})();
