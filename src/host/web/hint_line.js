// The line under the picture, and the one place that writes it. It shows the program's hint (with
// a wording of its own for a player on a touch screen, when the program gives one), or a message
// in its place: a message stays until the next one, or, when it is given a time, goes back to the
// hint after that time. Each new message or hint replaces what was shown and cancels the timer of
// the one before, so a message that is meant to stay (the saved maze's download link) stays.

const hint = { text: '', touchText: null };
let byTouch = false;    // the page is played by touch (the on-screen keys are shown)
let message = false;    // the line shows a message rather than the hint
let timer = 0;

function line() { return document.getElementById('hint'); }

function hintText() { return byTouch && hint.touchText !== null ? hint.touchText : hint.text; }

function show(...parts) {
  const el = line();
  if (el) el.replaceChildren(...parts);
}

function showHint() {
  clearTimeout(timer);
  timer = 0;
  message = false;
  show(hintText());
}

export const hintLine = {
  // The program's hint; `touchText`, when given, is what a player on a touch screen reads instead.
  setHint(text, touchText = null) {
    hint.text = text;
    hint.touchText = touchText;
    showHint();
  },

  // A message in place of the hint: text and elements (a link), until the next message, or for
  // `seconds` when given.
  showMessage(parts, seconds = 0) {
    clearTimeout(timer);
    timer = seconds > 0 ? setTimeout(showHint, seconds * 1000) : 0;
    message = true;
    show(...parts);
  },

  // The on-screen keys came or went: the hint in the wording for a keyboard or for touch.
  setByTouch(touch) {
    byTouch = touch;
    if (!message) show(hintText());
  },
};
