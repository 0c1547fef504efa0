// floor-page.js -- the floor page's module settings: its canvas, and its size from the window's, as the app's.
'use strict';
window.Module = {
  canvas: document.getElementById('canvas'),
  arguments: [String(window.innerWidth), String(window.innerHeight)],
  print: function (text) { console.log(text); },
  printErr: function (text) { console.warn(text); },
};
