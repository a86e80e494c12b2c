// The page's side of the web shell: one canvas per surface, one HTML element
// per control, placed and styled from the window record the game keeps
// (platform/web/shell.cpp passes it on), and the page's events handed to the
// game's handlers. Nothing here decides anything about the game.
'use strict';

const GAME_W = 640, GAME_H = 480;
const CK_LABEL = 0, CK_TEXT_BOX = 1, CK_BUTTON = 2, CK_TOOL_BUTTON = 3, CK_SCROLL_BAR = 4, CK_LIST_BOX = 5;
const CURSOR_PLAY = 1, CURSOR_CROSSHAIR = 2;
const MIN_FIT_PT = 6.5;  // the smallest font a label's text is shrunk to

// Errors of the page itself, for the tests (and anyone looking).
window.zorkinErrors = window.zorkinErrors || [];
window.addEventListener('error', e => window.zorkinErrors.push(String(e.message || e.type)), true);
window.addEventListener('unhandledrejection', e => window.zorkinErrors.push(String(e.reason)));

// The browser's key as the game names it (its one table of keys); -1 for keys it never reads.
function virtualKey(e) {
  if (ZorkinUI.times.runtime === undefined) return -1;
  return Module.ccall('zorkin_key_code', 'number', ['string', 'string'], [e.key || '', e.code || '']);
}

