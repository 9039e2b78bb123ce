// On-screen keys, for a page played without a keyboard: ESC, SPACE, ENTER, -, +, the function
// keys labelled with what each does on the game's current screen, a keyboard of letters and digits
// on the screens that read them (edit mode, the load and save prompts and the replace question,
// the highlight command, the order form), and the cursor keys in edit mode. Each is a <button>
// whose accessible name is the key's own name as the headless input script spells it ("SPACE",
// "F7", "a", "UP"); pressing one gives the program the key press a keyboard would, through the
// same key mapping.
//
// The keys are shown while the page is played by touch: when the main pointer is coarse (a phone,
// a tablet), or a finger touched the page before any key was pressed. A key pressed on a real
// keyboard hides them for the rest of the visit. While they are shown, this also arranges the
// page: the picture as large as the window allows with the keys below it or beside it, whichever
// leaves the larger picture. The program tells the page which screen the game is on
// (screenChanged), and the keys are labelled for it.
import { hintLine } from './hint_line.js';

// ---- The keys ------------------------------------------------------------------------------
// name: the accessible name; key, code: the KeyboardEvent's; face: what the key shows, when it
// is not its name; span: columns taken in its group's grid; at: the column it starts at, when
// it does not follow the key before it; fn: a function key.
function key(name, key, code, extra) {
  var k = { name: name, key: key, code: code, face: name, span: 1, at: 0 };
  for (var p in extra || {}) k[p] = extra[p];
  return k;
}
function character(c) {
  var code = c >= '0' && c <= '9' ? 'Digit' + c : 'Key' + c.toUpperCase();
  return key(c, c, code, { span: 2 });
}
function characters(text, at) {
  return text.split('').map(function (c, i) {
    var k = character(c);
    if (i === 0 && at) k.at = at;
    return k;
  });
}
function functionKeys() {
  var keys = [];
  for (var n = 1; n <= 10; n++) keys.push(key('F' + n, 'F' + n, 'F' + n, { fn: true }));
  return keys;
}

// Each group is a grid of `columns`; `basis` is the width it asks for in a row of groups.
var GROUPS = [
  { id: 'main', columns: 6, basis: 270, keys: [
    key('ESC', 'Escape', 'Escape'), key('SPACE', ' ', 'Space', { span: 2 }),
    key('ENTER', 'Enter', 'Enter'), key('-', '-', 'Minus'), key('+', '+', 'Equal')] },
  { id: 'function', columns: 5, basis: 270, keys: functionKeys() },
  { id: 'letters', columns: 20, basis: 320, keys: [].concat(
    characters('1234567890'), characters('qwertyuiop'), characters('asdfghjkl', 2),
    characters('zxcvbnm', 2),
    [key('BACKSPACE', 'Backspace', 'Backspace', { face: '\u232b', span: 5 })]) },
  { id: 'cursor', columns: 3, basis: 150, keys: [
    key('HOME', 'Home', 'Home', { face: '\u2196' }), key('UP', 'ArrowUp', 'ArrowUp', { face: '\u2191' }),
    key('PGUP', 'PageUp', 'PageUp', { face: '\u2197' }),
    key('LEFT', 'ArrowLeft', 'ArrowLeft', { face: '\u2190' }),
    key('RIGHT', 'ArrowRight', 'ArrowRight', { face: '\u2192', at: 3 }),
    key('END', 'End', 'End', { face: '\u2199' }), key('DOWN', 'ArrowDown', 'ArrowDown', { face: '\u2193' }),
    key('PGDN', 'PageDown', 'PageDown', { face: '\u2198' })] },
];

