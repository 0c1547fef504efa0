// quillbox-page.js -- the page's side of the browser build: the command line from the page (device class, size,
// same-origin servers), the data folder in the browser's storage, the sounds fetched after the first frame,
// fullscreen, and leaving the page.
'use strict';
(function () {
  const dataDir = '/data';
  const params = new URLSearchParams(window.location.search);
  const canvas = document.getElementById('canvas');
  const status = document.getElementById('status');

  // The files fetched after the page, by the names their content gives them: "NAME=NAME.HASH.EXT ..." in the
  // page's meta tag (scripts/web-hash-names writes it).
  const contentNames = {};
  const named = document.querySelector('meta[name="quillbox-content-names"]');
  for (const pair of (named ? named.content : '').split(' ')) {
    const [name, contentName] = pair.split('=');
    if (contentName) contentNames[name] = contentName;
  }
  function contentName(name) { return contentNames[name] || name; }

  // TV by a page parameter, touch where the browser reports touch points, else PC.
  function deviceClass() {
    const asked = params.get('device');
    if (asked === 'tv' || asked === 'pc' || asked === 'touch') return asked;
    return navigator.maxTouchPoints > 0 ? 'touch' : 'pc';
  }

  function commandLine() {
    const server = params.get('server') || (window.location.origin + '/');
    const w = Math.max(1, Math.min(4096, window.innerWidth)), h = Math.max(1, Math.min(4096, window.innerHeight));
    const args = ['--device', deviceClass(), '--size', w + 'x' + h, '--data-dir', dataDir];
    for (const name of ['ContentBaseURL', 'ScoreServerBaseURL', 'EventLogURL']) args.push('--set', name + '=' + server);
    if (params.get('play')) args.push('--play', params.get('play'));
    return args;
  }

  // The data folder lives in IndexedDB: read back before main starts, written after each save (one write at a
  // time; a save during a write is written once that one ends).
  let persisting = false, persistAgain = false;
  function persist() {
    if (persisting) { persistAgain = true; return; }
    persisting = true;
    FS.syncfs(false, function (error) {
      persisting = false;
      if (error) console.error('quillbox: the data folder could not be stored: ' + error);
      if (persistAgain) { persistAgain = false; persist(); }
    });
  }

  function mountDataFolder() {
    FS.mkdir(dataDir);
    FS.mount(IDBFS, {}, dataDir);
    Module.addRunDependency('data-folder');
    FS.syncfs(true, function (error) {
      if (error) console.error('quillbox: the stored data folder could not be read: ' + error);
      Module.removeRunDependency('data-folder');
    });
  }

  // The sounds come in a package of their own, fetched once the first frame is up so that the start waits for
  // none of them; when its files are in place (no run dependency left) the app is told and takes the clips up.
  let soundsAsked = false, soundsArrived = false;
  function fetchSounds() {
    if (soundsAsked) return;
    soundsAsked = true;
    const script = document.createElement('script');
    script.src = contentName('quillbox-sounds.js');
    script.onerror = function () { console.error('quillbox: the sounds could not be fetched'); };
    document.body.appendChild(script);
  }
  function runDependenciesLeft(left) {
    if (!soundsAsked || soundsArrived || left !== 0) return;
    soundsArrived = true;
    Module.ccall('quillbox_folder_arrived', null, ['string'], ['Sounds']);
  }

  // The quit screen's Yes leaves the page: back where the player came from, else an empty page.
  function leave() {
    if (window.history.length > 1) window.history.back();
    else window.location.replace('about:blank');
  }

  const fullscreen = document.getElementById('fullscreen');
  fullscreen.addEventListener('click', function () {
    const root = document.documentElement;
    if (document.fullscreenElement) document.exitFullscreen();
    else if (root.requestFullscreen) root.requestFullscreen().catch(function () {});
    canvas.focus();
  });
  document.addEventListener('fullscreenchange', function () {
    fullscreen.textContent = document.fullscreenElement ? 'Exit fullscreen' : 'Fullscreen';
  });
  canvas.addEventListener('touchstart', function (e) { e.preventDefault(); }, { passive: false });
  canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });

  let started = false;
  window.Module = {
    canvas: canvas,
    locateFile: function (name, prefix) { return prefix + contentName(name); },
    arguments: commandLine(),
    preRun: [mountDataFolder],
    postRun: [],
    quillboxPersist: persist,
    quillboxPersisting: function () { return persisting || persistAgain; },
    quillboxLeave: leave,
    quillboxFirstFrame: fetchSounds,
    monitorRunDependencies: runDependenciesLeft,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    // Only before the start: the sounds' later download would otherwise show its progress over the app.
    setStatus: function (text) {
      if (started) return;
      status.textContent = text;
      status.style.display = text ? 'flex' : 'none';
    },
    onRuntimeInitialized: function () { started = true; status.style.display = 'none'; canvas.focus(); },
  };
})();