// ---- the player's files in the browser's storage -----------------------------
// The game writes its files in the page's memory (Emscripten's FS); every file
// it writes, renames or removes under the kept folders goes to IndexedDB on
// its own, one record a file, never as a copy of a whole folder. Tabs of the
// page take turns (a Web Lock) and tell each other what they wrote, so no tab
// ever removes or overwrites with an old copy what another saved; the
// progress and the records are merged, never rolled back.
const Store = {
  DB: 'zorkin-files',
  LOCK: 'zorkin-files',
  KEPT: ['/zorkin/data', '/persist'],
  db: null,
  ready: false,     // the stored files are in the page's memory
  failed: false,    // no storage: the files live only as long as the page
  dirty: new Set(), // paths written or removed since the last flush
  applying: false,  // another tab's change being put in place: not ours to write back
  flushing: null,
  channel: null,
  early: [],        // other tabs' news come before the files are read

  kept(path) { return this.KEPT.some(d => path.startsWith(d + '/')); },

  request(r) {
    return new Promise((ok, fail) => { r.onsuccess = () => ok(r.result); r.onerror = () => fail(r.error); });
  },

  done(tx) {
    return new Promise((ok, fail) => { tx.oncomplete = ok; tx.onerror = tx.onabort = () => fail(tx.error); });
  },

  async open() {
    for (const dir of ['/zorkin', ...this.KEPT]) FS.mkdirTree(dir);
    this.watch();
    if ('BroadcastChannel' in window) {
      this.channel = new BroadcastChannel(this.DB);
      this.channel.onmessage = e => this.ready ? this.heard(e.data) : this.early.push(e.data);
    }
    const open = indexedDB.open(this.DB, 1);
    let fresh = false;
    open.onupgradeneeded = () => { open.result.createObjectStore('files'); fresh = true; };
    this.db = await this.request(open);
    if (fresh) await this.bringOver();
    const tx = this.db.transaction('files', 'readonly');
    const store = tx.objectStore('files');
    const [paths, files] = await Promise.all([this.request(store.getAllKeys()), this.request(store.getAll())]);
    paths.forEach((path, i) => this.put(path, files[i]));
    this.ready = true;
    for (const news of this.early.splice(0)) this.heard(news);
  },

  // The files an earlier version of the page kept (one IndexedDB database per
  // folder, as Emscripten's IDBFS stores them), copied over once.
  async bringOver() {
    for (const folder of this.KEPT) {
      let old;
      try {
        const r = indexedDB.open(folder);
        r.onupgradeneeded = () => r.transaction.abort();  // none there: make none
        old = await this.request(r);
      } catch (e) { continue; }
      if (old.objectStoreNames.contains('FILE_DATA')) {
        const store = old.transaction('FILE_DATA', 'readonly').objectStore('FILE_DATA');
        const [paths, entries] = await Promise.all([this.request(store.getAllKeys()), this.request(store.getAll())]);
        const tx = this.db.transaction('files', 'readwrite');
        paths.forEach((path, i) => {
          const e = entries[i];
          if (e && e.contents && this.kept(path) && FS.isFile(e.mode)) tx.objectStore('files').put(new Uint8Array(e.contents), path);
        });
        await this.done(tx);
      }
      old.close();
    }
  },

  // A file into the page's memory as stored (null: removed), not written back.
  put(path, bytes) {
    this.applying = true;
    try {
      if (bytes) {
        FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
        FS.writeFile(path, bytes);
      } else if (FS.analyzePath(path).exists) {
        FS.unlink(path);
      }
    } catch (e) {
      console.warn('zorkin: soubor nelze obnovit', path, e);
    } finally {
      this.applying = false;
    }
  },

  // Every change the game's file calls make is noted by path.
  watch() {
    const note = path => {
      if (this.applying || !path || !this.kept(path)) return;
      this.dirty.add(path);
      if (this.ready && !this.soon) this.soon = setTimeout(() => { this.soon = 0; this.flush(); }, 0);
    };
    const close = FS.close, rename = FS.rename, unlink = FS.unlink;
    FS.close = stream => {
      const path = stream.path, wrote = (stream.flags & 3) !== 0;  // O_WRONLY or O_RDWR
      const r = close.call(FS, stream);
      if (wrote) note(path);
      return r;
    };
    FS.rename = (from, to) => {
      const r = rename.call(FS, from, to);
      note(from);
      note(to);
      return r;
    };
    FS.unlink = path => {
      const r = unlink.call(FS, path);
      note(path);
      return r;
    };
  },

  read(path) {
    try {
      const st = FS.stat(path);
      return FS.isFile(st.mode) ? FS.readFile(path) : null;
    } catch (e) {
      return null;
    }
  },

  // What changed goes to IndexedDB, one tab at a time; the others are told.
  flush() {
    if (!this.ready || this.failed || !this.db) return Promise.resolve();
    if (this.flushing) return this.flushing.then(() => this.flush());
    if (!this.dirty.size) return Promise.resolve();
    const paths = [...this.dirty];
    this.dirty.clear();
    const changes = paths.map(path => ({path, bytes: this.read(path)}));
    const write = () => this.write(changes);
    const locked = navigator.locks ? navigator.locks.request(this.LOCK, write) : write();
    this.flushing = locked.catch(err => {
      this.failed = true;  // said once; the files stay in the page until it is closed
      console.warn('zorkin: ukládání do prohlížeče selhalo', err);
    }).finally(() => {
      this.flushing = null;
      if (this.dirty.size) this.flush();
    });
    return this.flushing;
  },

  async write(changes) {
    const tx = this.db.transaction('files', 'readwrite');
    const store = tx.objectStore('files');
    for (const c of changes) {
      if (!c.bytes) { store.delete(c.path); continue; }
      const name = c.path.slice(c.path.lastIndexOf('/') + 1);
      if (name === 'progress.txt' || name === 'records.txt') {
        // Another tab's progress is kept beside ours, whatever came first.
        const theirs = await this.request(store.get(c.path));
        if (theirs) {
          const dec = new TextDecoder();
          // On the heap, not the stack: a records file may be megabytes long.
          const args = [name, dec.decode(theirs), dec.decode(c.bytes)].map(t => ZorkinUI.cstring(t));
          const merged = UTF8ToString(Module._zorkin_merge(...args));
          args.forEach(p => Module._free(p));
          if (merged) {
            c.bytes = new TextEncoder().encode(merged);
            if (!this.dirty.has(c.path)) this.put(c.path, c.bytes);
          }
        }
      }
      store.put(c.bytes, c.path);
    }
    await this.done(tx);
    if (this.channel) this.channel.postMessage({paths: changes.map(c => c.path)});
    ZorkinUI.filesChanged();
  },

  // Another tab wrote these: read them as stored now, unless this tab has a
  // newer change of its own waiting (which merges or replaces when it goes).
  async heard(news) {
    if (!this.db || !news || !Array.isArray(news.paths)) return;
    const tx = this.db.transaction('files', 'readonly');
    const store = tx.objectStore('files');
    const files = await Promise.all(news.paths.map(p => this.request(store.get(p))));
    news.paths.forEach((path, i) => { if (this.kept(path) && !this.dirty.has(path)) this.put(path, files[i] || null); });
    ZorkinUI.filesChanged();
  },
};