// ---- What the keys do on each screen (the state's screen names) ----------------------------
// groups: the groups shown besides the main keys and the function keys; what: the short name of
// what a key does there. A function key that does nothing on a screen is shown dimmed.
var SCREENS = {
  notice: { groups: [], what: { SPACE: 'VGA', ESC: 'Leave', F9: 'CGA' } },
  title: { groups: [], what: { SPACE: 'Play', ESC: 'Exit', '-': 'Letters', '+': 'Letters',
                               F1: 'Layout', F2: 'Extras', F3: 'Size', F10: 'Help' } },
  play: { groups: [], what: { ESC: 'Quit', F1: 'Hilite', F2: 'Comp. go', F3: 'Auto', F4: 'IQ',
                              F5: '2 players', F6: 'Edit', F7: 'Load', F8: 'Save', F10: 'Help' } },
  edit: { groups: ['letters', 'cursor'],
          what: { ESC: 'Done', ENTER: 'Done', SPACE: 'Empty', F1: 'Regen.', F2: 'Cross',
                  F3: 'Star', F4: 'Gelig.', F5: 'Comma', F6: 'Dash', F7: 'Load', F8: 'Slash',
                  F9: 'Zero', F10: 'Help' } },
  highlight: { groups: ['letters'],
               what: { ESC: 'Cancel', ENTER: 'Cancel', SPACE: 'Done', F7: 'A', F8: 'B', F9: 'C',
                       F10: 'D' } },
  lineInput: { groups: ['letters'], what: { ENTER: 'OK', ESC: 'Cancel' } },
  replaceQuestion: { groups: ['letters'], what: { ESC: 'No' } },
  banner: { groups: [], what: { SPACE: 'Go on' } },
  help: { groups: [], what: { SPACE: 'Go on' } },
  advert: { groups: [], what: { SPACE: 'Go on' } },
  orderForm: { groups: ['letters'], what: { ESC: 'Leave', ENTER: 'New line' } },
  menu: { groups: [], what: {} },
};
var ALWAYS = ['main', 'function'];

// ---- The panel -----------------------------------------------------------------------------
var page = null;     // the page's <main>
var panel = null;    // the keys' container
var groups = {};     // group id: its element
var buttons = {};    // key name: { button, what (its short-name element), key }
var screen = '';     // the screen the game is on, as the program last told it
var layout = null;   // the page's layout(), called when the keys come, go or change groups

var coarse = window.matchMedia ? window.matchMedia('(pointer: coarse)') : { matches: false };
var touched = false;        // a finger touched the page before any key was pressed
var keyboardSeen = false;   // a key was pressed on a real keyboard

export function keysShown() { return !keyboardSeen && (coarse.matches || touched); }

// The key press a keyboard would make. The program's key handler takes it and prevents its
// default action, as it does a real key's; the click that called this lets the page start its
// sound.
function press(k) {
  window.dispatchEvent(new KeyboardEvent('keydown', { key: k.key, code: k.code, bubbles: true,
                                                      cancelable: true }));
}

function makeButton(k) {
  var button = document.createElement('button');
  button.type = 'button';
  button.className = 'key';
  if (k.span > 1) button.style.gridColumnEnd = 'span ' + k.span;
  if (k.at) button.style.gridColumnStart = String(k.at);
  var face = document.createElement('span');
  face.className = 'face';
  face.textContent = k.face;
  button.appendChild(face);
  if (k.face !== k.name) button.setAttribute('aria-label', k.name);
  var what = document.createElement('span');
  what.className = 'what';
  what.setAttribute('aria-hidden', 'true');  // the name is the key's; this says what it does
  button.appendChild(what);
  button.addEventListener('click', function () { press(k); });
  buttons[k.name] = { button: button, what: what, key: k };
  return button;
}

function build() {
  panel = document.createElement('div');
  panel.id = 'keys';
  panel.setAttribute('role', 'group');
  panel.setAttribute('aria-label', 'Keys');
  panel.hidden = true;
  GROUPS.forEach(function (g) {
    var el = document.createElement('div');
    el.className = 'keygroup';
    el.dataset.group = g.id;
    el.style.gridTemplateColumns = 'repeat(' + g.columns + ', 1fr)';
    el.style.flexBasis = g.basis + 'px';
    g.keys.forEach(function (k) { el.appendChild(makeButton(k)); });
    groups[g.id] = el;
    panel.appendChild(el);
  });
  page.appendChild(panel);
}

// Labels the keys for `name` (a screen) and shows the groups it reads.
function showScreen(name) {
  var s = SCREENS[name] || SCREENS.menu;
  var before = visibleGroups();
  for (var id in groups) groups[id].hidden = ALWAYS.indexOf(id) < 0 && s.groups.indexOf(id) < 0;
  for (var n in buttons) {
    var b = buttons[n];
    var what = s.what[n] || '';
    b.what.textContent = what;
    b.button.title = what;
    b.button.classList.toggle('idle', b.key.fn === true && what === '');
  }
  if (visibleGroups() !== before) layout();
}