const ZorkinUI = {
  root: null,
  surfaces: [],   // id -> {box, canvas, ctx, shows}
  controls: [],   // id -> {el, look, state}
  pictures: {},   // id -> {canvas, url}
  scale: 1,
  pressed: null,  // the canvas a mouse button went down on
  times: {},      // moments of the start-up, ms since the page began loading
  boxOpen: false,

  // A call into the game; none before its program runs (a key or a blur while
  // the page loads, or after the program failed to load).
  game(name, ...args) { if (this.times.runtime !== undefined && Module['_' + name]) Module['_' + name](...args); },

  // Game pixel under the pointer inside `el` (which is scaled with the page).
  point(el, e) {
    const r = el.getBoundingClientRect();
    const w = el.offsetWidth || 1, h = el.offsetHeight || 1;
    return [Math.floor((e.clientX - r.left) * w / r.width), Math.floor((e.clientY - r.top) * h / r.height)];
  },

  // ---- surfaces ----
  surface(id, parent) {
    const box = document.createElement('div');
    box.className = 'surface';
    const canvas = document.createElement('canvas');
    canvas.width = 0;
    canvas.height = 0;
    box.appendChild(canvas);
    const s = {box, canvas, ctx: null, id};
    this.surfaces[id] = s;
    if (parent < 0) {
      // The window's own surface sits in a frame the page scales and centres.
      this.root = document.createElement('div');
      this.root.id = 'frame';
      box.id = 'game';
      this.root.appendChild(box);
      document.getElementById('stage').appendChild(this.root);
    } else {
      const p = this.surfaces[parent];
      if (!p) return;
      p.box.appendChild(box);
    }
    // The game's buttons: 1 the left, 2 the right (the bits of e.buttons alike).
    const button = e => e.button === 0 ? 1 : e.button === 2 ? 2 : 0;
    canvas.addEventListener('mousemove', e => { const [x, y] = this.point(canvas, e); this.game('zorkin_mouse', 0, id, x, y, e.buttons & 3); });
    // The right button erases in the editor: no menu of the browser's over it.
    canvas.addEventListener('contextmenu', e => e.preventDefault());
    canvas.addEventListener('mousedown', e => {
      if (e.button === 2) {
        e.preventDefault();
        const [x, y] = this.point(canvas, e);
        this.game('zorkin_mouse', 1, id, x, y, 2);
        return;
      }
      if (e.button !== 0) return;
      // A click on a picture takes the keyboard from a text box (the editor applies a size then).
      const a = document.activeElement;
      if (a && a.tagName === 'INPUT') a.blur();
      e.preventDefault();
      this.pressed = canvas;
      const [x, y] = this.point(canvas, e);
      this.game('zorkin_mouse', 1, id, x, y, 1);
    });
    canvas.addEventListener('mouseup', e => {
      const b = button(e);
      if (!b) return;
      const [x, y] = this.point(canvas, e);
      this.game('zorkin_mouse', 3, id, x, y, b);
      if (b !== 1 || this.pressed !== canvas) return;
      this.pressed = null;
      if (x >= 0 && y >= 0 && x < canvas.width && y < canvas.height) this.game('zorkin_mouse', 2, id, x, y, 1);
    });
  },

  place(id, left, top, width, height, visible, cursor) {
    const s = this.surfaces[id];
    if (!s) return;
    const st = s.box.style;
    st.left = left + 'px';
    st.top = top + 'px';
    st.width = width + 'px';
    st.height = height + 'px';
    st.display = visible ? '' : 'none';
    if (s.canvas.width !== width || s.canvas.height !== height) {
      s.canvas.width = width;
      s.canvas.height = height;
      s.ctx = null;
    }
    let c = '';
    if (cursor === CURSOR_CROSSHAIR) c = 'crosshair';
    else if (cursor === CURSOR_PLAY && this.pictures.cursor) c = `url(${this.pictures.cursor.url}) 0 0, default`;
    s.canvas.style.cursor = c;
    if (id === 0 && visible && this.times.firstPlaced === undefined) this.times.firstPlaced = performance.now();
  },

  paint(id, ptr, x, y, w, h) {
    const s = this.surfaces[id];
    if (!s || w <= 0 || h <= 0) return;
    if (!s.ctx) s.ctx = s.canvas.getContext('2d', {alpha: false});
    const bytes = new Uint8ClampedArray(Module.HEAPU8.buffer, ptr, w * h * 4);
    s.ctx.putImageData(new ImageData(new Uint8ClampedArray(bytes), w, h), x, y);
    if (this.times.firstPaint === undefined) this.times.firstPaint = performance.now();
  },

  // A picture the controls use: the tool icons, the pointer over the play view.
  // kind 0: the tool icons, 1: the pointer.
  picture(kind, ptr, w, h) {
    const canvas = document.createElement('canvas');
    canvas.width = w;
    canvas.height = h;
    const data = new Uint8ClampedArray(new Uint8ClampedArray(Module.HEAPU8.buffer, ptr, w * h * 4));
    const isCursor = kind === 1;
    if (isCursor) {
      // Pure black is the pointer picture's transparent colour.
      for (let i = 0; i < data.length; i += 4)
        if (data[i] === 0 && data[i + 1] === 0 && data[i + 2] === 0) data[i + 3] = 0;
    }
    canvas.getContext('2d').putImageData(new ImageData(data, w, h), 0, 0);
    if (isCursor) this.pictures.cursor = {canvas, url: canvas.toDataURL()};
    else this.pictures.icons = {canvas};
  },

  // ---- controls ----
  control(lookJson) {
    const look = JSON.parse(lookJson);
    const parent = this.surfaces[look.parent];
    if (!parent) return;
    const id = look.id;
    let el;
    switch (look.kind) {
      case CK_LABEL:
        el = document.createElement('div');
        el.className = 'label';
        el.appendChild(document.createElement('span'));  // the text, measured to fit
        // The pointer moving over an item takes the highlight; an item that
        // appears under a resting pointer does not (a browser may send it a
        // move of no distance then).
        el.addEventListener('mousemove', e => { if (e.movementX || e.movementY) this.game('zorkin_hover', id); });
        el.addEventListener('click', () => { this.game('zorkin_click', id); this.fileAsked(); });  // pressed and let go on it
        break;
      case CK_TEXT_BOX:
        el = document.createElement('input');
        el.type = 'text';
        el.className = 'textbox';
        el.spellcheck = false;
        el.autocomplete = 'off';
        if (look.max_length > 0) el.maxLength = look.max_length;
        if (look.placeholder) el.placeholder = look.placeholder;
        el.addEventListener('input', () => this.text(id, el.value));
        // Changes the browser makes without an input event (a form filler, a test's clear).
        el.addEventListener('change', () => { if (el.value !== this.controls[id].state.text) this.text(id, el.value); });
        el.addEventListener('blur', () => this.game('zorkin_lost_focus', id));
        el.addEventListener('keydown', e => {
          if (e.repeat) return;
          // Enter and Escape in a box are the game's to answer.
          // The key is the box's alone: a message box it opens must not take it too.
          if (e.key === 'Enter') { e.preventDefault(); e.stopPropagation(); this.game('zorkin_enter', id); }
          if (e.key === 'Escape') { e.preventDefault(); e.stopPropagation(); this.game('zorkin_escape', id); }
        });
        break;
      case CK_BUTTON:
        el = document.createElement('button');
        el.className = 'button';
        el.addEventListener('click', () => this.game('zorkin_click', id));
        break;
      case CK_TOOL_BUTTON: {
        el = document.createElement('button');
        el.className = 'tool';
        const icons = this.pictures.icons;
        if (look.icon >= 0 && icons && icons.canvas.width >= 25 * (look.icon + 1)) {
          const c = document.createElement('canvas');
          c.width = 25;
          c.height = 25;
          c.getContext('2d').drawImage(icons.canvas, 25 * look.icon, 0, 25, 25, 0, 0, 25, 25);
          el.appendChild(c);
        }
        el.addEventListener('click', () => this.game('zorkin_click', id));
        break;
      }
      case CK_SCROLL_BAR: {
        el = document.createElement('div');
        el.className = 'scrollbar';
        const less = document.createElement('div'), track = document.createElement('div'), more = document.createElement('div');
        const thumb = document.createElement('div');
        less.className = 'arrow less';
        more.className = 'arrow more';
        track.className = 'track';
        thumb.className = 'thumb';
        track.appendChild(thumb);
        el.append(less, track, more);
        // Every click moves one step: on an arrow, or on the track towards the click.
        const step = d => {
          const st = this.controls[id].state;
          const v = Math.max(st.minimum, Math.min(st.maximum, st.value + d));
          if (v !== st.value) this.game('zorkin_scroll', id, v);
        };
        less.addEventListener('mousedown', e => { e.preventDefault(); step(-1); });
        more.addEventListener('mousedown', e => { e.preventDefault(); step(1); });
        track.addEventListener('mousedown', e => {
          e.preventDefault();
          if (e.target === thumb) return;
          const [x] = this.point(track, e);
          step(x < thumb.offsetLeft ? -1 : 1);
        });
        break;
      }
      case CK_LIST_BOX:
        el = document.createElement('div');
        el.className = 'listbox';
        el.addEventListener('click', e => {
          const row = e.target.closest('.row');
          if (row) this.game('zorkin_list_pick', id, Number(row.dataset.row), 0);
        });
        el.addEventListener('dblclick', e => {
          const row = e.target.closest('.row');
          if (row) this.game('zorkin_list_pick', id, Number(row.dataset.row), 1);
        });
        break;
    }
    if (!el) return;
    el.dataset.control = id;
    if (look.kind !== CK_TEXT_BOX) el.tabIndex = -1;
    const st = el.style;
    if (look.kind === CK_LABEL) {
      st.color = look.fore;
      if (look.back) st.background = look.back;
      if (look.border) st.border = '1px solid ' + look.fore;
      if (look.centred) el.classList.add('centred');
    }
    if (look.kind === CK_TEXT_BOX) {
      if (look.back) st.background = look.back;
      if (look.fore_set) st.color = look.fore;
      if (look.centred) st.textAlign = 'center';
    }
    if (look.bold) st.fontWeight = 'bold';
    if (look.pt > 0) st.fontSize = (look.pt / 100) + 'pt';
    el.style.display = 'none';
    parent.box.appendChild(el);
    this.controls[id] = {el, look, state: {}, shownText: null, items: null, highlighted: false};
  },

  text(id, value) {
    const n = lengthBytesUTF8(value) + 1;
    const p = Module._malloc(n);
    stringToUTF8(value, p, n);
    this.game('zorkin_text', id, p);
    Module._free(p);
  },

  update(id, stateJson) {
    const c = this.controls[id];
    if (!c) return;
    const s = JSON.parse(stateJson), el = c.el, look = c.look, st = el.style;
    st.left = s.left + 'px';
    st.top = s.top + 'px';
    st.width = s.width + 'px';
    st.height = s.height + 'px';
    st.display = s.visible ? '' : 'none';
    if (look.kind !== CK_LABEL && look.kind !== CK_SCROLL_BAR && look.kind !== CK_LIST_BOX) el.disabled = !s.enabled;
    el.classList.toggle('disabled', !s.enabled);
    c.state = s;
    switch (look.kind) {
      case CK_LABEL:
        // A highlighted menu item shows inverted: its text colour fills it, the panel's grey writes the text.
        if (s.highlighted) {
          st.color = 'rgb(32, 32, 32)';
          st.background = look.fore;
        } else {
          st.color = look.fore;
          st.background = look.back || 'transparent';
        }
        if (c.shownText !== s.text) {
          c.shownText = s.text;
          el.firstChild.textContent = s.text;
        }
        break;
      case CK_TEXT_BOX:
        if (el.value !== s.text) el.value = s.text;
        break;
      case CK_BUTTON:
        if (el.textContent !== s.text) el.textContent = s.text;
        break;
      case CK_TOOL_BUTTON:
        el.classList.toggle('checked', s.checked);
        break;
      case CK_SCROLL_BAR: {
        const track = el.querySelector('.track'), thumb = el.querySelector('.thumb');
        const span = Math.max(1, s.maximum - s.minimum + 1);
        const tw = Math.max(0, s.width - 2 * Math.min(16, s.height));
        const size = Math.max(8, Math.floor(tw / span));
        thumb.style.width = size + 'px';
        thumb.style.left = (span > 1 ? Math.round((s.value - s.minimum) * (tw - size) / (span - 1)) : 0) + 'px';
        track.style.width = tw + 'px';
        break;
      }
      case CK_LIST_BOX: {
        const items = JSON.stringify(s.items || []);
        if (c.items !== items) {
          c.items = items;
          el.textContent = '';
          (s.items || []).forEach((t, i) => {
            const row = document.createElement('div');
            row.className = 'row';
            row.dataset.row = i;
            row.textContent = t;
            el.appendChild(row);
          });
        }
        el.querySelectorAll('.row').forEach(r => r.classList.toggle('chosen', Number(r.dataset.row) === s.value));
        break;
      }
    }
  },

  // The label's own font, or a smaller one where its wrapped text would be cut;
  // false while it is not shown (nothing can be measured then).
  fitLabel(el, look) {
    if (el.offsetParent === null) return false;
    let pt = look.pt > 0 ? look.pt / 100 : 9;
    el.style.fontSize = pt + 'pt';
    while (pt > MIN_FIT_PT && el.firstChild.offsetHeight > el.clientHeight) {
      pt -= 0.25;
      el.style.fontSize = pt + 'pt';
    }
    return true;
  },

  focus(id) {
    const c = this.controls[id];
    if (!c || c.el.style.display === 'none' || c.el.offsetParent === null) return;
    c.el.focus();
    if (c.el.tagName === 'INPUT') c.el.setSelectionRange(c.el.value.length, c.el.value.length);
  },

  after_sync() {
    // A box hidden with the keyboard in it would swallow every key: the keyboard goes back to the page.
    const a = document.activeElement;
    if (a && a.tagName === 'INPUT' && a.offsetParent === null) a.blur();
    for (const c of this.controls)
      if (c && c.look.shrink && c.fitted !== c.shownText && this.fitLabel(c.el, c.look)) c.fitted = c.shownText;
  },

  // ---- sound: the game's own sound files, played through Web Audio ----
  audio: null,
  sounds: {},  // name -> {bytes (a promise of them), buffer once decoded, playing}

  sound_file(name) {
    this.sounds[name] = {bytes: fetch(`sounds/${name}.wav`).then(r => r.ok ? r.arrayBuffer() : null).catch(() => null)};
  },

  // Browsers let a page make sound only after the player pressed a key or clicked.
  wakeAudio() {
    if (this.audio || !window.AudioContext) return;
    this.audio = new AudioContext();
    for (const s of Object.values(this.sounds))
      s.bytes.then(b => b && this.audio.decodeAudioData(b)).then(buffer => { if (buffer) s.buffer = buffer; }).catch(() => {});
  },

  sound(name) {
    const s = this.sounds[name];
    if (!s || !s.buffer || !this.audio) return;
    // A sound still playing starts over: the newest event wins.
    if (s.playing) s.playing.stop();
    const gain = this.audio.createGain();
    gain.gain.value = 0.7;
    s.playing = this.audio.createBufferSource();
    s.playing.buffer = s.buffer;
    s.playing.connect(gain).connect(this.audio.destination);
    s.playing.start();
    this.heard.push(name);
    if (this.heard.length > 64) this.heard.shift();
  },
  heard: [],  // the last sounds played, for the tests

  // ---- message boxes and the end ----
  box(title, text) {
    this.boxOpen = true;
    const veil = document.getElementById('veil');
    document.getElementById('box-title').textContent = title;
    document.getElementById('box-text').textContent = text;
    veil.style.display = 'flex';
    document.getElementById('box-ok').focus();
  },

  closeBox() {
    if (!this.boxOpen) return;
    this.boxOpen = false;
    document.getElementById('veil').style.display = 'none';
    this.game('zorkin_box_closed');
  },

  ended() {
    this.persist();
    document.getElementById('ended').style.display = 'flex';
  },

  // ---- scale: the largest whole factor of device pixels that fits, centred;
  // a window smaller than the game shows it smaller, smoothly ----
  fit() {
    if (!this.root) return;
    const button = document.getElementById('files-button');
    const bw = button.offsetWidth + 12, bh = button.offsetHeight + 12;
    const place = (w, h) => {
      const dpr = window.devicePixelRatio || 1;
      const whole = Math.floor(Math.min(w * dpr / GAME_W, h * dpr / GAME_H));
      const scale = whole >= 1 ? whole / dpr : Math.min(w / GAME_W, h / GAME_H);
      return {scale, left: Math.max(0, Math.floor((w - GAME_W * scale) / 2)),
              top: Math.max(0, Math.floor((h - GAME_H * scale) / 2))};
    };
    const W = window.innerWidth, H = window.innerHeight;
    let at = place(W, H);
    // "Soubory" never covers the game: it sits in the black beside or above it,
    // and where there is none the game moves down under a strip of its own.
    const right = W - at.left - GAME_W * at.scale;
    if (at.top < bh && right < bw) {
      at = place(W, H - bh);
      at.top += bh;
    }
    this.scale = at.scale;
    const st = this.root.style;
    st.transform = `scale(${this.scale})`;
    st.left = at.left + 'px';
    st.top = at.top + 'px';
    this.root.classList.toggle('smooth', this.scale < 1);
  },

  // ---- loading: words and progress until the game's first picture ----
  loadStep(text, part) {
    document.getElementById('loading-text').textContent = text;
    if (part !== undefined) document.getElementById('loading-done').style.width = Math.round(100 * part) + '%';
  },

  // zorkin.wasm read piece by piece, so the player sees it coming.
  async loadProgram(imports, done) {
    try {
      const r = await fetch('zorkin.wasm');
      if (!r.ok) throw new Error(`HTTP ${r.status}`);
      // A compressed answer's length is not the program's: only the megabytes are told then.
      const total = r.headers.get('Content-Encoding') ? 0 : Number(r.headers.get('Content-Length')) || 0;
      const parts = [];
      let got = 0;
      const reader = r.body.getReader();
      for (;;) {
        const {done: end, value} = await reader.read();
        if (end) break;
        parts.push(value);
        got += value.length;
        const mb = (got / 1e6).toFixed(1).replace('.', ',');
        this.loadStep(`Načítám hru… ${mb} MB`, total ? 0.9 * got / total : Math.min(0.9, got / 15e6));
      }
      const bytes = new Uint8Array(got);
      let at = 0;
      for (const p of parts) { bytes.set(p, at); at += p.length; }
      this.loadStep('Spouštím hru…', 0.95);
      const {instance, module} = await WebAssembly.instantiate(bytes, imports);
      done(instance, module);
    } catch (e) {
      this.loadFailed(`Soubor zorkin.wasm se nepodařilo načíst (${e.message || e}). Zkontrolujte připojení.`);
    }
  },

  loadFailed(text) {
    this.times.failed = performance.now();
    const screen = document.getElementById('loading');
    screen.classList.add('failed');
    screen.style.display = 'flex';
    this.loadStep(text);
    document.getElementById('loading-retry').hidden = false;
  },

  // ---- time: the game is woken only when it asked to be ----
  wakeTimer: 0,
  wakes: 0,  // how often the game was woken, for the tests

  // delay: ms until the game's next tick or frame that can change the
  // picture; below 0 nothing is due, and only an event wakes it. A timer, not
  // an animation frame: each frame the page asks for costs the browser a
  // whole picture, and the game changes its picture far less often than the
  // screen is drawn (a waving flag: 16 times a second).
  wake(delay) {
    clearTimeout(this.wakeTimer);
    this.wakeTimer = 0;
    if (delay < 0) return;
    this.wakeTimer = setTimeout(() => {
      this.wakeTimer = 0;
      this.wakes += 1;
      this.game('zorkin_wake');
    }, delay);
  },

  // ---- files: the editor's levels and the player's progress, kept by Store ----
  persist() { Store.flush(); },

  runtime_ready() {
    this.times.runtime = performance.now();
    const params = new URLSearchParams(location.search);
    if (params.has('replay')) return this.replay(params.get('replay'));
    // The stored files are read back before the game looks at them.
    this.loadStep('Načítám uložené soubory…', 1);
    Store.open().catch(err => {
      console.warn('zorkin: soubory z prohlížeče nelze načíst', err);
      Store.failed = true;
    }).then(() => {
      this.mounted = true;
      if (this.filesOpen) this.showFiles(true);
      this.start();
    });
  },

  start() {
    document.getElementById('loading').style.display = 'none';
    this.fit();
    Module._zorkin_start();
    this.fit();
    this.times.started = performance.now();
  },

  // ---- the editor's level files: listed, downloaded, deleted and uploaded as they are ----
  DATA: '/zorkin/data',
  filesOpen: false,

  levelFiles() {
    return FS.readdir(this.DATA).filter(n => n.endsWith('.txt') && FS.isFile(FS.stat(`${this.DATA}/${n}`).mode)).sort();
  },

  // Stored files changed (saved here or in another tab): an open list shows them.
  filesChanged() {
    if (this.filesOpen) this.showFiles(true);
  },

  showFiles(open) {
    this.filesOpen = open;
    document.getElementById('files').style.display = open ? 'block' : 'none';
    if (!open) return;
    // Until the stored files are read there is nothing to list, nor to upload into.
    const waiting = !this.mounted;
    document.getElementById('files-wait').style.display = waiting ? 'block' : 'none';
    document.getElementById('files-upload').disabled = waiting;
    const list = document.getElementById('files-list');
    list.textContent = '';
    const names = waiting ? [] : this.levelFiles();
    document.getElementById('files-none').style.display = waiting || names.length ? 'none' : 'block';
    document.getElementById('files-unkept').style.display = Store.failed ? 'block' : 'none';
    for (const name of names) {
      const row = document.createElement('li');
      const a = document.createElement('a');
      a.textContent = name;
      a.href = '#';
      a.title = 'Stáhnout';
      a.addEventListener('click', e => { e.preventDefault(); this.download(name); });
      const del = document.createElement('button');
      del.type = 'button';
      del.className = 'files-delete';
      del.textContent = 'Smazat';
      del.title = `Smazat ${name}`;
      del.addEventListener('click', () => this.deleteFile(name));
      row.append(a, ' ', del);
      list.appendChild(row);
    }
  },

  deleteFile(name) {
    if (!confirm(`Smazat úroveň „${name}“ z tohoto prohlížeče?`)) return;
    try { FS.unlink(`${this.DATA}/${name}`); } catch (e) { /* gone already (another tab) */ }
    document.getElementById('files-note').textContent = `Smazáno: ${name}`;
    this.showFiles(true);
  },

  download(name) {
    const data = FS.readFile(`${this.DATA}/${name}`);
    const url = URL.createObjectURL(new Blob([data], {type: 'application/octet-stream'}));
    const a = document.createElement('a');
    a.href = url;
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 1000);
  },

  // The game's own rules for a level's name: the file's name trimmed, its
  // .txt taken off; '' when the editor would refuse it (blank, tmp_map, a
  // name reaching outside the data folder).
  designName(fileName) {
    return Module.ccall('zorkin_design_name', 'string', ['string'], [fileName]);
  },

  // Why the game would not open these bytes as a level ('' when it would):
  // the editor's own checks and words.
  levelProblem(bytes) {
    const p = Module._malloc(Math.max(1, bytes.length));
    Module.HEAPU8.set(bytes, p);
    const problem = UTF8ToString(Module._zorkin_check_level(p, bytes.length));
    Module._free(p);
    return problem;
  },

  // A level file from the player's disk into the data folder, byte for byte,
  // when the editor could open it; otherwise refused with the reason.
  async upload(files) {
    const note = document.getElementById('files-note');
    if (!this.mounted) return;
    const said = [];
    for (const file of files) {
      const stem = this.designName(file.name);
      const name = stem + '.txt';
      if (!stem) {
        said.push(`Soubor „${file.name}“ má nepovolené jméno.`);
        continue;
      }
      // Of a file longer than any level only enough is read to say so.
      const bytes = new Uint8Array(await file.slice(0, 1 << 18).arrayBuffer());
      const problem = this.levelProblem(bytes);
      if (problem) {
        said.push(`„${file.name}“ nenahráno: ${problem}`);
        continue;
      }
      const path = `${this.DATA}/${name}`;
      if (FS.analyzePath(path).exists && !confirm(`Úroveň „${name}“ už tu je. Nahradit?`)) continue;
      FS.writeFile(path + '.tmp', bytes);
      FS.rename(path + '.tmp', path);
      said.push(`Nahráno: ${name}`);
    }
    note.textContent = said.join('\n');
    this.showFiles(true);
  },

  // ---- a level set from the player's disk ("Importovat…" in the set list) ----
  // The game asked for a file: the picker opens within the click or key that asked.
  fileAsked() {
    if (this.times.runtime !== undefined && Module._zorkin_file_asked()) document.getElementById('set-upload').click();
  },

  // The file is put in the page's own folder and handed to the game, which
  // copies it into the sets folder (kept in IndexedDB) or says why not.
  async importSet(file) {
    const name = file.name.replace(/[\/\\\x00-\x1f]/g, '_') || 'set.sok';
    const dir = '/tmp/upload';
    try { FS.mkdir(dir); } catch (e) { /* there already */ }
    const path = `${dir}/${name}`;
    FS.writeFile(path, new Uint8Array(await file.arrayBuffer()));
    const p = this.cstring(path);
    this.game('zorkin_open_set_file', p);
    Module._free(p);
    FS.unlink(path);
  },

  // A string in the program's memory for a call that takes one; the caller frees it.
  cstring(s) {
    const n = lengthBytesUTF8(s) + 1;
    const p = Module._malloc(n);
    stringToUTF8(s, p, n);
    return p;
  },

  // ?replay=N or ?replay=all: each stored solution replayed, one line per level.
  replay(which) {
    document.getElementById('loading').style.display = 'none';
    const out = document.getElementById('replay');
    out.style.display = 'block';
    const levels = which === 'all' ? [...Array(19).keys()] : [Number(which)];
    const lines = [];
    for (const n of levels) {
      const line = UTF8ToString(Module._zorkin_replay(n));
      console.log(line);
      lines.push(line);
    }
    out.textContent = lines.join('\n') + '\ndone\n';
  },
};

window.addEventListener('resize', () => ZorkinUI.fit());

document.addEventListener('keydown', e => {
  if (ZorkinUI.boxOpen) {
    if (e.key === 'Enter' || e.key === 'Escape' || e.key === ' ') { e.preventDefault(); ZorkinUI.closeBox(); }
    return;
  }
  if (ZorkinUI.filesOpen) {
    if (e.key === 'Escape') ZorkinUI.showFiles(false);
    return;
  }
  const a = document.activeElement;
  const typing = a && a.tagName === 'INPUT';
  const vk = virtualKey(e);
  // Keys typed into a text box are the box's (Enter included).
  if (vk >= 0 && !e.repeat && !typing) ZorkinUI.game('zorkin_key', vk, 1);
  // Elsewhere the page does not scroll, go back or move the focus with them.
  const own = ['ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown', ' ', 'Backspace', 'Enter', 'Tab', 'PageUp', 'PageDown', 'Home', 'End'];
  if (!typing && own.includes(e.key)) e.preventDefault();
});

for (const gesture of ['keydown', 'mousedown']) document.addEventListener(gesture, () => ZorkinUI.wakeAudio(), true);

document.addEventListener('keyup', e => {
  if (ZorkinUI.boxOpen) return;
  const vk = virtualKey(e);
  // A release always reaches the game, so no key stays down.
  if (vk >= 0) ZorkinUI.game('zorkin_key', vk, 0);
  ZorkinUI.fileAsked();  // "I" in the set list, let go
});

window.addEventListener('blur', () => ZorkinUI.game('zorkin_all_keys_up'));
// A hidden page gets no animation frames: the game waits meanwhile instead of
// catching up on every missed frame at once when it is shown again.
document.addEventListener('visibilitychange', () => {
  if (document.hidden) {
    ZorkinUI.game('zorkin_all_keys_up');
    ZorkinUI.game('zorkin_hold', 1);
    ZorkinUI.persist();
  } else {
    ZorkinUI.game('zorkin_hold', 0);
  }
});
// The page really goes: only now does the game end (a link that turns out a
// download runs beforeunload too, and the page stays).
window.addEventListener('pagehide', e => {
  if (!e.persisted) ZorkinUI.game('zorkin_page_gone');
  ZorkinUI.persist();
});
// Unsaved work in the editor: the browser asks whether to leave, and the game
// "Uložit změny?" for when the player stays. Nothing more happens here.
window.addEventListener('beforeunload', e => {
  if (ZorkinUI.times.runtime !== undefined && !ZorkinUI.boxOpen && Module._zorkin_leaving()) {
    e.preventDefault();
    e.returnValue = '';
  }
});
window.ZorkinUI = ZorkinUI;
window.ZorkinStore = Store;