function visibleGroups() {
  var ids = [];
  for (var id in groups) if (!groups[id].hidden) ids.push(id);
  return ids.join(' ');
}

// The program tells the page that the game went to the screen `name` (the state's screen name).
export function screenChanged(name) {
  screen = name;
  if (panel && !panel.hidden) showScreen(name);
}

function update() {
  var show = keysShown();
  if (panel.hidden === !show) return;
  panel.hidden = !show;
  page.classList.toggle('by-touch', show);
  if (show) {
    showScreen(screen);
  } else {
    page.classList.remove('keys-below', 'keys-beside', 'hint-below');
    panel.style.width = hintElement().style.width = '';
  }
  hintLine.setByTouch(show);
  layout();
}

// ---- Arranging the page while the keys are shown -------------------------------------------
// Three ways, of which the one that leaves the largest picture is taken: the hint and the keys
// below the picture; the hint and the keys in a column beside it; the keys beside it and the
// hint below it.
var GAP = 8;     // between the picture, the hint and the keys, and around the page's edge
var ARRANGEMENTS = ['keys-below', 'keys-beside', 'keys-beside hint-below'];

function hintElement() { return document.getElementById('hint'); }
function heightOf(el) { return el.getBoundingClientRect().height; }

function widthWithKeysBelow() {
  var hint = hintElement();
  panel.style.width = hint.style.width = (window.innerWidth - 2 * GAP) + 'px';
  var reserved = heightOf(hint) + heightOf(panel);
  return Math.min(window.innerWidth - 2 * GAP, (window.innerHeight - reserved - 4 * GAP) * 4 / 3);
}

// The keys in the narrowest column beside the picture in which they (and the hint, when it is
// there too) fit the window's height; the picture takes the rest, and what it cannot use
// widens the keys again.
function widthWithKeysBeside(hintBelow) {
  var hint = hintElement();
  var room = window.innerHeight - 2 * GAP;
  var column = 240;
  var widest = Math.max(column, window.innerWidth - 160 - 3 * GAP);
  var setColumn = function (width) {
    panel.style.width = width + 'px';
    hint.style.width = (hintBelow ? window.innerWidth - width - 3 * GAP : width) + 'px';
  };
  var besideKeys = function () { return hintBelow ? 0 : heightOf(hint) + GAP; };
  for (; column < widest; column += 16) {
    setColumn(column);
    if (besideKeys() + heightOf(panel) <= room) break;
  }
  var belowPicture = hintBelow ? heightOf(hint) + GAP : 0;
  var width = Math.min(window.innerWidth - column - 3 * GAP, (room - belowPicture) * 4 / 3);
  setColumn(Math.floor(window.innerWidth - width - 3 * GAP));
  if (hintBelow) hint.style.width = Math.floor(width) + 'px';
  return width;
}

function arrangeAs(name) {
  page.classList.remove('keys-below', 'keys-beside', 'hint-below');
  name.split(' ').forEach(function (c) { page.classList.add(c); });
  return name === 'keys-below' ? widthWithKeysBelow() : widthWithKeysBeside(name.indexOf('hint-below') > 0);
}

// Arranges the page and returns the picture's width (CSS pixels).
export function arrangeKeys() {
  var best = ARRANGEMENTS[0], widest = 0;
  ARRANGEMENTS.forEach(function (name) {
    var width = arrangeAs(name);
    if (width > widest + 0.5) {
      widest = width;
      best = name;
    }
  });
  return arrangeAs(best);
}

// ---- Start ---------------------------------------------------------------------------------
// `main`: the page's <main>, where the keys go; `pageLayout`: lays the page out again.
export function installOnscreenKeys(main, pageLayout) {
  page = main;
  layout = pageLayout;
  build();
  window.addEventListener('keydown', function (e) {
    if (!e.isTrusted || keyboardSeen) return;  // the on-screen keys' own presses are not trusted
    keyboardSeen = true;
    update();
  }, true);
  document.addEventListener('touchstart', function () {
    if (touched) return;
    touched = true;
    update();
  }, { capture: true, passive: true });
  if (coarse.addEventListener) coarse.addEventListener('change', update);
  update();
}
